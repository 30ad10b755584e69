#pragma once

namespace eng {

// The low-poly shapes the renderer draws; every look in the game is built from these.
enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone, Plane, Wedge };

}  // namespace eng
