#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Routine;

// A behaviour attached to a GameObject. Lifecycle: Awake (when it first comes to life on an active
// object), OnEnable, Start (before its first FixedUpdate or Update), FixedUpdate, Update,
// LateUpdate, OnDisable, OnDestroy. Nothing is called on a component of a switched-off object.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *mGameObject; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool pEnabled);
    // Enabled and its object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // Timed waiting routines owned by this component; they stop when it is switched off or destroyed.
    void StartRoutine(Routine pRoutine);
    void StopAllRoutines();

    // Delayed calls by name, counted in game time (Invoke("DelayWin", 0.5f, ...)).
    void Invoke(const std::string& pName, float pDelay, std::function<void()> pCall);
    void CancelInvoke();
    void CancelInvoke(const std::string& pName);
    bool IsInvoking(const std::string& pName) const;

    // The dynamic class name of this component ("TimerManager").
    std::string ClassName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    // Called in the step's walk a few components before this one's FixedUpdate: a component whose
    // step reads memory away from itself asks for it here, so the wait overlaps the work of the
    // components in between. Only asks (PrefetchLines): it must change nothing.
    virtual void PrefetchFixedUpdate() const {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // The same for the LateUpdate walk.
    virtual void PrefetchLateUpdate() const {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics events, delivered after each fixed step to the components of both objects.
    virtual void OnCollisionEnter(Collider& /*pOther*/) {}
    virtual void OnCollisionExit(Collider& /*pOther*/) {}
    virtual void OnTriggerEnter(Collider& /*pOther*/) {}
    virtual void OnTriggerExit(Collider& /*pOther*/) {}
    // The application came in front of the player (true) or left (false): focus lost, or minimised.
    virtual void OnApplicationFocus(bool /*pHasFocus*/) {}

    // Which of the frame's per-component callbacks a class overrides; the frame visits a component
    // only in the passes it has a callback for.
    enum Callback : std::uint8_t { CALLS_FIXED_UPDATE = 1, CALLS_UPDATE = 2, CALLS_LATE_UPDATE = 4 };
    template <typename T>
    static constexpr std::uint8_t CallbacksOf() {
        std::uint8_t kinds = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) kinds |= CALLS_FIXED_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) kinds |= CALLS_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) kinds |= CALLS_LATE_UPDATE;
        return kinds;
    }
    bool CallsOf(Callback pKind) const { return (mCallbacks & pKind) != 0; }

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* mGameObject = nullptr;
    std::uint8_t mCallbacks = 0;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mEnabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool mStarted = false;
    bool mStartQueued = false;
    bool mDestroyCalled = false;
};

}  // namespace eng
