#include "engine/core/Application.h"

#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

struct ApplicationState {
    bool Focus = true;
    bool Minimized = false;
    bool InFront = true;
    bool Paused = false;   // the game asked for its time to stand still
    bool Holding = false;  // this class set the time scale to 0
    float SavedTimeScale = 1.0f;
};

class ApplicationResetSystem : public EngineSystem {
public:
    void OnReset() override { Application::Reset(); }
};

ApplicationState& State() {
    static ApplicationState sState;
    static bool sHooked = false;
    if (!sHooked) {
        sHooked = true;
        static ApplicationResetSystem sSystem;
        Runtime::AddSystem(&sSystem);
    }
    return sState;
}

// Time stands still while the game rests or is paused.
void Hold() {
    ApplicationState& s = State();
    const bool hold = !s.InFront || s.Paused;
    if (hold != s.Holding) {
        s.Holding = hold;
        if (hold) {
            s.SavedTimeScale = Time::TimeScale();
            Time::SetTimeScale(0.0f);
        } else if (Time::TimeScale() == 0.0f) {
            // A scale the game set meanwhile is its own; only our 0 is undone.
            Time::SetTimeScale(s.SavedTimeScale);
        }
    }
}

// The audio is held only while the game rests.
void SetInFront(bool pInFront) {
    State().InFront = pInFront;
    Hold();
    AudioSystem::SetSuspended(!pInFront);
}

void Deliver(bool pHasFocus) {
    // Handlers may switch off or destroy other components: each is checked again before its call.
    std::vector<Ref<Component>> listeners;
    for (Component* c : Runtime::FindObjectsOfType<Component>()) listeners.emplace_back(c);
    for (const Ref<Component>& r : listeners)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) c->OnApplicationFocus(pHasFocus);
}

void Update() {
    ApplicationState& s = State();
    const bool inFront = s.Focus && !s.Minimized;
    if (inFront == s.InFront) return;
    SetInFront(inFront);
    Deliver(inFront);
}

}  // namespace

bool Application::HasFocus() { return State().Focus; }

void Application::SetFocus(bool pHasFocus) {
    State().Focus = pHasFocus;
    Update();
}

bool Application::IsMinimized() { return State().Minimized; }

void Application::SetMinimized(bool pMinimized) {
    State().Minimized = pMinimized;
    Update();
}

bool Application::IsInFront() { return State().InFront; }

bool Application::IsPaused() { return State().Paused; }

void Application::SetPaused(bool pPaused) {
    State().Paused = pPaused;
    Hold();
}

void Application::Reset() {
    ApplicationState& s = State();
    s.Paused = false;
    if (s.InFront)
        Hold();
    else
        SetInFront(true);
    s = ApplicationState{};
}

}  // namespace eng
