#pragma once
#include <algorithm>
#include <map>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/foundation/S_MonoSingleton.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Camera;
}

namespace game {

// Sits on the battle canvas: finds panels by class, opens and closes them, and keeps the ones it
// opened in a stack so that the panel below learns when it loses or regains the top.
class UIManager : public S_MonoSingleton<UIManager> {
public:
    // The panel of class T under the manager's object (inactive ones included), or null. The
    // lookup is cached per class, a miss included.
    template <typename T>
    T* GetUI() {
        auto it = mUIDic.find(std::type_index(typeid(T)));
        if (it == mUIDic.end()) {
            T* found = GetGameObject().GetComponentInChildren<T>(true);
            it = mUIDic.emplace(std::type_index(typeid(T)), eng::Ref<BasePanel>(found)).first;
        }
        return static_cast<T*>(it->second.Get());
    }

    template <typename T>
    T* OpenUI() {
        T* panel = GetUI<T>();
        if (!panel) return nullptr;
        panel->Open();
        Remove(panel);
        if (BasePanel* top = Top()) top->Focus(false);
        mUIList.emplace_back(panel);
        return panel;
    }

    template <typename T>
    T* CloseUI() {
        T* panel = GetUI<T>();
        if (!panel) return nullptr;
        panel->Close();
        const bool wasTop = !mUIList.empty() && mUIList.back() == static_cast<BasePanel*>(panel);
        const bool removed = Remove(panel);
        if (removed && wasTop)
            if (BasePanel* top = Top()) top->Focus(true);
        return panel;
    }

    // The scene's manager opens (closes) panel T; a scene without a manager has no panels, and the
    // answer is null. Callers that only need the panel shown use these instead of Instance().
    template <typename T>
    static T* Open() {
        UIManager* ui = Instance();
        return ui ? ui->OpenUI<T>() : nullptr;
    }
    template <typename T>
    static T* Close() {
        UIManager* ui = Instance();
        return ui ? ui->CloseUI<T>() : nullptr;
    }

    // Hands the keyboard's focus the top open panel and its main button.
    void LateUpdate() override;
    void SyncFocus();
    // The open panel opened last, or null.
    BasePanel* TopOpened() const;

    bool IsUICovered() const { return !mUIList.empty(); }
    // The panels opened through the manager, bottom first (live ones only).
    std::vector<BasePanel*> OpenedPanels() const;
    eng::Camera* UICamera();
    // True when the pointer is over an element on the interface layer.
    bool IsTouchUI() const;

    static constexpr int UI_LAYER = 5;

    eng::Ref<eng::Camera> mUICamera;
    std::map<std::type_index, eng::Ref<BasePanel>> mUIDic;
    std::vector<eng::Ref<BasePanel>> mUIList;

private:
    BasePanel* Top() const { return mUIList.empty() ? nullptr : mUIList.back().Get(); }
    bool Remove(BasePanel* pPanel);
};

}  // namespace game
