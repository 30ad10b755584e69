#pragma once
#include "render/Gl.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "render/FontSet.h"

namespace render {

// Rendered texts packed into one coverage texture, so a whole frame of text draws in one call.
// Texts unused for a while are dropped when the texture fills up.
class TextAtlas {
public:
    static constexpr int SIZE = 2048;

    struct Entry {
        glm::vec2 Uv0{0.0f}, Uv1{0.0f};
        glm::ivec2 Size{0};  // pixels
        std::int64_t LastUsed = 0;
        bool Valid = false;
    };

    explicit TextAtlas(FontSet& pFonts) : mFonts(pFonts) {}
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;
    ~TextAtlas();

    bool Init();
    void BeginFrame(std::int64_t pFrame);
    // The packed text, rendering it first when needed; an invalid entry when it cannot be had.
    const Entry& Get(const std::string& pText, int pPixelSize, bool pBold, int pMaxWidth, TextAlign pAlign);
    GLuint Texture() const { return mTexture; }

private:
    void Clear();

    FontSet& mFonts;
    GLuint mTexture = 0;
    std::unordered_map<std::string, Entry> mEntries;
    std::int64_t mFrame = 0;
    int mShelfX = 0, mShelfY = 0, mShelfHeight = 0;
    bool mFull = false;
    Entry mNone;
};

}  // namespace render
