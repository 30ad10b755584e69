#pragma once
#include "render/Gl.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/GlProgram.h"

namespace render {

// Screen-space (or world-space) quads in one buffer: rounded rectangles with anti-aliased or soft
// edges, and texts from the atlas. One draw call per flush.
class QuadBatch {
public:
    QuadBatch() = default;
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch();

    bool Init(std::string& pError);

    // A rounded rectangle centred at pCentre (pixels, y down), turned by pAngle radians.
    // pSoftness widens the edge blur (1 for a crisp edge, more for shadows and glows).
    void Rect(const glm::vec2& pCentre, const glm::vec2& pSize, const glm::vec4& pColor, float pRadius,
              float pSoftness = 1.0f, float pAngle = 0.0f);
    // A text picture from the atlas with its top left at pTopLeft, drawn at pSize pixels.
    void Text(const glm::vec2& pTopLeft, const glm::vec2& pSize, const glm::vec2& pUv0, const glm::vec2& pUv1,
              const glm::vec4& pColor);
    // A text picture in the world, a quad spanned by two world vectors around its centre.
    void WorldText(const glm::vec3& pCentre, const glm::vec3& pHalfRight, const glm::vec3& pHalfUp,
                   const glm::vec2& pUv0, const glm::vec2& pUv1, const glm::vec4& pColor);

    // Draws what was added since the last flush, over the screen of pScreen pixels. What lies under
    // the last opaque rectangle over the whole screen is not drawn: that rectangle becomes a clear.
    void FlushScreen(const glm::vec2& pScreen, GLuint pAtlas);
    // Draws what was added as world geometry seen through pViewProjection.
    void FlushWorld(const glm::mat4& pViewProjection, GLuint pAtlas);
    bool Empty() const { return mVertices.empty(); }

private:
    struct Vertex {
        glm::vec3 Position;
        glm::vec2 Uv;
        glm::vec4 Color;
        glm::vec4 Shape;  // local x, y from the centre; half width, half height (pixels)
        glm::vec3 Extra;  // corner radius, softness, mode (0 shape, 1 text)
    };
    void Flush(const GlProgram& pProgram, GLuint pAtlas, size_t pFrom);
    void Quad(const Vertex& p0, const Vertex& p1, const Vertex& p2, const Vertex& p3, bool pSolid);
    // An upright rectangle's corner vertex at local point pLocal (pixels from its centre).
    static Vertex Corner(const glm::vec2& pCentre, const glm::vec2& pLocal, const glm::vec4& pColor,
                         const glm::vec2& pHalf, float pRadius, float pSoftness);

    // A rectangle that paints every pixel of its bounds in its own colour, as a clear would.
    struct Cover {
        size_t Vertex, End;  // its first vertex, one past its last
        glm::vec2 Min, Max;
        glm::vec4 Color;
    };
    // Vertices from First on, up to the next run, drawn as solid colour (else as shapes and texts).
    struct Run {
        size_t First;
        bool Solid;
    };
    std::vector<Vertex> mVertices;
    std::vector<Cover> mCovers;
    std::vector<Run> mRuns;
    GLuint mVao = 0, mVbo = 0;
    GlProgram mScreen, mWorld, mSolid;
};

}  // namespace render
