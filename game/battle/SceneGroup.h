#pragma once
#include "game/battle/GroupManager.h"
#include "game/battle/NullGroup.h"
#include "game/foundation/SceneInstance.h"

namespace game {

// A side the scene holds once, as T: the first copy registers itself (a second one removes its own
// object), and Service() answers with it, or with the side that has nobody when the scene holds none.
template <typename T>
class SceneGroup : public GroupManager {
public:
    // The registered copy, or null; creates nothing.
    static T* Instance() { return SceneInstance<T>::Get(); }
    static GroupManager& Service() {
        if (T* group = Instance()) return *group;
        return NullGroup::Get();
    }

    void Awake() override {
        if (SceneInstance<T>::Register(static_cast<T*>(this))) SetUp();
    }
    void OnDestroy() override { SceneInstance<T>::Unregister(static_cast<T*>(this)); }
};

}  // namespace game
