#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class BlockSlider;

// The first-run hint: on level 1, while the board waits for the player's first swipe, a hand
// shows a swipe across it, over and over. It goes at the first swipe the board takes and never
// shows again once a level has been won (a saved flag, so a later level 1 does not bring it back).
class SwipeHint : public eng::Component {
public:
    static constexpr float LOOP_TIME = 2.0f;
    // How high the fingertip hovers before it presses, in this object's units.
    static constexpr float LIFT = 0.4f;

    // Set by the template.
    eng::Ref<BlockSlider> mSlider;
    eng::Ref<eng::GameObject> mHand;   // its origin is the fingertip
    eng::Ref<eng::GameObject> mTouch;  // the mark under a pressing fingertip
    eng::Ref<eng::GameObject> mTrail;  // a unit box along +X, stretched behind the moving fingertip
    glm::vec3 mFrom{0.0f};             // the swipe's path, in this object's space
    glm::vec3 mTo{0.0f};

    void Update() override;

    bool IsShowing() const { return mShowing; }
    // Level 1, and no level won on this install yet.
    static bool Wanted();

private:
    void Pose(float pTime);

    bool mSwiped = false;
    bool mShowing = false;
    float mClock = 0.0f;
};

}  // namespace game
