/*
 * Turns its object a little each frame, scaling Speed by the frame time so the rate does not
 * depend on the frame rate.
 */
#include "game/ui/AutoRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void AutoRotate::Update() {
    eng::Transform& t = GetTransform();
    t.SetLocalRotation(t.GetLocalRotation() * eng::EulerToQuat(Speed * eng::Time::DeltaTime()));
}

}  // namespace game
