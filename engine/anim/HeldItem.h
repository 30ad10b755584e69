#pragma once
#include "engine/core/Component.h"

namespace eng {

// Marks an object that the nearest animated model above it holds in hand: it is drawn swinging
// with that model's pose (raised back before a strike, following through after it), not still.
class HeldItem : public Component {};

}  // namespace eng
