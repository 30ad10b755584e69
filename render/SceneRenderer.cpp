/*
 * Sets up the GL objects for the scene's shapes and ground shadows once, then turns a DrawList
 * into one finished picture per frame. Init builds two shader programs and a vertex array per
 * mesh, and it has to succeed before Draw runs. Draw goes from solid shapes that fill the depth
 * buffer to blended passes that only test against it, and ends with screen-space badges. Each pass
 * relies on the blend, depth and culling state left by the one before, so the passes can't be
 * reordered freely. Per-instance data is uploaded again right before each draw.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/Badge.h"
#include "render/Meshes.h"

namespace render {
namespace {

// Lighting runs per vertex: a software rasteriser pays for every fragment instruction, and the
// shapes are flat-sided enough that per-pixel lighting would show little more.
const char* LIT_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aOcclusion;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float iUnlit;
uniform mat4 uViewProj;
uniform vec3 uLightDir; uniform vec3 uLightColor; uniform float uIntensity; uniform float uAmbient;
uniform vec3 uEye; uniform vec3 uSky; uniform vec3 uGround; uniform vec3 uFog; uniform vec2 uFogRange;
out vec4 vColor;
void main() {
    vec4 world = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
    // The cofactor matrix is the inverse transpose up to a scale that normalize removes.
    vec3 c0 = iM0.xyz, c1 = iM1.xyz, c2 = iM2.xyz;
    vec3 n = normalize(mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal);
    vec3 toLight = -uLightDir;
    float ndl = dot(n, toLight);
    // A strong sky term keeps shaded sides readable and bright, as casual games like them.
    vec3 hemi = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uEye - world.xyz);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
    float shine = pow(max(dot(reflect(-toLight, n), v), 0.0), 16.0) * 0.12 * step(0.0, ndl);
    vec3 light = hemi * (0.5 + uAmbient * 0.6) + uLightColor * (uIntensity * max(ndl, 0.0) * 0.55);
    vec3 lit = iColor.rgb * light * aOcclusion + uLightColor * shine + vec3(rim) * hemi;
    vec3 c = mix(lit, iColor.rgb, iUnlit);
    float fog = clamp((length(uEye - world.xyz) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vColor = vec4(mix(c, uFog, fog * 0.6), iColor.a);
    gl_Position = uViewProj * world;
})";

// The colour arrives fully lit and fogged from the vertex stage. Its alpha only counts once Draw
// has turned blending on.
const char* LIT_FS = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";

// Lays the quad flat in the XZ plane, stretched by the radii: with radii (2, 1), corner (1, 1)
// lands 2 along x and 1 along z from the centre. The 0.02 lift keeps it just above a floor at the
// centre's height. The unstretched corner goes on as vLocal, so the fade is worked out in a unit
// circle whatever the radii.
const char* BLOB_VS = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iCentre;
layout(location = 2) in vec2 iRadii;
layout(location = 3) in float iStrength;
uniform mat4 uViewProj;
out vec2 vLocal; out float vStrength;
void main() {
    vLocal = aCorner;
    vStrength = iStrength;
    vec3 p = iCentre + vec3(aCorner.x * iRadii.x, 0.02, aCorner.y * iRadii.y);
    gl_Position = uViewProj * vec4(p, 1.0);
})";

// d is the squared distance from the centre, so full strength holds to a radius of about 0.39 and
// fades to nothing at 1. The quad's corners, where d is 2, are discarded, which turns the square
// into an ellipse.
const char* BLOB_FS = R"(
in vec2 vLocal; in float vStrength;
out vec4 oColor;
void main() {
    float d = dot(vLocal, vLocal);
    float a = vStrength * (1.0 - smoothstep(0.15, 1.0, d));
    if (a <= 0.003) discard;
    oColor = vec4(0.05, 0.05, 0.12, a);
})";

}  // namespace

// The GL context that made these objects must still be current here. Names that Init never reached
// are 0, which GL ignores on deletion.
SceneRenderer::~SceneRenderer() {
    for (Mesh& m : mMeshes) {
        glDeleteBuffers(1, &m.Vbo);
        glDeleteBuffers(1, &m.Ibo);
        glDeleteBuffers(1, &m.Instances);
        glDeleteVertexArrays(1, &m.Vao);
    }
    glDeleteBuffers(1, &mBlobVbo);
    glDeleteBuffers(1, &mBlobInstances);
    glDeleteVertexArrays(1, &mBlobVao);
}

// Call it once, with a current GL context: a second call would overwrite the names and lose the
// objects behind them. The programs are built first, so a shader failure returns before any buffer
// exists.
bool SceneRenderer::Init(std::string& pError) {
    if (!mLit.Build(LIT_VS, LIT_FS, pError) || !mBlob.Build(BLOB_VS, BLOB_FS, pError)) return false;
    for (int s = 0; s < LIST_COUNT; ++s) {
        // The mesh index s is also the index into DrawList's Opaque and Transparent lists, so the
        // three must keep the same order.
        const MeshData data = BuildMesh(s);
        Mesh& m = mMeshes[s];
        glGenVertexArrays(1, &m.Vao);
        glGenBuffers(1, &m.Vbo);
        glGenBuffers(1, &m.Ibo);
        glGenBuffers(1, &m.Instances);
        glBindVertexArray(m.Vao);
        // Each glVertexAttribPointer call records the array buffer bound at that moment, so the
        // vertex buffer has to be bound before attributes 0 to 2 are described.
        glBindBuffer(GL_ARRAY_BUFFER, m.Vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * sizeof(MeshVertex)),
                     data.Vertices.data(), GL_STATIC_DRAW);
        const auto vs = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(MeshVertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(MeshVertex, Occlusion)));
        // The vertex array itself remembers this binding, so it must be made while m.Vao is bound
        // and left in place until the array is unbound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.Ibo);
        // The 16-bit indices match GL_UNSIGNED_SHORT in DrawInstances; change both together. They
        // also limit a mesh to 65536 vertices.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Indices.size() * sizeof(std::uint16_t)),
                     data.Indices.data(), GL_STATIC_DRAW);
        m.IndexCount = static_cast<GLsizei>(data.Indices.size());
        // Attributes from here on read the instance buffer. It has no storage yet, but the vertex
        // array records the buffer's name, so DrawInstances can reallocate it every time without
        // describing the attributes again.
        glBindBuffer(GL_ARRAY_BUFFER, m.Instances);
        const auto is = static_cast<GLsizei>(sizeof(Instance));
        // A matrix is too big for one attribute, so its four columns take locations 3 to 6, each
        // 16 bytes after the last: column 2 starts 32 bytes into Model. The divisor of 1 steps
        // them once per instance instead of once per vertex.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, is,
                                  reinterpret_cast<void*>(offsetof(Instance, Model) + sizeof(glm::vec4) * c));
            glVertexAttribDivisor(3 + c, 1);
        }
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(offsetof(Instance, Color)));
        glVertexAttribDivisor(7, 1);
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(offsetof(Instance, Unlit)));
        glVertexAttribDivisor(8, 1);
        // Unbound so that the next element buffer binding can't change this mesh's array.
        glBindVertexArray(0);
    }
    // The blob quad: two triangles over -1..1, wound to face up.
    const float corners[] = {-1, -1, -1, 1, 1, 1, -1, -1, 1, 1, 1, -1};
    glGenVertexArrays(1, &mBlobVao);
    glGenBuffers(1, &mBlobVbo);
    glGenBuffers(1, &mBlobInstances);
    glBindVertexArray(mBlobVao);
    glBindBuffer(GL_ARRAY_BUFFER, mBlobVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // As with the meshes, the corner attribute keeps the buffer bound above, and attributes 1 to 3
    // take the per-shadow buffer that Draw fills.
    glBindBuffer(GL_ARRAY_BUFFER, mBlobInstances);
    const auto bs = static_cast<GLsizei>(sizeof(Blob));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, bs, reinterpret_cast<void*>(offsetof(Blob, Centre)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, bs, reinterpret_cast<void*>(offsetof(Blob, Radii)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, bs, reinterpret_cast<void*>(offsetof(Blob, Strength)));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);
    return true;
}

// Expects mLit to be in use with its uniforms set. Replacing the whole buffer lets one mesh be
// drawn several times in a frame, since GL keeps the earlier draw's data until it is done with it.
// An empty list costs no draw call.
void SceneRenderer::DrawInstances(Mesh& pMesh, const std::vector<Instance>& pList) {
    if (pList.empty()) return;
    glBindVertexArray(pMesh.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, pMesh.Instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pList.size() * sizeof(Instance)), pList.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, pMesh.IndexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(pList.size()));
    ++mDrawCalls;
}

void SceneRenderer::Draw(const DrawList& pList, const glm::ivec2& pViewport, TextAtlas& pAtlas, QuadBatch& pQuads) {
    mDrawCalls = 0;
    glViewport(0, 0, pViewport.x, pViewport.y);
    glClearColor(pList.Background.r, pList.Background.g, pList.Background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The view space is left-handed (see ViewMath.h), so outward faces reach the screen clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    // Computed once and shared by all world passes, so their depths can be compared with each
    // other.
    const glm::mat4 vp = pList.Camera.ViewProjection();
    mLit.Use();
    mLit.Set("uViewProj", vp);
    // The shader takes this as a unit vector, so the direction must not be zero: normalizing that
    // would give no usable number.
    mLit.Set("uLightDir", glm::normalize(pList.Light.Direction));
    mLit.Set("uLightColor", pList.Light.Color);
    mLit.Set("uIntensity", pList.Light.Intensity);
    mLit.Set("uAmbient", pList.Light.Ambient);
    mLit.Set("uEye", pList.Camera.Eye);
    // Three parts white to one part background: a background of (0.4, 0.6, 0.8) gives a sky light
    // of (0.85, 0.9, 0.95).
    const glm::vec3 sky = glm::mix(glm::vec3(1.0f), pList.Background, 0.25f);
    mLit.Set("uSky", sky);
    mLit.Set("uGround", glm::vec3(0.72f, 0.68f, 0.64f));
    mLit.Set("uFog", pList.Background);
    // Fog begins 35 units from the eye and peaks at 120. The shader caps it at 60 percent, so at
    // 77.5 units a shape is mixed with 30 percent background.
    mLit.Set("uFogRange", glm::vec2(35.0f, 120.0f));
    for (int s = 0; s < LIST_COUNT; ++s) DrawInstances(mMeshes[s], pList.Opaque[s]);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by solid ones but leave no depth of their own, so they
    // can't cut holes in each other.
    glDepthMask(GL_FALSE);
    if (!pList.Blobs.empty()) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // A negative offset pulls the shadows towards the eye in depth only, so they don't flicker
        // against the ground they lie on.
        glPolygonOffset(-1.0f, -2.0f);
        mBlob.Use();
        mBlob.Set("uViewProj", vp);
        glBindVertexArray(mBlobVao);
        glBindBuffer(GL_ARRAY_BUFFER, mBlobInstances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pList.Blobs.size() * sizeof(Blob)), pList.Blobs.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(pList.Blobs.size()));
        ++mDrawCalls;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    // The shadows switched programs. The uniforms set earlier stay with mLit and need no second
    // upload.
    mLit.Use();
    for (int s = 0; s < LIST_COUNT; ++s) DrawInstances(mMeshes[s], pList.Transparent[s]);

    // Bars over units read above whatever stands in front of them.
    if (!pList.Overlay.empty()) {
        // Without a depth test, later entries cover earlier ones, so the order of the Overlay list
        // decides what is on top.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        DrawInstances(mMeshes[MeshIndex(eng::Primitive::Box, false)], pList.Overlay);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

    if (!pList.Texts.empty()) {
        glDisable(GL_CULL_FACE);
        const glm::vec3 right = pList.Camera.Right, up = pList.Camera.Up;
        for (const WorldText& t : pList.Texts) {
            // Texts are rendered at one pixel size and scaled by the quad, so a changing world
            // height needs no new atlas entry. The width follows the entry's shape: 192 by 96
            // pixels at height 0.5 becomes 1.0 wide.
            const int px = 96;
            const TextAtlas::Entry& e = pAtlas.Get(t.Text, px, true, 0, TextAlign::Centre);
            if (!e.Valid) continue;
            const float h = t.Height;
            const float w = h * static_cast<float>(e.Size.x) / static_cast<float>(e.Size.y);
            // Four dark copies around it give the outline that keeps numbers readable on any colour.
            for (const glm::vec2 o : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
                pQuads.WorldText(t.Position + (right * o.x + up * o.y) * (h * 0.045f), right * (w * 0.5f),
                                 up * (h * 0.5f), e.Uv0, e.Uv1, glm::vec4(0.1f, 0.1f, 0.15f, t.Color.a * 0.8f));
            // Forward points into the picture, so subtracting it brings the coloured face slightly
            // in front of its outline.
            pQuads.WorldText(t.Position - pList.Camera.Forward * 0.01f, right * (w * 0.5f), up * (h * 0.5f), e.Uv0,
                             e.Uv1, t.Color);
        }
        // Flushed after the loop, so all world texts share one draw call.
        pQuads.FlushWorld(vp, pAtlas.Texture());
        ++mDrawCalls;
    }
    // glClear obeys the depth mask, so leaving it off would keep the next frame from clearing its
    // depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    DrawBadges(pList, pViewport, pAtlas, pQuads);
}

// Runs last, with depth test and culling already off. The placed list points into pList.Badges,
// which must stay unchanged until the loop ends. Badges that PlaceBadge gives no place for are
// skipped.
void SceneRenderer::DrawBadges(const DrawList& pList, const glm::ivec2& pViewport, TextAtlas& pAtlas, QuadBatch& pQuads) {
    if (pList.Badges.empty()) return;
    const glm::vec2 viewport(pViewport);
    std::vector<std::pair<BadgePlace, const WorldText*>> placed;
    placed.reserve(pList.Badges.size());
    for (const WorldText& t : pList.Badges)
        if (const auto b = PlaceBadge(pList.Camera, t, viewport)) placed.emplace_back(*b, &t);
    // Far ones first, so that where two meet the nearer one is whole.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first.Distance > b.first.Distance; });
    for (const auto& [b, t] : placed) {
        const float d = b.Diameter;
        // A corner radius of half the side makes each square a disc. This one is the shadow, a
        // little larger and shifted down.
        pQuads.Rect(b.Centre + glm::vec2(0.0f, d * 0.06f), glm::vec2(d * 1.04f), glm::vec4(0, 0, 0, 0.35f * t->Color.a),
                    d * 0.52f, 3.0f);
        // The white disc shows as a ring around the smaller fill: at a diameter of 50 the fill is
        // 41 across, leaving 4.5 pixels of white on each side.
        pQuads.Rect(b.Centre, glm::vec2(d), glm::vec4(1.0f, 1.0f, 1.0f, t->Color.a), d * 0.5f);
        pQuads.Rect(b.Centre, glm::vec2(d * 0.82f), glm::vec4(glm::vec3(t->Fill), t->Color.a), d * 0.41f);
        // Sized to the disc: two digits stay inside its ring.
        int px = std::max(8, static_cast<int>(std::lround(d * 0.62f)));
        const TextAtlas::Entry* e = &pAtlas.Get(t->Text, px, true, 0, TextAlign::Centre);
        if (e->Valid && static_cast<float>(e->Size.x) > d * 0.66f) {
            // Shrinks text wider than 66 percent of the disc. At a diameter of 50 the first size
            // is 31 and the limit 33, so a text 44 wide is fetched again at 23. The size never
            // goes below 8.
            px = std::max(8, static_cast<int>(static_cast<float>(px) * d * 0.66f / static_cast<float>(e->Size.x)));
            e = &pAtlas.Get(t->Text, px, true, 0, TextAlign::Centre);
        }
        // The discs are already queued, so a badge without usable text still shows, just blank.
        if (!e->Valid) continue;
        const glm::vec2 size(e->Size);
        // Rounded to whole pixels so that the glyphs stay sharp.
        pQuads.Text(glm::round(b.Centre - size * 0.5f), size, e->Uv0, e->Uv1, t->Color);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    pQuads.FlushScreen(viewport, pAtlas.Texture());
    ++mDrawCalls;
}

}  // namespace render
