#include "render/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace render {
namespace {

const char* SCREEN_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec3 aExtra;
uniform vec2 uScreen;
out vec2 vUv; out vec4 vColor; out vec4 vShape; out vec3 vExtra;
void main() {
    vec2 ndc = vec2(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
    vUv = aUv; vColor = aColor; vShape = aShape; vExtra = aExtra;
})";

const char* WORLD_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec3 aExtra;
uniform mat4 uViewProj;
out vec2 vUv; out vec4 vColor; out vec4 vShape; out vec3 vExtra;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv; vColor = aColor; vShape = aShape; vExtra = aExtra;
})";

const char* FS = R"(
in vec2 vUv; in vec4 vColor; in vec4 vShape; in vec3 vExtra;
uniform sampler2D uAtlas;
out vec4 oColor;
void main() {
    if (vExtra.z > 0.5) {
        float a = texture(uAtlas, vUv).r;
        oColor = vec4(vColor.rgb, vColor.a * a);
    } else {
        float r = vExtra.x;
        vec2 q = abs(vShape.xy) - (vShape.zw - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float soft = max(vExtra.y, 0.75);
        float a = clamp(0.5 - d / soft, 0.0, 1.0);
        oColor = vec4(vColor.rgb, vColor.a * a);
    }
    if (oColor.a <= 0.002) discard;
})";

// The inside of a large opaque rectangle, where the shape's alpha is 1 anyway: a software
// rasteriser fills it several times faster without the edge's distance sums and blending.
const char* SOLID_FS = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";

// Rectangles whose inside is at least this large (square pixels) draw it as solid colour; for
// smaller ones the extra draw calls cost more than they save.
constexpr float MIN_SOLID_AREA = 40000.0f;

}  // namespace

QuadBatch::~QuadBatch() {
    if (mVbo) glDeleteBuffers(1, &mVbo);
    if (mVao) glDeleteVertexArrays(1, &mVao);
}

bool QuadBatch::Init(std::string& pError) {
    if (!mScreen.Build(SCREEN_VS, FS, pError) || !mWorld.Build(WORLD_VS, FS, pError) ||
        !mSolid.Build(SCREEN_VS, SOLID_FS, pError))
        return false;
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mVbo);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Extra)));
    glBindVertexArray(0);
    return true;
}

QuadBatch::Vertex QuadBatch::Corner(const glm::vec2& pCentre, const glm::vec2& pLocal, const glm::vec4& pColor,
                                    const glm::vec2& pHalf, float pRadius, float pSoftness) {
    return {{pCentre + pLocal, 0.0f}, {0, 0}, pColor, {pLocal, pHalf}, {pRadius, pSoftness, 0.0f}};
}

void QuadBatch::Quad(const Vertex& p0, const Vertex& p1, const Vertex& p2, const Vertex& p3, bool pSolid) {
    if (mRuns.empty() || mRuns.back().Solid != pSolid) mRuns.push_back({mVertices.size(), pSolid});
    mVertices.insert(mVertices.end(), {p0, p1, p2, p0, p2, p3});
}

void QuadBatch::Rect(const glm::vec2& pCentre, const glm::vec2& pSize, const glm::vec4& pColor, float pRadius,
                     float pSoftness, float pAngle) {
    if (pColor.a <= 0.0f || pSize.x <= 0.0f || pSize.y <= 0.0f) return;
    const float soft = std::max(pSoftness, 0.75f);
    const glm::vec2 half = pSize * 0.5f;
    const glm::vec2 grow = half + glm::vec2(soft);  // room for the soft edge outside the shape
    const float radius = std::min(pRadius, std::min(half.x, half.y));
    const size_t first = mVertices.size();
    // Square, upright, fully opaque and with an edge no softer than a pixel: every pixel centre
    // inside gets alpha 1 (see the fragment shader).
    const bool cover = pColor.a >= 1.0f && radius <= 0.0f && pAngle == 0.0f && soft <= 1.0f;
    // Where an upright opaque shape's alpha is surely 1: a soft edge's width and the corner's
    // radius in from its sides.
    const glm::vec2 inner = half - glm::vec2(radius + soft);
    if (pColor.a >= 1.0f && pAngle == 0.0f && inner.x > 0.0f && inner.y > 0.0f &&
        4.0f * inner.x * inner.y >= MIN_SOLID_AREA) {
        // The inside in solid colour and the band round it as the shape, meeting on straight
        // pixel lines so that every pixel is drawn exactly once.
        const auto at = [&](float pX, float pY) { return Corner(pCentre, {pX, pY}, pColor, half, radius, soft); };
        const float gx = grow.x, gy = grow.y, ix = inner.x, iy = inner.y;
        Quad(at(-ix, -iy), at(ix, -iy), at(ix, iy), at(-ix, iy), true);
        Quad(at(-gx, -gy), at(gx, -gy), at(gx, -iy), at(-gx, -iy), false);  // above
        Quad(at(-gx, iy), at(gx, iy), at(gx, gy), at(-gx, gy), false);      // below
        Quad(at(-gx, -iy), at(-ix, -iy), at(-ix, iy), at(-gx, iy), false);  // left
        Quad(at(ix, -iy), at(gx, -iy), at(gx, iy), at(ix, iy), false);      // right
    } else {
        const float c = std::cos(pAngle), s = std::sin(pAngle);
        const glm::vec2 corners[4] = {{-grow.x, -grow.y}, {grow.x, -grow.y}, {grow.x, grow.y}, {-grow.x, grow.y}};
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 l = corners[i];
            const glm::vec2 p = pCentre + glm::vec2(l.x * c - l.y * s, l.x * s + l.y * c);
            v[i] = {{p, 0.0f}, {0, 0}, pColor, {l, half}, {radius, soft, 0.0f}};
        }
        Quad(v[0], v[1], v[2], v[3], false);
    }
    if (cover) mCovers.push_back({first, mVertices.size(), pCentre - half, pCentre + half, pColor});
}

