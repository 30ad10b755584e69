#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A line (or lines) of UTF-8 text in its rectangle. Texts do not catch the pointer by default.
class Text : public Graphic {
public:
    Text() { mRaycastTarget = false; }

    TextAlignment mAlignment = TextAlignment::MiddleCenter;

    const std::string& GetText() const { return mText; }
    void SetText(std::string pText) { mText = std::move(pText); }
    int GetFontSize() const { return mFontSize; }
    void SetFontSize(int pSize) { mFontSize = pSize; }

private:
    std::string mText;
    int mFontSize = 40;
};

}  // namespace eng
