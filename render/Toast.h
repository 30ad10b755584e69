#pragma once
#include <string>

#include <glm/glm.hpp>

namespace render {

class QuadBatch;
class TextAtlas;

// A short message near the bottom of the screen that fades out by itself. Shown again at every
// frame, it stays.
class Toast {
public:
    static constexpr double SECONDS = 2.2;
    // pRaise lifts it by that many canvas units (1920 high), so two toasts do not cover each other.
    explicit Toast(float pRaise = 0.0f) : mRaise(pRaise) {}
    void Show(std::string pText, double pNow);
    void Draw(QuadBatch& pQuads, TextAtlas& pAtlas, const glm::vec2& pWindow, double pNow) const;
    bool Visible(double pNow) const { return !mText.empty() && pNow - mShownAt < SECONDS; }

private:
    std::string mText;
    double mShownAt = -1e9;
    float mRaise = 0.0f;
};

}  // namespace render
