/*
 * Opens and closes a panel by switching its object's own active flag first and calling the
 * matching hook afterwards, so the hook already sees the new state.
 */
#include "game/ui/BasePanel.h"

#include "engine/core/GameObject.h"

namespace game {

bool BasePanel::IsOpened() const { return GetGameObject().IsActiveSelf() && !GetGameObject().IsDestroyed(); }

void BasePanel::Open() {
    GetGameObject().SetActive(true);
    OnOpen();
}

void BasePanel::Close() {
    GetGameObject().SetActive(false);
    OnClose();
}

void BasePanel::Focus(bool pFocus) { OnFocus(pFocus); }

}  // namespace game
