#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/ViewMath.h"

namespace game {
class SoldierUnit;
}

namespace rendertest {

// Starts level pLevel from the start-up scene.
void Launch(int pLevel);
// Taps, and swipes round the four ways until the board is stuck, pSwipes are made or pFrames
// frames have run.
void TapAndSwipe(int pSwipes, int pFrames);
// Taps, swipes round the four ways until the board is stuck or pSwipes are made, fights, and
// returns once the battle is on (a failed expectation when it is not).
void PlayToTheFight(int pSwipes);
// The living soldiers of both sides on the field.
std::vector<game::SoldierUnit*> Living();
// The top of a soldier's head above its feet, from the model's scale.
float HeadOf(const game::SoldierUnit& pSoldier);
// Feet and head both inside the picture of pView.
bool WhollyInPicture(const render::View& pView, const game::SoldierUnit& pSoldier);
bool InPicture(const render::View& pView, const glm::vec3& pWorld);

}  // namespace rendertest
