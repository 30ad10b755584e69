#pragma once
#include "engine/core/Component.h"
#include "game/foundation/SceneInstance.h"

namespace game {

// A service placed in a scene: the first copy to come to life registers itself; a second copy
// destroys its own engine object. It is gone with its scene. T derives from S_MonoSingleton<T>.
template <typename T>
class S_MonoSingleton : public eng::Component {
public:
    // The registered instance, or null; creates nothing.
    static T* Instance() { return SceneInstance<T>::Get(); }

    // Subclasses set themselves up here rather than in Awake, which a second copy leaves early;
    // one that overrides Awake or OnDestroy calls these first.
    virtual void Initialize() {}

    void Awake() override {
        if (SceneInstance<T>::Register(static_cast<T*>(this))) Initialize();
    }

    void OnDestroy() override { SceneInstance<T>::Unregister(static_cast<T*>(this)); }
};

}  // namespace game
