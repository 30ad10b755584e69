#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

namespace game {

// Holder of the one component of type T that the publisher layer talks to. A component already
// placed in the loaded scene wins; otherwise a persistent object named after T is made on demand.
template <typename T>
class ZelkoSingleton {
public:
    // Never null.
    static T* GetInstance() {
        // A weak handle: an instance whose object was destroyed reads empty and is looked up anew.
        if (!_instance) _instance = eng::Runtime::FindObjectOfType<T>();
        if (!_instance) {
            // Our engine has no editor hierarchy to hide the holder from; its name tells what it is.
            eng::Ref<eng::GameObject> obj = eng::GameObject::Create(eng::TypeName<T>());
            _instance = obj->AddComponent<T>();
            eng::Runtime::DontDestroyOnLoad(*obj);
        }
        return _instance.Get();
    }

private:
    static inline eng::Ref<T> _instance;
};

}  // namespace game
