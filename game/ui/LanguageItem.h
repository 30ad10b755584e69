#pragma once
#include <string>
#include <vector>

namespace game {

// One entry of the language table: its texts in LanguageType order.
struct LanguageItem {
    std::string Key;
    std::vector<std::string> LangStr;
};

}  // namespace game
