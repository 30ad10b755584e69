#pragma once

namespace eng {

// How a force handed to a Rigidbody is applied: Force and Acceleration over one fixed step,
// Impulse and VelocityChange at once; Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

}  // namespace eng