void QuadBatch::Text(const glm::vec2& pTopLeft, const glm::vec2& pSize, const glm::vec2& pUv0, const glm::vec2& pUv1,
                     const glm::vec4& pColor) {
    if (pColor.a <= 0.0f) return;
    const glm::vec2 a = pTopLeft, b = pTopLeft + pSize;
    const glm::vec4 none(0.0f);
    const glm::vec3 text(0, 0, 1);
    Vertex v0{{a.x, a.y, 0}, {pUv0.x, pUv0.y}, pColor, none, text};
    Vertex v1{{b.x, a.y, 0}, {pUv1.x, pUv0.y}, pColor, none, text};
    Vertex v2{{b.x, b.y, 0}, {pUv1.x, pUv1.y}, pColor, none, text};
    Vertex v3{{a.x, b.y, 0}, {pUv0.x, pUv1.y}, pColor, none, text};
    Quad(v0, v1, v2, v3, false);
}

void QuadBatch::WorldText(const glm::vec3& pCentre, const glm::vec3& pHalfRight, const glm::vec3& pHalfUp,
                          const glm::vec2& pUv0, const glm::vec2& pUv1, const glm::vec4& pColor) {
    const glm::vec4 none(0.0f);
    const glm::vec3 text(0, 0, 1);
    // The atlas runs top to bottom, so the top of the quad takes the first row.
    Vertex v0{pCentre - pHalfRight + pHalfUp, {pUv0.x, pUv0.y}, pColor, none, text};
    Vertex v1{pCentre + pHalfRight + pHalfUp, {pUv1.x, pUv0.y}, pColor, none, text};
    Vertex v2{pCentre + pHalfRight - pHalfUp, {pUv1.x, pUv1.y}, pColor, none, text};
    Vertex v3{pCentre - pHalfRight - pHalfUp, {pUv0.x, pUv1.y}, pColor, none, text};
    Quad(v0, v1, v2, v3, false);
}

void QuadBatch::Flush(const GlProgram& pProgram, GLuint pAtlas, size_t pFrom) {
    mCovers.clear();
    std::vector<Run> runs;
    runs.swap(mRuns);
    if (pFrom >= mVertices.size()) {
        mVertices.clear();
        return;
    }
    pProgram.Set("uAtlas", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pAtlas);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                 GL_STREAM_DRAW);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    for (size_t r = 0; r < runs.size(); ++r) {
        const size_t from = std::max(runs[r].First, pFrom);
        const size_t to = r + 1 < runs.size() ? runs[r + 1].First : mVertices.size();
        if (from >= to) continue;
        // Solid runs are opaque: blending them would give the same colours, slower.
        if (runs[r].Solid) {
            mSolid.Use();
            glDisable(GL_BLEND);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(from), static_cast<GLsizei>(to - from));
        if (runs[r].Solid) {
            if (blend) glEnable(GL_BLEND);
            pProgram.Use();
        }
    }
    glBindVertexArray(0);
    mVertices.clear();
}

void QuadBatch::FlushScreen(const glm::vec2& pScreen, GLuint pAtlas) {
    // A full-screen backdrop costs the rasteriser a shaded, blended pass over every pixel, and all
    // under it another; a clear in its colour is nearly free.
    size_t from = 0;
    for (auto c = mCovers.rbegin(); c != mCovers.rend(); ++c) {
        if (c->Min.x > 0.0f || c->Min.y > 0.0f || c->Max.x < pScreen.x || c->Max.y < pScreen.y) continue;
        glClearColor(c->Color.r, c->Color.g, c->Color.b, c->Color.a);
        glClear(GL_COLOR_BUFFER_BIT);
        from = c->End;
        break;
    }
    mSolid.Use();
    mSolid.Set("uScreen", pScreen);
    mScreen.Use();
    mScreen.Set("uScreen", pScreen);
    Flush(mScreen, pAtlas, from);
}

void QuadBatch::FlushWorld(const glm::mat4& pViewProjection, GLuint pAtlas) {
    mWorld.Use();
    mWorld.Set("uViewProj", pViewProjection);
    Flush(mWorld, pAtlas, 0);
}

}  // namespace render
