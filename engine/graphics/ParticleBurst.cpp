/*
 * Restarts the burst's clock at the current game time on each enable.
 */
#include "engine/graphics/ParticleBurst.h"

#include "engine/core/Time.h"

namespace eng {

void ParticleBurst::OnEnable() { mStartTime = Time::GameTime(); }

}  // namespace eng
