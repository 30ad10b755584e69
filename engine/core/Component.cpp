/*
 * Passes a component's requests on to the services that carry them out, Runtime for switching on
 * and off and Scheduler for routines and delayed calls, with the component itself as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeName.h"

namespace eng {

// Needs the component attached: mGameObject starts as null.
Transform& Component::GetTransform() const { return mGameObject->GetTransform(); }

void Component::SetEnabled(bool pEnabled) {
    if (mEnabled == pEnabled) return;
    mEnabled = pEnabled;
    // On a switched-off object only the flag changes and Runtime is not told; IsDestroyed is
    // tested first so that mGameObject is not followed after destruction.
    if (IsDestroyed() || !mGameObject->IsActiveInHierarchy()) return;
    if (pEnabled) {
        Runtime::OnComponentWoken(*this);  // still waits for its Awake while a construction is open
        Runtime::TellSwitchedOn(*this);
    } else
        Runtime::Disable(*this);
}

bool Component::IsActiveAndEnabled() const {
    return mEnabled && !IsDestroyed() && mGameObject->IsActiveInHierarchy();
}

void Component::StartRoutine(Routine pRoutine) { Scheduler::Start(*this, std::move(pRoutine)); }
void Component::StopAllRoutines() { Scheduler::StopAll(*this); }

void Component::Invoke(const std::string& pName, float pDelay, std::function<void()> pCall) {
    Scheduler::Invoke(*this, pName, pDelay, std::move(pCall));
}
void Component::CancelInvoke() { Scheduler::CancelInvoke(*this); }
void Component::CancelInvoke(const std::string& pName) { Scheduler::CancelInvoke(*this, pName); }
bool Component::IsInvoking(const std::string& pName) const { return Scheduler::IsInvoking(*this, pName); }

// Component is polymorphic, so typeid yields the derived class here, not Component.
std::string Component::ClassName() const { return DemangledName(typeid(*this)); }

}  // namespace eng
