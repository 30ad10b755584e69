/*
 * Renders texts on demand into one single-channel texture and remembers where each went, so a
 * repeated text costs a map lookup. Get packs bitmaps left to right on shelves stacked downwards;
 * when the height runs out it sets mFull, and the next BeginFrame forgets all entries and packs
 * from the top again. Init needs a current GL context and must come before the first Get.
 */
#include "render/TextAtlas.h"

#include <vector>

namespace render {
namespace {
// Gap in texels right of and below each bitmap, so linear filtering at its edge does not reach the
// next one.
constexpr int PAD = 2;
}

TextAtlas::~TextAtlas() {
    if (mTexture) glDeleteTextures(1, &mTexture);
}

bool TextAtlas::Init() {
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    std::vector<std::uint8_t> zero(static_cast<size_t>(SIZE) * SIZE, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SIZE, SIZE, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return mFonts.Open();
}

void TextAtlas::Clear() {
    mEntries.clear();
    mShelfX = mShelfY = mShelfHeight = 0;
    mFull = false;
}

void TextAtlas::BeginFrame(std::int64_t pFrame) {
    mFrame = pFrame;
    // Starting over between frames keeps every entry handed out in a frame valid until it is drawn.
    if (mFull) Clear();
}

const TextAtlas::Entry& TextAtlas::Get(const std::string& pText, int pPixelSize, bool pBold, int pMaxWidth,
                                       TextAlign pAlign) {
    // All inputs that shape the bitmap go into the key. The text comes last, so digits or slashes
    // in it cannot be taken for another field.
    std::string key = std::to_string(pPixelSize) + (pBold ? "b" : "r") + std::to_string(pMaxWidth) + "/" +
                      std::to_string(static_cast<int>(pAlign)) + "/" + pText;
    auto it = mEntries.find(key);
    if (it != mEntries.end()) {
        it->second.LastUsed = mFrame;
        return it->second;
    }
    // Once full, new texts fail until the next frame, while packed ones are still found above.
    if (mFull || pText.empty()) return mNone;
    const TextBitmap bmp = mFonts.Render(pText, pPixelSize, pBold, pMaxWidth, pAlign);
    if (bmp.Width <= 0 || bmp.Height <= 0 || bmp.Width + PAD > SIZE || bmp.Height + PAD > SIZE) return mNone;
    if (mShelfX + bmp.Width + PAD > SIZE) {
        mShelfX = 0;
        mShelfY += mShelfHeight;
        mShelfHeight = 0;
    }
    // A shelf at 2000 cannot take a bitmap 60 high: 2000 + 60 + 2 is over 2048.
    if (mShelfY + bmp.Height + PAD > SIZE) {
        mFull = true;
        return mNone;
    }
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, mShelfX, mShelfY, bmp.Width, bmp.Height, GL_RED, GL_UNSIGNED_BYTE,
                    bmp.Alpha.data());
    Entry e;
    e.Uv0 = glm::vec2(mShelfX, mShelfY) / static_cast<float>(SIZE);
    e.Uv1 = glm::vec2(mShelfX + bmp.Width, mShelfY + bmp.Height) / static_cast<float>(SIZE);
    e.Size = {bmp.Width, bmp.Height};
    e.LastUsed = mFrame;
    e.Valid = true;
    mShelfX += bmp.Width + PAD;
    mShelfHeight = std::max(mShelfHeight, bmp.Height + PAD);
    // References into an unordered_map survive later inserts, so the caller's entry holds until
    // Clear.
    return mEntries.emplace(std::move(key), e).first->second;
}

}  // namespace render
