/*
 * Shows the saved test skin and the current level in two fields and, on restart, stores both
 * before loading the level. The skin field holds a position in mSkinID, not the skin's own number,
 * so OnOpen and OnClickRestart translate between the two. A tap on the background closes the panel
 * without storing anything.
 */
#include "game/ui/PanelDebug.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameManager.h"

namespace game {

namespace {

// A field that is not a whole decimal number counts as 0.
int ParseOrZero(const std::string& pText) {
    int value = 0;
    const char* end = pText.data() + pText.size();
    // Text such as "12a" stops the parse before end and so counts as 0, as do a leading space or
    // plus sign.
    auto [ptr, ec] = std::from_chars(pText.data(), end, value);
    return (ec == std::errc() && ptr == end) ? value : 0;
}

}  // namespace

void PanelDebug::Awake() {
    if (eng::Button* bg = mBtnBG.Get()) bg->AddListener(this, &PanelDebug::Close);
    if (eng::Button* restart = mBtnRestart.Get()) restart->AddListener(this, &PanelDebug::OnClickRestart);
}

void PanelDebug::OnOpen() {
    BasePanel::OnOpen();
    const int skin = DataManager::Instance()->GetInt(TestData::TestSkin, DEFAULT_SKIN);
    auto it = std::find(mSkinID.begin(), mSkinID.end(), skin);
    // Skin 101 shows as 3. A saved skin outside the list shows as -1, which a restart turns into
    // position 0.
    const int position = it == mSkinID.end() ? -1 : static_cast<int>(it - mSkinID.begin());
    if (eng::InputField* field = mIptSkin.Get()) field->SetText(std::to_string(position));
    if (eng::InputField* field = mIptLevel.Get()) field->SetText(std::to_string(GameManager::Instance()->CurLevel()));
}

void PanelDebug::OnClickRestart() {
    // Keeps the index inside mSkinID: 9 becomes 4, which is skin 102.
    const int skinPos = std::clamp(mIptSkin ? ParseOrZero(mIptSkin->GetText()) : 0, 0,
                                   static_cast<int>(mSkinID.size()) - 1);
    const int level = std::max(mIptLevel ? ParseOrZero(mIptLevel->GetText()) : 0, 1);
    DataManager::Instance()->SetInt(TestData::TestSkin, mSkinID[static_cast<size_t>(skinPos)]);
    GameManager::Instance()->SetCurLevel(level);
    GameManager::Instance()->LoadLevel();
}

}  // namespace game
