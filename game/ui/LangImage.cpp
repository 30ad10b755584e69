/*
 * Picks the sprite for the current language once, in Awake, and resizes the image to fit it.
 */
#include "game/ui/LangImage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/LanguageConfig.h"

namespace game {

void LangImage::Awake() {
    eng::Image* image = GetComponent<eng::Image>();
    // With no pictures the element keeps what it shows.
    if (!image || mSpriteLang.empty()) return;
    LanguageConfig* config = LanguageConfig::Instance();
    const int index = config ? config->LangIndex() : 1;
    // A short list falls back to its last picture: index 2 with two sprites gives 1. The empty
    // check above keeps size() - 1 from wrapping.
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), mSpriteLang.size() - 1);
    image->SetSprite(mSpriteLang[at]);
    image->SetNativeSize();
}

}  // namespace game
