#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Shows the picture of the current language on the image of its object when it comes to life.
class LangImage : public eng::Component {
public:
    void Awake() override;

    // Sprite names in LanguageType order.
    std::vector<std::string> mSpriteLang;
};

}  // namespace game
