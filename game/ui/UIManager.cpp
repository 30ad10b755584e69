#include "game/ui/UIManager.h"

#include "engine/graphics/Camera.h"

namespace game {

bool UIManager::Remove(BasePanel* pPanel) {
    auto it = std::find_if(mUIList.begin(), mUIList.end(),
                           [&](const eng::Ref<BasePanel>& r) { return r == static_cast<const BasePanel*>(pPanel); });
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

eng::Camera* UIManager::UICamera() {
    if (!mUICamera) mUICamera = eng::Ref<eng::Camera>(GetGameObject().GetComponentInChildren<eng::Camera>(true));
    return mUICamera.Get();
}

bool UIManager::IsTouchUI() const { return false; }

}  // namespace game
