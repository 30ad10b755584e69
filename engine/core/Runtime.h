#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

// A part of the engine that runs inside the frame. Each pass calls the systems by their declared
// stage, and systems of one stage in the order they were added, so the frame's order never hangs on
// which system happened to be used first.
class EngineSystem {
public:
    enum Stage : int {
        STAGE_BEFORE_PHYSICS = 100,  // right after the components' FixedUpdate
        STAGE_PHYSICS = 200,         // the physics world and its contact events
        STAGE_TWEENS = 300,          // right after Update
        STAGE_DEFAULT = 500,
        STAGE_ROUTINES = 800,        // waiting routines, delayed calls and timed destruction
    };
    explicit EngineSystem(int pStage = STAGE_DEFAULT) : mStage(pStage) {}
    virtual ~EngineSystem() = default;
    int GetStage() const { return mStage; }
    virtual void FixedStep(float /*pFixedDelta*/) {}
    virtual void AfterUpdate(float /*pDelta*/, float /*pUnscaledDelta*/) {}
    virtual void AfterLateUpdate() {}
    // A component of an active object was switched on by SetEnabled(true) (not by its object
    // coming to life): it missed whatever began while it was off.
    virtual void ComponentSwitchedOn(Component& /*pComponent*/) {}
    // Every object is about to be dropped (tests, shutdown).
    virtual void OnReset() {}

private:
    int mStage;
};

// Owns every GameObject and runs the frame:
//   fixed steps of 0.02 s from an accumulator (FixedUpdate, then each system's FixedStep: physics),
//   Update, then each system's AfterUpdate (tweens, then the others, then routines, delayed calls
//   and delayed destruction), then LateUpdate and each system's AfterLateUpdate, then the freeing
//   of destroyed objects and a pending scene load. Each component pass visits, in the order the
//   components were added, only the components whose class has that callback.
class Runtime {
public:
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

    static void Frame(float pRealDelta);
    // True while Frame runs (scene loads asked for then wait for the end of the frame).
    static bool InFrame();
    // Asks the program to end after the current frame; the runner reads it.
    static void RequestQuit(int pExitCode = 0);
    static bool IsQuitRequested();
    static int QuitCode();
    // Drops every object and all scheduled work and restarts the clocks; registered scenes,
    // templates and systems stay.
    static void Reset();
    // True once the process is tearing down its statics with the objects still standing (a
    // library called exit() in the middle of a frame): what those objects free on the way out
    // then lets go of its own state and calls nothing else, whatever has been torn down already.
    static bool TornDown();

    static void AddSystem(EngineSystem* pSystem);
    static void RemoveSystem(EngineSystem* pSystem);

    // Switches the object (or component) off at once and frees it at the end of the frame.
    static void Destroy(Object* pObject);
    static void Destroy(Object* pObject, float pDelay);
    // Keeps a root object (and its subtree) alive across scene loads. Components of a persistent
    // object come to life at once even while a construction is open (services made on demand).
    static void DontDestroyOnLoad(GameObject& pObject);

    // While construction is open, components added to active objects wait for their Awake until
    // the outermost EndConstruction, so a template or scene is wired before it comes to life.
    static void BeginConstruction();
    static void EndConstruction();

    // Live objects (not destroyed), in creation order.
    static std::vector<GameObject*> Objects();
    static size_t ObjectCount();

    // Searches walk the live list in place (no copy): looking a component up calls no user code.
    template <typename T>
    static T* FindObjectOfType(bool pIncludeInactive = false) {
        for (const auto& o : AllObjects())
            if (!o->IsDestroyed() && (pIncludeInactive || o->IsActiveInHierarchy()))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool pIncludeInactive = false) {
        std::vector<T*> out;
        for (const auto& o : AllObjects())
            if (!o->IsDestroyed() && (pIncludeInactive || o->IsActiveInHierarchy()))
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }

    // Frees destroyed objects now (used by scene loads and Reset).
    static void FlushDestroyed();
    // Destroys every object that does not persist across scene loads and frees it at once.
    static void DestroySceneObjects();

private:
    friend class GameObject;
    friend class Component;
    // Every object, destroyed ones included until they are freed.
    static const std::vector<std::unique_ptr<GameObject>>& AllObjects();
    static GameObject* Adopt(std::unique_ptr<GameObject> pObject);
    static void OnComponentAdded(Component& pComponent);
    static void OnComponentWoken(Component& pComponent);
    static void TellSwitchedOn(Component& pComponent);
    static void ComeAlive(Component& pComponent);
    static void Enable(Component& pComponent);
    static void Disable(Component& pComponent);
    // Disable plus the end of the component's routines: its object was switched off or destroyed.
    static void SwitchOff(Component& pComponent);
    static void QueueStart(Component& pComponent);
    static void RunPendingStarts();
    static void MarkDestroyed(GameObject& pObject);
};

// Shorthands.
inline void Destroy(Object* pObject) { Runtime::Destroy(pObject); }
inline void Destroy(Object* pObject, float pDelay) { Runtime::Destroy(pObject, pDelay); }
template <typename T>
void Destroy(const Ref<T>& pRef, float pDelay = 0.0f) {
    if (T* t = pRef.Get()) Runtime::Destroy(t, pDelay);
}

}  // namespace eng
