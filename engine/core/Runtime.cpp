#include "engine/core/Runtime.h"

#include <algorithm>
#include <utility>

#include "engine/core/Prefetch.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TweenPlayer.h"

namespace eng {
namespace {

// The tween player and the scheduler, as the systems of their stages.
class TweenStage : public EngineSystem {
public:
    TweenStage() : EngineSystem(STAGE_TWEENS) {}
    void AfterUpdate(float pDelta, float pUnscaledDelta) override { TweenPlayer::Update(pDelta, pUnscaledDelta); }
};

class RoutineStage : public EngineSystem {
public:
    RoutineStage() : EngineSystem(STAGE_ROUTINES) {}
    // Components made from here on start at the beginning of the next frame, so none of them sees a
    // LateUpdate before its first Update.
    void AfterUpdate(float, float) override { Scheduler::RunFrame(); }
};

// The components of each pass, in the order they were added; destroyed ones leave at the end of
// the frame.
struct CallbackLists {
    std::vector<Component*> FixedUpdate, Update, LateUpdate;

    void Add(Component* pComponent) {
        if (pComponent->CallsOf(Component::CALLS_FIXED_UPDATE)) FixedUpdate.push_back(pComponent);
        if (pComponent->CallsOf(Component::CALLS_UPDATE)) Update.push_back(pComponent);
        if (pComponent->CallsOf(Component::CALLS_LATE_UPDATE)) LateUpdate.push_back(pComponent);
    }
    void DropDestroyed() {
        auto dead = [](Component* c) { return c->IsDestroyed(); };
        std::erase_if(FixedUpdate, dead);
        std::erase_if(Update, dead);
        std::erase_if(LateUpdate, dead);
    }
    void Clear() {
        FixedUpdate.clear();
        Update.clear();
        LateUpdate.clear();
    }
};

// Plain and constant-initialised, so it outlives every static it speaks for.
constinit bool sTornDown = false;

struct RuntimeState {
    RuntimeState() {
        Systems.push_back(&Tweens);
        Systems.push_back(&Routines);
    }
    // The objects go after this, with the members.
    ~RuntimeState() { sTornDown = true; }
    TweenStage Tweens;
    RoutineStage Routines;
    std::vector<std::unique_ptr<GameObject>> Objects;
    CallbackLists Passes;
    std::vector<Component*> PendingStart;
    std::vector<Component*> DeferredAwake;
    std::vector<Object*> DestroyQueue;  // roots and components destroyed this frame
    std::vector<EngineSystem*> Systems;
    std::vector<Component*> Snapshot;
    int ConstructionDepth = 0;
    double Accumulator = 0.0;
    bool InFrame = false;
    bool QuitRequested = false;
    int QuitCode = 0;
};

RuntimeState& State() {
    static RuntimeState sState;
    return sState;
}

bool Runnable(const Component* pComponent) {
    return pComponent->IsActiveAndEnabled();
}

// Components added during the pass wait for the next one; destroyed ones are skipped by the
// callers' checks and freed only at the end of the frame, so the pointers stay valid. A component
// switched on by an earlier one of the same pass still runs in it: the list holds switched-off
// components too.
//
// With thousands of components the pass waits on memory more than it works: each component and
// its object are asked for a few places ahead (the snapshot holds only live pointers).
// A pass may also let the component a few places ahead ask for memory of its own (pAhead), once
// its first lines, fetched further ahead, have had time to arrive.
template <typename F, typename A>
void ForEachListed(const std::vector<Component*>& pList, F&& pCall, A&& pAhead) {
    auto& snapshot = State().Snapshot;
    snapshot.assign(pList.begin(), pList.end());
    constexpr size_t COMPONENT_AHEAD = 8, OBJECT_AHEAD = 4, OWN_AHEAD = 4;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        if (i + COMPONENT_AHEAD < snapshot.size()) PrefetchLines(snapshot[i + COMPONENT_AHEAD], 8);
        if (i + OBJECT_AHEAD < snapshot.size()) PrefetchLines(&snapshot[i + OBJECT_AHEAD]->GetGameObject(), 6);
        if (i + OWN_AHEAD < snapshot.size()) pAhead(snapshot[i + OWN_AHEAD]);
        pCall(snapshot[i]);
    }
}

template <typename F>
void ForEachListed(const std::vector<Component*>& pList, F&& pCall) {
    ForEachListed(pList, std::forward<F>(pCall), [](Component*) {});
}

// Walks by index, so a system added mid-pass behind the current one runs in it; after a change of
// the list the walk finds its place again by the system it just called.
template <typename F>
void ForEachSystem(F&& pCall) {
    auto& systems = State().Systems;
    for (std::ptrdiff_t i = 0; i < std::ssize(systems); ++i) {
        EngineSystem* sys = systems[static_cast<size_t>(i)];
        pCall(sys);
        if (i < std::ssize(systems) && systems[static_cast<size_t>(i)] == sys) continue;
        const auto at = std::find(systems.begin(), systems.end(), sys);
        // Removed itself: the next one has moved into its place.
        i = at != systems.end() ? at - systems.begin() : i - 1;
    }
}

}  // namespace

