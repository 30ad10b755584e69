#pragma once

namespace game {

enum class AttackType { Near = 0, Far = 1 };

}  // namespace game
