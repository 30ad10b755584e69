/*
 * Turns a pointer drag into at most one swipe and hands it to the listeners. OnPress records the
 * start, each OnMove reports as soon as the drag is long enough, and OnRelease tries once more
 * before ending it. Swipe skips the drag and notifies directly. Listeners and drag share one
 * static state, and listeners whose owner has died are dropped when a swipe is sent or the count
 * is asked for.
 */
#include "engine/ui/SwipeRecognizer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/UIResetHook.h"
#include "engine/core/Trig.h"

namespace eng {
namespace {

struct Listener {
    int Id;
    SwipeRecognizer::Handler Call;
    // Sharing the block keeps its Alive flag readable after the owner itself is gone.
    std::shared_ptr<RefBlock> Owner;  // empty: no owner
};

struct SwipeState {
    std::vector<Listener> Listeners;
    int NextId = 0;
    bool Compatibility = false;
    bool Dragging = false;
    bool StartedOnUI = false;
    bool Reported = false;  // this drag has had its swipe
    glm::vec2 Start{0.0f};
    double StartTime = 0.0;
};

SwipeState& State() {
    static SwipeState sState;
    return sState;
}

bool OwnerAlive(const Listener& pListener) {
    return !pListener.Owner || pListener.Owner->Alive;
}

void Notify(const SwipeGesture& pGesture);

// Reports the drag in progress as a swipe once it has gone far enough; true when it did.
bool ReportDrag(const glm::vec2& pPosition) {
    SwipeState& s = State();
    // In compatibility mode a drag that began on the interface never becomes a swipe.
    if (s.Reported || (s.Compatibility && s.StartedOnUI)) return false;
    const SwipeDirection direction = SwipeRecognizer::Classify(s.Start, pPosition);
    if (direction == SwipeDirection::None) return false;  // a tap, or not far enough yet
    // Set before Notify, so a handler that moves the pointer again cannot report the same drag
    // twice.
    s.Reported = true;
    SwipeGesture g;
    g.Direction = direction;
    g.StartPoint = s.Start;
    g.EndPoint = pPosition;
    g.Duration = static_cast<float>(Time::UnscaledTime() - s.StartTime);
    g.StartedOnUI = s.StartedOnUI;
    Notify(g);
    return true;
}

void Notify(const SwipeGesture& pGesture) {
    SwipeState& s = State();
    std::erase_if(s.Listeners, [](const Listener& l) { return !OwnerAlive(l); });
    // Handlers may add or remove listeners, which would invalidate iterators into the live list.
    // Walking a copy also means a listener added during the call first hears the next swipe.
    const std::vector<Listener> copy = s.Listeners;
    for (const Listener& l : copy) {
        // A handler may remove later listeners or destroy their owners.
        const bool still = std::any_of(s.Listeners.begin(), s.Listeners.end(),
                                       [&](const Listener& x) { return x.Id == l.Id; });
        if (still && OwnerAlive(l) && l.Call) l.Call(pGesture);
    }
}

}  // namespace

int SwipeRecognizer::AddListener(Handler pHandler, const Object* pOwner) {
    EnsureUIResetHook();
    SwipeState& s = State();
    // Ids start at 1 and are not reused, since Reset leaves NextId alone; an old id kept by a
    // caller cannot remove a newer listener.
    Listener l{++s.NextId, std::move(pHandler), pOwner ? pOwner->Block() : nullptr};
    s.Listeners.push_back(std::move(l));
    return s.NextId;
}

void SwipeRecognizer::RemoveListener(int pId) {
    std::erase_if(State().Listeners, [pId](const Listener& l) { return l.Id == pId; });
}

void SwipeRecognizer::RemoveListeners(const Object& pOwner) {
    const RefBlock* block = pOwner.Block().get();
    std::erase_if(State().Listeners, [block](const Listener& l) { return l.Owner.get() == block; });
}

size_t SwipeRecognizer::ListenerCount() {
    // Dead owners' listeners go first, so they are not counted.
    std::erase_if(State().Listeners, [](const Listener& l) { return !OwnerAlive(l); });
    return State().Listeners.size();
}

bool SwipeRecognizer::GetInterfaceCompatibility() { return State().Compatibility; }
void SwipeRecognizer::SetInterfaceCompatibility(bool pOn) { State().Compatibility = pOn; }

SwipeDirection SwipeRecognizer::Classify(const glm::vec2& pFrom, const glm::vec2& pTo) {
    const glm::vec2 d = pTo - pFrom;
    if (glm::length(d) < MIN_SWIPE_DISTANCE) return SwipeDirection::None;
    // Y points up, so a positive angle is an upward drag: (100, 100) gives 45 degrees and UpRight,
    // (100, -100) gives -45 and DownRight.
    const float angle = Trig::Atan2(d.y, d.x) * 180.0f / Trig::PI;  // (-180, 180], 0 = right
    const float a = std::fabs(angle);
    const bool up = angle > 0.0f;
    // The four straight directions span 60 degrees each and the diagonals 30, with the borders
    // going to the straight ones. A drag of (100, 40) is at about 22 degrees and counts as Right.
    // The later tests rely on the earlier ones having returned: below 60 here means between 30 and
    // 60.
    if (a <= 30.0f) return SwipeDirection::Right;
    if (a >= 150.0f) return SwipeDirection::Left;
    if (a >= 60.0f && a <= 120.0f) return up ? SwipeDirection::Up : SwipeDirection::Down;
    if (a < 60.0f) return up ? SwipeDirection::UpRight : SwipeDirection::DownRight;
    return up ? SwipeDirection::UpLeft : SwipeDirection::DownLeft;
}

// Points and duration stay zero and StartedOnUI false. Neither the distance threshold nor the
// compatibility mode applies, and a drag in progress is left untouched.
void SwipeRecognizer::Swipe(SwipeDirection pDirection) {
    SwipeGesture g;
    g.Direction = pDirection;
    g.FromKeyboard = true;
    Notify(g);
}

void SwipeRecognizer::OnPress(const glm::vec2& pPosition, bool pOnUI) {
    SwipeState& s = State();
    // A press during an unfinished drag simply starts over from the new point.
    s.Dragging = true;
    s.StartedOnUI = pOnUI;
    s.Reported = false;
    s.Start = pPosition;
    s.StartTime = Time::UnscaledTime();
}

void SwipeRecognizer::OnMove(const glm::vec2& pPosition) {
    if (State().Dragging) ReportDrag(pPosition);
}

void SwipeRecognizer::OnRelease(const glm::vec2& pPosition) {
    SwipeState& s = State();
    if (!s.Dragging) return;
    // A release far from a press with no move between (a jump of the pointer) is a swipe too.
    ReportDrag(pPosition);
    // The drag ends whether or not it was reported, so later moves are ignored until the next
    // press.
    s.Dragging = false;
}

// The start point, time and StartedOnUI may stay stale, because OnPress rewrites them before a
// drag can read them.
void SwipeRecognizer::Reset() {
    SwipeState& s = State();
    s.Listeners.clear();
    s.Dragging = false;
    s.Reported = false;
    s.Compatibility = false;
}

}  // namespace eng