GameObject* Runtime::Adopt(std::unique_ptr<GameObject> pObject) {
    GameObject* raw = pObject.get();
    raw->mScene = SceneManager::GetActiveSceneIndex();
    State().Objects.push_back(std::move(pObject));
    return raw;
}

void Runtime::OnComponentAdded(Component& pComponent) {
    State().Passes.Add(&pComponent);
    if (pComponent.GetGameObject().IsActiveInHierarchy()) OnComponentWoken(pComponent);
}

void Runtime::TellSwitchedOn(Component& pComponent) {
    ForEachSystem([&](EngineSystem* pSystem) { pSystem->ComponentSwitchedOn(pComponent); });
}

void Runtime::OnComponentWoken(Component& pComponent) {
    // A persistent object is never part of a template or scene being built (a service made on
    // demand), so it comes to life inside the add even while a construction is open.
    if (State().ConstructionDepth > 0 && !pComponent.mAwoken &&
        pComponent.GetGameObject().GetScene() != GameObject::PERSISTENT_SCENE) {
        State().DeferredAwake.push_back(&pComponent);
        return;
    }
    ComeAlive(pComponent);
}

void Runtime::ComeAlive(Component& pComponent) {
    if (pComponent.IsDestroyed() || !pComponent.GetGameObject().IsActiveInHierarchy()) return;
    if (!pComponent.mAwoken) {
        pComponent.mAwoken = true;
        pComponent.Awake();
    }
    if (pComponent.mEnabled) Enable(pComponent);
}

void Runtime::Enable(Component& pComponent) {
    if (pComponent.IsDestroyed() || pComponent.mEnabledCalled || !pComponent.mAwoken) return;
    if (!pComponent.GetGameObject().IsActiveInHierarchy()) return;
    pComponent.mEnabledCalled = true;
    pComponent.OnEnable();
    QueueStart(pComponent);
}

void Runtime::Disable(Component& pComponent) {
    if (!pComponent.mEnabledCalled) return;
    pComponent.mEnabledCalled = false;
    pComponent.OnDisable();
}

void Runtime::QueueStart(Component& pComponent) {
    if (pComponent.mStarted || pComponent.mStartQueued) return;
    pComponent.mStartQueued = true;
    State().PendingStart.push_back(&pComponent);
}

void Runtime::RunPendingStarts() {
    RuntimeState& s = State();
    while (!s.PendingStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(s.PendingStart);
        for (Component* c : batch) {
            c->mStartQueued = false;
            if (c->IsDestroyed() || c->mStarted) continue;
            if (!Runnable(c)) continue;  // queued again when it is switched on
            c->mStarted = true;
            c->Start();
        }
    }
}

void Runtime::BeginConstruction() { ++State().ConstructionDepth; }

void Runtime::EndConstruction() {
    RuntimeState& s = State();
    if (s.ConstructionDepth == 0 || --s.ConstructionDepth > 0) return;
    while (!s.DeferredAwake.empty()) {
        std::vector<Component*> batch;
        batch.swap(s.DeferredAwake);
        for (Component* c : batch) ComeAlive(*c);
    }
}

