#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace game {

// A service placed in a scene: the first copy to come to life registers itself; a second copy
// destroys its own engine object. It is gone with its scene. T derives from S_MonoSingleton<T>.
template <typename T>
class S_MonoSingleton : public eng::Component {
public:
    // The registered instance, or null; creates nothing.
    static T* Instance() { return _instance.Get(); }

    // Subclasses set themselves up here rather than in Awake, which a second copy leaves early;
    // one that overrides Awake or OnDestroy calls these first.
    virtual void Initialize() {}

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (T* registered = _instance.Get(); registered && registered != self) {
            eng::Runtime::Destroy(&GetGameObject());
            return;
        }
        _instance = eng::Ref<T>(self);
        Initialize();
    }

    void OnDestroy() override {
        if (_instance.Raw() == static_cast<T*>(this)) _instance.Reset();
    }

private:
    static inline eng::Ref<T> _instance;
};

}  // namespace game
