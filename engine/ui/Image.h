#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Filled };
// Where a filled image starts filling from.
enum class FillOrigin { Left, Right, Bottom, Top };

// A picture (a sprite name the renderer knows) or, without one, a plain coloured rectangle.
class Image : public Graphic {
public:
    ImageType mType = ImageType::Simple;
    FillOrigin mFillOrigin = FillOrigin::Left;
    bool mPreserveAspect = false;

    const std::string& GetSprite() const { return mSprite; }
    void SetSprite(std::string pSprite) { mSprite = std::move(pSprite); }

    // Share shown of a filled image, 0..1 (clamped).
    float GetFillAmount() const { return mFillAmount; }
    void SetFillAmount(float pAmount);

    // Sizes the rectangle to the sprite's own pixel size; nothing without a known sprite.
    void SetNativeSize();

    // Pixel sizes of the sprites the content uses.
    static void RegisterSpriteSize(const std::string& pSprite, const glm::vec2& pSize);
    static bool SpriteSize(const std::string& pSprite, glm::vec2& pOut);

private:
    std::string mSprite;
    float mFillAmount = 1.0f;
};

}  // namespace eng
