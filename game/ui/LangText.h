#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// Puts the translation of Key on the text of its object when it comes to life.
class LangText : public eng::Component {
public:
    void Awake() override;

    std::string Key;
};

}  // namespace game
