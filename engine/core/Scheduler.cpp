/*
 * Keeps three lists of timed work (coroutines, named calls, destructions) and walks them in that
 * order once per RunFrame. Entries hold the reference block of their owner or target instead of a
 * plain pointer, so a death in the meantime shows as Alive being false. User code run from here
 * may add or cancel work, so cancelling only sets a Dead flag and erasing waits until a walk is
 * over.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace eng {

// Waits end on the first frame at or past their due time; the margin absorbs the rounding of
// summed frame times (fifteen frames of 1/60 s are a quarter second).
constexpr double DUE_EPSILON = 1e-5;

struct SchedulerData {
    std::vector<std::unique_ptr<Scheduler::RoutineEntry>> Routines;
    std::vector<std::unique_ptr<Scheduler::CallEntry>> Calls;
    std::vector<Scheduler::DestroyEntry> Destroys;
    std::vector<Scheduler::DestroyEntry> Due;  // kept between frames: a frame allocates nothing
    bool Running = false;
};

static SchedulerData& Data() {
    static SchedulerData sData;
    return sData;
}

// Alive is tested before Target is used. An owner that is still alive but whose object is inactive
// also counts as not running, which ends its routine for good.
static bool OwnerRuns(const std::shared_ptr<RefBlock>& pOwner) {
    if (!pOwner || !pOwner->Alive) return false;
    auto* c = static_cast<Component*>(pOwner->Target);
    return c->GetGameObject().IsActiveInHierarchy();
}

static double Now(bool pRealtime) { return pRealtime ? Time::UnscaledTime() : Time::GameTime(); }

// Resumes the coroutine up to its next wait and books that wait. A wait of 0.5 s begun at game
// time 2.0 gets ResumeAt 2.5; a realtime wait is booked on the unscaled clock, so a time scale of
// 0 does not hold it up.
void Scheduler::Step(RoutineEntry& pEntry) {
    pEntry.Handle.resume();
    if (pEntry.Handle.done()) {
        pEntry.Dead = true;
        return;
    }
    const auto& promise = pEntry.Handle.promise();
    pEntry.Realtime = promise.Realtime;
    pEntry.ResumeAt = Now(promise.Realtime) + promise.WaitSeconds;
    pEntry.SuspendFrame = Time::FrameCount();
}

// Takes the coroutine handle over from pRoutine, so each path from here must either destroy it or
// store it in an entry.
void Scheduler::Start(Component& pOwner, Routine pRoutine) {
    Routine::Handle handle = pRoutine.Release();
    if (!handle) return;
    if (pOwner.IsDestroyed() || !pOwner.GetGameObject().IsActiveInHierarchy()) {
        handle.destroy();  // a switched-off object runs no routine
        return;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->Owner = pOwner.Block();
    entry->Handle = handle;
    RoutineEntry* raw = entry.get();
    Data().Routines.push_back(std::move(entry));
    // The routine is resumed at once, not in the next RunFrame. It may start others and make the
    // list grow, but raw stays valid because the list holds pointers to the entries.
    Step(*raw);
}

void Scheduler::StopAll(const Component& pOwner) {
    // Stopped entries are only marked: one of them may be the routine that is running now.
    for (auto& r : Data().Routines)
        if (r->Owner == pOwner.Block()) r->Dead = true;
}

// A negative delay counts as 0, and even then the call waits for a later frame. Due is in game
// time, so a time scale of 0 holds the call back.
void Scheduler::Invoke(Component& pOwner, const std::string& pName, float pDelay, std::function<void()> pCall) {
    auto e = std::make_unique<CallEntry>();
    e->Owner = pOwner.Block();
    e->Name = pName;
    e->Due = Time::GameTime() + std::max(0.0f, pDelay);
    e->Frame = Time::FrameCount();
    e->Call = std::move(pCall);
    Data().Calls.push_back(std::move(e));
}

void Scheduler::CancelInvoke(const Component& pOwner) {
    for (auto& c : Data().Calls)
        if (c->Owner == pOwner.Block()) c->Dead = true;
}

void Scheduler::CancelInvoke(const Component& pOwner, const std::string& pName) {
    for (auto& c : Data().Calls)
        if (c->Owner == pOwner.Block() && c->Name == pName) c->Dead = true;
}

bool Scheduler::IsInvoking(const Component& pOwner, const std::string& pName) {
    for (auto& c : Data().Calls)
        if (!c->Dead && c->Owner == pOwner.Block() && c->Name == pName) return true;
    return false;
}

// No frame is recorded here, unlike for calls: once its time has come, the object goes in the next
// RunFrame, even within the frame that asked.
void Scheduler::DestroyLater(Object& pObject, float pDelay) {
    Data().Destroys.push_back({pObject.Block(), Time::GameTime() + pDelay});
}

void Scheduler::RunFrame() {
    SchedulerData& d = Data();
    // Routines: entries added while resuming wait for the next frame.
    const size_t routineCount = d.Routines.size();
    for (size_t i = 0; i < routineCount; ++i) {
        RoutineEntry* r = d.Routines[i].get();
        if (r->Dead) continue;
        if (!OwnerRuns(r->Owner)) {
            r->Dead = true;
            continue;
        }
        if (Time::FrameCount() > r->SuspendFrame && Now(r->Realtime) + DUE_EPSILON >= r->ResumeAt) Step(*r);
    }
    // Coroutine frames are destroyed only after the walk, since a routine may have marked itself
    // Dead while it was running.
    std::erase_if(d.Routines, [](const std::unique_ptr<RoutineEntry>& r) {
        if (!r->Dead) return false;
        r->Handle.destroy();
        return true;
    });

    const size_t callCount = d.Calls.size();
    for (size_t i = 0; i < callCount; ++i) {
        CallEntry* c = d.Calls[i].get();
        if (c->Dead) continue;
        // Only the owner's life counts here: unlike a routine, a delayed call still runs while its
        // object is inactive.
        if (!c->Owner || !c->Owner->Alive) {
            c->Dead = true;
            continue;
        }
        if (Time::FrameCount() > c->Frame && Time::GameTime() + DUE_EPSILON >= c->Due) {
            // Marked before the call, so that inside it IsInvoking no longer reports this entry
            // and the same name can be booked again; the new entry lies past callCount and waits.
            c->Dead = true;
            std::function<void()> call = std::move(c->Call);
            if (call) call();
        }
    }
    std::erase_if(d.Calls, [](const std::unique_ptr<CallEntry>& c) { return c->Dead; });

    // Swapped out while it is walked: a destruction may schedule more.
    std::vector<DestroyEntry> due;
    due.swap(d.Due);
    due.clear();
    // Due targets are collected first and destroyed afterwards, because a destruction may add to
    // Destroys, which must not change while it is being filtered.
    std::erase_if(d.Destroys, [&](const DestroyEntry& e) {
        if (!e.Target || !e.Target->Alive) return true;
        if (Time::GameTime() + DUE_EPSILON < e.Due) return false;
        due.push_back(e);
        return true;
    });
    // Alive is tested again because an earlier destruction in this batch may have taken this
    // target with it.
    for (const DestroyEntry& e : due)
        if (e.Target->Alive) Runtime::Destroy(e.Target->Target);
    due.clear();
    if (d.Due.capacity() < due.capacity()) d.Due.swap(due);
}

// Handles are destroyed at once, so no routine may be running when this is called.
void Scheduler::Reset() {
    SchedulerData& d = Data();
    for (auto& r : d.Routines) r->Handle.destroy();
    d.Routines.clear();
    d.Calls.clear();
    d.Destroys.clear();
}

size_t Scheduler::RoutineCount() {
    size_t n = 0;
    for (auto& r : Data().Routines)
        if (!r->Dead) ++n;
    return n;
}

}  // namespace eng
