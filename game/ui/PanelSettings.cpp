/*
 * Ties the settings panel's switches to the saved data. The buttons are hooked in Awake, while the
 * switches are subscribed on open and released on close, with the listener ids held in between. A
 * sound change is saved and passed to the audio service at once; a vibration change is only saved
 * here.
 */
#include "game/ui/PanelSettings.h"

#include "engine/ui/Button.h"
#include "game/foundation/DataManager.h"
#include "game/publisher/util/ZelkoUtils.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIToggleSwap.h"

namespace game {

void PanelSettings::Awake() {
    if (eng::Button* close = mBtnClose.Get()) close->AddListener(this, &PanelSettings::Close);
    if (eng::Button* privacy = mBtnPrivacy.Get()) privacy->AddListener(this, &PanelSettings::OnClickPrivacy);
}

void PanelSettings::OnOpen() {
    BasePanel::OnOpen();
    UIToggleSwap* sound = mTglSound.Get();
    UIToggleSwap* vibrate = mTglVibrate.Get();
    if (sound) mSoundListener = sound->OnSwitch.AddListener(this, &PanelSettings::OnToggleSound);
    if (vibrate) mVibrateListener = vibrate->OnSwitch.AddListener(this, &PanelSettings::OnToggleVibrate);
    DataManager* data = DataManager::Instance();
    // UIToggleSwap notifies on every set, so with the listeners already attached this also runs
    // the handlers: the loaded value is saved back and the audio service is brought in line with
    // it.
    if (sound) sound->SetIsOn(data->GetBool(DataKey::ToggleSound));
    if (vibrate) vibrate->SetIsOn(data->GetBool(DataKey::ToggleVibrate));
}

void PanelSettings::OnClose() {
    BasePanel::OnClose();
    if (UIToggleSwap* sound = mTglSound.Get()) sound->OnSwitch.RemoveListener(mSoundListener);
    if (UIToggleSwap* vibrate = mTglVibrate.Get()) vibrate->OnSwitch.RemoveListener(mVibrateListener);
    mSoundListener = mVibrateListener = 0;
}

void PanelSettings::OnClickPrivacy() { ZelkoUtils::OpenPrivacyURL(); }

void PanelSettings::OnToggleSound(bool pOn) {
    DataManager::Instance()->SetBool(DataKey::ToggleSound, pOn);
    AudioManager::Service().SetSoundOn(pOn);
}

void PanelSettings::OnToggleVibrate(bool pOn) { DataManager::Instance()->SetBool(DataKey::ToggleVibrate, pOn); }

eng::Button* PanelSettings::MainButton() const { return mBtnClose.Get(); }

}  // namespace game