void Runtime::Frame(float pRealDelta) {
    RuntimeState& s = State();
    s.InFrame = true;
    Time::BeginFrame(pRealDelta);
    RunPendingStarts();

    s.Accumulator += Time::DeltaTime();
    int steps = 0;
    constexpr double EPSILON = 1e-6;
    while (s.Accumulator + EPSILON >= Time::FIXED_DELTA_TIME && steps < MAX_FIXED_STEPS_PER_FRAME) {
        s.Accumulator -= Time::FIXED_DELTA_TIME;
        ++steps;
        Time::SetInFixedStep(true);
        ForEachListed(
            s.Passes.FixedUpdate,
            [](Component* c) {
                if (c->mStarted && Runnable(c)) c->FixedUpdate();
            },
            [](Component* c) { c->PrefetchFixedUpdate(); });
        ForEachSystem([](EngineSystem* sys) { sys->FixedStep(Time::FIXED_DELTA_TIME); });
        Time::SetInFixedStep(false);
        RunPendingStarts();
    }
    // A long stall does not make physics spiral: the time past the step budget is dropped. A step
    // taken within the margin leaves a tiny debt, which is forgiven.
    if (steps == MAX_FIXED_STEPS_PER_FRAME || s.Accumulator < 0.0) s.Accumulator = 0.0;

    ForEachListed(s.Passes.Update, [](Component* c) {
        if (c->mStarted && Runnable(c)) c->Update();
    });
    ForEachSystem([](EngineSystem* sys) { sys->AfterUpdate(Time::DeltaTime(), Time::UnscaledDeltaTime()); });

    ForEachListed(
        s.Passes.LateUpdate,
        [](Component* c) {
            if (c->mStarted && Runnable(c)) c->LateUpdate();
        },
        [](Component* c) { c->PrefetchLateUpdate(); });
    ForEachSystem([](EngineSystem* sys) { sys->AfterLateUpdate(); });

    FlushDestroyed();
    s.InFrame = false;
    SceneManager::ApplyPendingLoad();
}

bool Runtime::InFrame() { return State().InFrame; }

bool Runtime::TornDown() { return sTornDown; }

void Runtime::RequestQuit(int pExitCode) {
    State().QuitRequested = true;
    State().QuitCode = pExitCode;
}
bool Runtime::IsQuitRequested() { return State().QuitRequested; }
int Runtime::QuitCode() { return State().QuitCode; }

void Runtime::SwitchOff(Component& pComponent) {
    Scheduler::StopAll(pComponent);
    Disable(pComponent);
}

void Runtime::MarkDestroyed(GameObject& pObject) {
    // Switch off first, children before their parent is marked, so OnDisable sees a live object.
    // Handlers may add components or re-parent, so walk by index and over a copy of the children.
    const bool active = pObject.IsActiveInHierarchy();
    for (size_t i = 0; i < pObject.mComponents.size(); ++i) {
        Component& c = *pObject.mComponents[i];
        Scheduler::StopAll(c);
        if (active) Disable(c);
    }
    for (Transform* child : std::vector<Transform*>(pObject.mTransform.Children()))
        if (!child->GetGameObject().IsDestroyed()) MarkDestroyed(child->GetGameObject());
    for (auto& c : pObject.mComponents) c->MarkDestroyed();
    pObject.MarkDestroyed();
}

void Runtime::Destroy(Object* pObject) {
    if (!pObject || pObject->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(pObject)) {
        MarkDestroyed(*go);
    } else if (auto* c = dynamic_cast<Component*>(pObject)) {
        SwitchOff(*c);
        c->MarkDestroyed();
    }
    State().DestroyQueue.push_back(pObject);
}

void Runtime::Destroy(Object* pObject, float pDelay) {
    if (!pObject) return;
    if (pDelay <= 0.0f) {
        Destroy(pObject);
        return;
    }
    Scheduler::DestroyLater(*pObject, pDelay);
}

void Runtime::DontDestroyOnLoad(GameObject& pObject) {
    GameObject& root = pObject.GetTransform().Root()->GetGameObject();
    root.mScene = GameObject::PERSISTENT_SCENE;
    // A service marked persistent right after its add comes to life now, as if never deferred.
    RuntimeState& s = State();
    if (s.ConstructionDepth == 0 || s.DeferredAwake.empty()) return;
    std::vector<Component*> now;
    std::erase_if(s.DeferredAwake, [&](Component* c) {
        if (c->mAwoken || !c->GetGameObject().GetTransform().IsChildOf(root.GetTransform())) return false;
        now.push_back(c);
        return true;
    });
    for (Component* c : now) ComeAlive(*c);
}

