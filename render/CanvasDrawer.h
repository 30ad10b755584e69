#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "render/CanvasLayout.h"

namespace eng {
class InputField;
class GameObject;
}

namespace render {

class QuadBatch;
class TextAtlas;

// The corner rounding the canvas gives a plain rectangle by its size: nothing for a full-screen
// backdrop, pills for bars, discs for small squares (level spots), soft corners otherwise.
float CornerRadius(const glm::vec2& pSize, const glm::vec2& pCanvas);

// Draws every live canvas from the UI toolkit's model, in the toolkit's own drawing order
// (canvases by sorting order, then depth first), into the quad batch in window pixels.
class CanvasDrawer {
public:
    void Draw(QuadBatch& pQuads, TextAtlas& pAtlas, const CanvasLayout& pLayout, double pTime);

    // The input field that takes typed text (drawn with a caret), or none.
    void SetFocus(eng::InputField* pField);
    eng::InputField* Focus() const { return mFocus.Get(); }

    // Where the last Draw put each text, in window pixels (y down), after any shrinking to fit.
    struct DrawnText {
        std::string Text;
        glm::vec2 TopLeft{0.0f}, Size{0.0f};
        glm::vec2 BoxCentre{0.0f}, BoxSize{0.0f};
    };
    const std::vector<DrawnText>& LastTexts() const { return mTexts; }

private:
    void DrawObject(eng::GameObject& pObject, QuadBatch& pQuads, TextAtlas& pAtlas, const CanvasLayout& pLayout,
                    double pTime);
    eng::Ref<eng::InputField> mFocus;
    std::vector<DrawnText> mTexts;
};

}  // namespace render
