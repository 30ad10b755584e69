#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace game {

// The one registered copy of a scene service T: the first copy to come to life registers itself,
// a second copy destroys its own engine object, and the registration goes with the copy that made
// it. S_MonoSingleton is built on it; a service whose base class is another component uses it
// directly from its Awake and OnDestroy.
template <typename T>
class SceneInstance {
public:
    // The registered copy, or null; creates nothing.
    static T* Get() { return mInstance.Get(); }

    // In Awake. False when another copy is registered: pSelf's object is destroyed then, and pSelf
    // sets nothing up.
    static bool Register(T* pSelf) {
        if (T* registered = mInstance.Get(); registered && registered != pSelf) {
            eng::Runtime::Destroy(&pSelf->GetGameObject());
            return false;
        }
        mInstance = eng::Ref<T>(pSelf);
        return true;
    }

    // In OnDestroy; another copy's registration stays.
    static void Unregister(const T* pSelf) {
        if (mInstance.Raw() == pSelf) mInstance.Reset();
    }

private:
    static inline eng::Ref<T> mInstance;
};

}  // namespace game
