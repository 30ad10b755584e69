/*
 * Keeps the stack of opened panels and lets the keyboard focus follow it. The focus is worked out
 * anew in each LateUpdate from the topmost panel that is still alive and open, so opening and
 * closing need not pass it on.
 */
#include "game/ui/UIManager.h"

#include "engine/graphics/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIFocus.h"

namespace game {

bool UIManager::Remove(BasePanel* pPanel) {
    auto it = std::find_if(mUIList.begin(), mUIList.end(),
                           [&](const eng::Ref<BasePanel>& r) { return r == static_cast<const BasePanel*>(pPanel); });
    // Tells CloseUI that the panel was not in the stack, so no panel below regains the top.
    if (it == mUIList.end()) return false;
    mUIList.erase(it);
    return true;
}

std::vector<BasePanel*> UIManager::OpenedPanels() const {
    std::vector<BasePanel*> out;
    for (const auto& r : mUIList)
        if (BasePanel* p = r.Get()) out.push_back(p);
    return out;
}

BasePanel* UIManager::TopOpened() const {
    for (auto it = mUIList.rbegin(); it != mUIList.rend(); ++it)
        if (BasePanel* p = it->Get(); p && p->IsOpened()) return p;
    return nullptr;
}

void UIManager::LateUpdate() { SyncFocus(); }

void UIManager::SyncFocus() {
    BasePanel* top = TopOpened();
    eng::UIFocus::SetScope(top ? &top->GetGameObject() : nullptr, top ? top->MainButton() : nullptr);
}

eng::Camera* UIManager::UICamera() {
    // Searched on first use, inactive objects included, and again whenever the reference is empty.
    if (!mUICamera) mUICamera = eng::Ref<eng::Camera>(GetGameObject().GetComponentInChildren<eng::Camera>(true));
    return mUICamera.Get();
}

bool UIManager::IsTouchUI() const {
    if (!eng::EventSystem::Current()) return false;
    const std::vector<eng::RaycastResult> hits = eng::EventSystem::RaycastAll(eng::EventSystem::PointerPosition());
    // Only the first hit decides; an element of another layer ahead of it makes the answer false.
    return !hits.empty() && hits.front().Layer == UI_LAYER;
}

}  // namespace game
