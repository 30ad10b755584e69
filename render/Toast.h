#pragma once
#include <string>

#include <glm/glm.hpp>

namespace render {

class QuadBatch;
class TextAtlas;

// A short message near the bottom of the screen that fades out by itself.
class Toast {
public:
    static constexpr double SECONDS = 2.2;
    void Show(std::string pText, double pNow);
    void Draw(QuadBatch& pQuads, TextAtlas& pAtlas, const glm::vec2& pWindow, double pNow) const;
    bool Visible(double pNow) const { return !mText.empty() && pNow - mShownAt < SECONDS; }

private:
    std::string mText;
    double mShownAt = -1e9;
};

}  // namespace render
