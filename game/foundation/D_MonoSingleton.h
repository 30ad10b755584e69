#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

namespace game {

// A service made on demand: the first Instance() builds an engine object of its own that survives
// scene loads and carries the one component of class T. T derives from D_MonoSingleton<T>.
template <typename T>
class D_MonoSingleton : public eng::Component {
public:
    // Never empty. Cheap when the instance is alive: one check of a weak handle. An instance the
    // engine destroyed (a reset, a test teardown) is noticed through the handle and made anew.
    static T* Instance() {
        if (T* alive = _instance.Get()) return alive;
        eng::Ref<eng::GameObject> holder = eng::GameObject::Create("MonoSingleton:" + eng::TypeName<T>());
        eng::Runtime::DontDestroyOnLoad(*holder);
        eng::Transform& t = holder->GetTransform();
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalEulerAngles(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
        T* made = holder->AddComponent<T>();
        // Inside an open construction the engine defers Awake; the service must be ready anyway.
        static_cast<D_MonoSingleton<T>*>(made)->EnsureInitialized();
        _instance = eng::Ref<T>(made);
        return made;
    }

    // True while an instance exists; asks for nothing.
    static bool HasInstance() { return _instance.IsAlive(); }

    // Sets the service up; runs once, when its component comes to life. Must not ask for the
    // Instance() of its own class, which is not stored yet.
    virtual void Initialize() {}

    // A subclass that overrides Awake or OnDestroy calls these first.
    void Awake() override { EnsureInitialized(); }

    void OnDestroy() override {
        if (_instance.Raw() == static_cast<T*>(this)) _instance.Reset();
    }

private:
    void EnsureInitialized() {
        if (mInitialized) return;
        mInitialized = true;
        Initialize();
    }

    bool mInitialized = false;
    static inline eng::Ref<T> _instance;
};

}  // namespace game
