#pragma once
#include "engine/core/Component.h"
#include "engine/graphics/Color.h"

namespace eng {

class UIRect;

// Something drawn in an interface rectangle; with mRaycastTarget it catches the pointer.
class Graphic : public Component {
public:
    bool mRaycastTarget = true;

    Color GetColor() const { return mColor; }
    void SetColor(const Color& pColor) { mColor = pColor; }
    // The rectangle of this object, added when missing.
    UIRect& GetRect();

protected:
    Color mColor{};
};

}  // namespace eng
