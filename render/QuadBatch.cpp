#include "render/QuadBatch.h"

#include <cmath>
#include <cstddef>

namespace render {
namespace {

const char* SCREEN_VS = R"(#version 330 core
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

const char* WORLD_VS = R"(#version 330 core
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

const char* FS = R"(#version 330 core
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

}  // namespace

QuadBatch::~QuadBatch() {
    if (mVbo) glDeleteBuffers(1, &mVbo);
    if (mVao) glDeleteVertexArrays(1, &mVao);
}

bool QuadBatch::Init(std::string& pError) {
    if (!mScreen.Build(SCREEN_VS, FS, pError) || !mWorld.Build(WORLD_VS, FS, pError)) return false;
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

void QuadBatch::Rect(const glm::vec2& pCentre, const glm::vec2& pSize, const glm::vec4& pColor, float pRadius,
                     float pSoftness, float pAngle) {
    if (pColor.a <= 0.0f || pSize.x <= 0.0f || pSize.y <= 0.0f) return;
    const float soft = std::max(pSoftness, 0.75f);
    const glm::vec2 half = pSize * 0.5f;
    const glm::vec2 grow = half + glm::vec2(soft);  // room for the soft edge outside the shape
    const float radius = std::min(pRadius, std::min(half.x, half.y));
    // Square, upright, fully opaque and with an edge no softer than a pixel: every pixel centre
    // inside gets alpha 1 (see the fragment shader).
    if (pColor.a >= 1.0f && radius <= 0.0f && pAngle == 0.0f && soft <= 1.0f)
        mCovers.push_back({mVertices.size(), pCentre - half, pCentre + half, pColor});
    const float c = std::cos(pAngle), s = std::sin(pAngle);
    const glm::vec2 corners[4] = {{-grow.x, -grow.y}, {grow.x, -grow.y}, {grow.x, grow.y}, {-grow.x, grow.y}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 l = corners[i];
        const glm::vec2 p = pCentre + glm::vec2(l.x * c - l.y * s, l.x * s + l.y * c);
        v[i] = {{p, 0.0f}, {0, 0}, pColor, {l, half}, {radius, soft, 0.0f}};
    }
    mVertices.insert(mVertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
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
    mVertices.insert(mVertices.end(), {v0, v1, v2, v0, v2, v3});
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
    mVertices.insert(mVertices.end(), {v0, v1, v2, v0, v2, v3});
}

void QuadBatch::Flush(const GlProgram& pProgram, GLuint pAtlas, size_t pFrom) {
    mCovers.clear();
    if (pFrom >= mVertices.size()) {
        mVertices.clear();
        return;
    }
    pProgram.Set("uAtlas", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pAtlas);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    const size_t count = mVertices.size() - pFrom;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), mVertices.data() + pFrom,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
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
        from = c->Vertex + 6;
        break;
    }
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
