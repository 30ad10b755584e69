#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;
class Object;

// Waiting routines, delayed calls by name and delayed destruction; run once per frame after Update.
class Scheduler {
public:
    static void Start(Component& pOwner, Routine pRoutine);
    static void StopAll(const Component& pOwner);
    static void Invoke(Component& pOwner, const std::string& pName, float pDelay, std::function<void()> pCall);
    static void CancelInvoke(const Component& pOwner);
    static void CancelInvoke(const Component& pOwner, const std::string& pName);
    static bool IsInvoking(const Component& pOwner, const std::string& pName);
    static void DestroyLater(Object& pObject, float pDelay);

    static void RunFrame();
    static void Reset();
    static size_t RoutineCount();

    struct RoutineEntry {
        std::shared_ptr<RefBlock> Owner;
        Routine::Handle Handle;
        double ResumeAt = 0.0;
        std::int64_t SuspendFrame = 0;  // a wait never ends in the frame it began
        bool Realtime = false;
        bool Dead = false;
    };
    struct CallEntry {
        std::shared_ptr<RefBlock> Owner;
        std::string Name;
        double Due = 0.0;
        std::int64_t Frame = 0;  // the frame it was asked in; it runs in a later one
        std::function<void()> Call;
        bool Dead = false;
    };
    struct DestroyEntry {
        std::shared_ptr<RefBlock> Target;
        double Due = 0.0;
    };
private:
    static void Step(RoutineEntry& pEntry);
};

}  // namespace eng
