#pragma once

namespace game {

// What a block's move does when it arrives.
enum class MergeType { None = 0, Upgrade = 1, Armed = 2 };

}  // namespace game
