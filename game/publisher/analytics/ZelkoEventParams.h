#pragma once
#include <string>
#include <utility>
#include <vector>

namespace game {

// An event's parameters in the order they were added (the order they are logged and sent in).
using ZelkoEventParams = std::vector<std::pair<std::string, std::string>>;

}  // namespace game
