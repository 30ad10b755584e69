#pragma once
#include <string>

namespace game {

// Debug keys; a member is stored under its own name.
enum class TestData { TestSkin = 0 };

inline std::string ToString(TestData pKey) {
    switch (pKey) {
        case TestData::TestSkin: return "TestSkin";
    }
    return std::to_string(static_cast<int>(pKey));
}

}  // namespace game