void Runtime::FlushDestroyed() {
    RuntimeState& s = State();
    if (s.DestroyQueue.empty()) return;
    auto callOnDestroy = [](Component& pComponent) {
        if (!pComponent.mAwoken || pComponent.mDestroyCalled) return;
        pComponent.mDestroyCalled = true;
        pComponent.OnDestroy();
    };
    while (!s.DestroyQueue.empty()) {
        std::vector<Object*> queue;
        queue.swap(s.DestroyQueue);
        // OnDestroy may destroy more; those join the next round of this loop.
        for (Object* o : queue) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                std::vector<GameObject*> subtree;
                std::vector<GameObject*> stack{go};
                while (!stack.empty()) {
                    GameObject* g = stack.back();
                    stack.pop_back();
                    subtree.push_back(g);
                    for (Transform* t : g->mTransform.Children()) stack.push_back(&t->GetGameObject());
                }
                // By index: OnDestroy may add components to its dying object (they are born
                // destroyed and never woken, so they get no OnDestroy).
                for (GameObject* g : subtree)
                    for (size_t i = 0; i < g->mComponents.size(); ++i) callOnDestroy(*g->mComponents[i]);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                callOnDestroy(*c);
            }
        }
    }
    // Now drop dead components and objects in one pass each.
    s.Passes.DropDestroyed();
    std::erase_if(s.PendingStart, [](Component* c) { return c->IsDestroyed(); });
    std::erase_if(s.DeferredAwake, [](Component* c) { return c->IsDestroyed(); });
    for (auto& o : s.Objects) {
        if (o->IsDestroyed()) {
            if (Transform* p = o->mTransform.GetParent(); p && !p->GetGameObject().IsDestroyed())
                p->DetachChild(&o->mTransform);
        } else {
            std::erase_if(o->mComponents, [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
        }
    }
    std::erase_if(s.Objects, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); });
}

void Runtime::DestroySceneObjects() {
    for (auto& o : std::vector<GameObject*>(Objects()))
        if (o->GetTransform().GetParent() == nullptr && o->GetScene() != GameObject::PERSISTENT_SCENE) Destroy(o);
    FlushDestroyed();
}

void Runtime::Reset() {
    RuntimeState& s = State();
    for (EngineSystem* sys : std::vector<EngineSystem*>(s.Systems)) sys->OnReset();
    for (GameObject* o : Objects())
        if (o->GetTransform().GetParent() == nullptr) Destroy(o);
    FlushDestroyed();
    // Only now: OnDisable and OnDestroy above may still have started tweens, routines or calls.
    TweenPlayer::Reset();
    Scheduler::Reset();
    s.Objects.clear();
    s.Passes.Clear();
    s.PendingStart.clear();
    s.DeferredAwake.clear();
    s.ConstructionDepth = 0;
    s.Accumulator = 0.0;
    s.InFrame = false;
    s.QuitRequested = false;
    s.QuitCode = 0;
    Time::Reset();
    SceneManager::ResetLoaded();
}

void Runtime::AddSystem(EngineSystem* pSystem) {
    auto& v = State().Systems;
    if (std::find(v.begin(), v.end(), pSystem) != v.end()) return;
    const auto at = std::upper_bound(v.begin(), v.end(), pSystem->GetStage(),
                                     [](int pStage, const EngineSystem* s) { return pStage < s->GetStage(); });
    v.insert(at, pSystem);
}

void Runtime::RemoveSystem(EngineSystem* pSystem) { std::erase(State().Systems, pSystem); }

const std::vector<std::unique_ptr<GameObject>>& Runtime::AllObjects() { return State().Objects; }

std::vector<GameObject*> Runtime::Objects() {
    std::vector<GameObject*> out;
    out.reserve(State().Objects.size());
    for (auto& o : State().Objects)
        if (!o->IsDestroyed()) out.push_back(o.get());
    return out;
}

size_t Runtime::ObjectCount() {
    size_t n = 0;
    for (auto& o : State().Objects)
        if (!o->IsDestroyed()) ++n;
    return n;
}

}  // namespace eng
