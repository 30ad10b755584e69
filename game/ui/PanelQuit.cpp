/*
 * Wires the quit question's two buttons: staying closes through UIManager, so the panel also
 * leaves the manager's stack, and quitting passes 0 to the engine's quit request.
 */
#include "game/ui/PanelQuit.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"

namespace game {

void PanelQuit::Awake() {
    if (eng::Button* button = mBtnStay.Get()) button->AddListener(this, &PanelQuit::OnClickStay);
    if (eng::Button* button = mBtnQuit.Get()) button->AddListener(this, &PanelQuit::OnClickQuit);
}

eng::Button* PanelQuit::MainButton() const { return mBtnStay.Get(); }

void PanelQuit::OnClickStay() { UIManager::Close<PanelQuit>(); }

void PanelQuit::OnClickQuit() { eng::Runtime::RequestQuit(0); }

}  // namespace game
