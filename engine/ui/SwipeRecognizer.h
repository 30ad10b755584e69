#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/ui/SwipeGesture.h"

namespace eng {

class Object;

// Turns pointer drags (fed by EventSystem) and code (arrow keys in the window) into swipe-end events.
// A drag is reported once, as soon as it has gone MIN_SWIPE_DISTANCE from its press, so the board
// answers while the finger is still moving; the rest of that drag and its release say nothing more.
// A press and release that moved less than TAP_DISTANCE is a tap, not a swipe. A drag shorter than
// MIN_SWIPE_DISTANCE is neither: it is reported to nobody, since a listener that maps "no direction"
// onto a default one would turn a careless nudge into a move. A swipe takes one of eight
// directions, read from the press to where the drag crossed the distance: each axis direction owns
// 30 degrees either side of it, the diagonals the 30 degrees between.
//
// With interface compatibility on, a drag that starts on an interface element is not reported; off
// (the default), every drag is.
class SwipeRecognizer {
public:
    static constexpr float TAP_DISTANCE = 10.0f;        // canvas pixels
    static constexpr float MIN_SWIPE_DISTANCE = 60.0f;  // canvas pixels

    using Handler = std::function<void(const SwipeGesture&)>;

    // Returns an id for RemoveListener. With pOwner the listener is dropped once that object is
    // destroyed, so a handler never runs on a dead object.
    static int AddListener(Handler pHandler, const Object* pOwner = nullptr);
    static void RemoveListener(int pId);
    static void RemoveListeners(const Object& pOwner);
    static size_t ListenerCount();

    static bool GetInterfaceCompatibility();
    static void SetInterfaceCompatibility(bool pOn);

    static SwipeDirection Classify(const glm::vec2& pFrom, const glm::vec2& pTo);

    // A swipe from code (arrow keys): reported at once, never blocked by the compatibility switch.
    static void Swipe(SwipeDirection pDirection);

    // Fed by EventSystem.
    static void OnPress(const glm::vec2& pPosition, bool pOnUI);
    static void OnMove(const glm::vec2& pPosition);
    static void OnRelease(const glm::vec2& pPosition);

    // Drops every listener and any drag in progress (Runtime::Reset).
    static void Reset();
};

}  // namespace eng
