#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Color.h"
#include "engine/graphics/Primitive.h"
#include "render/Meshes.h"
#include "render/ViewMath.h"

namespace render {

constexpr int PRIMITIVE_COUNT = 7;
constexpr int LIST_COUNT = MESH_COUNT;  // one per mesh (see MeshIndex)

// One drawn copy of a unit shape, laid out as the instance buffer expects it.
struct Instance {
    glm::mat4 Model{1.0f};
    glm::vec4 Color{1.0f};
    float Unlit = 0.0f;
};

// A soft dark disc on the surface under a shape, standing in for its shadow.
struct Blob {
    glm::vec3 Centre;
    glm::vec2 Radii;  // along world X and Z
    float Strength;
};

// Text in the world, drawn facing the camera.
struct WorldText {
    std::string Text;
    glm::vec3 Position;
    float Height;  // world units, the object's scale applied
    glm::vec4 Color;
    glm::vec4 Fill{0.0f};  // a badge's disc
    float Scale = 1.0f;    // the object's scale in Height: a badge grows and shrinks with it
};

struct LightInfo {
    glm::vec3 Direction{0.3f, -1.0f, 0.4f};  // the way the light travels
    glm::vec3 Color{1.0f, 0.97f, 0.9f};
    float Intensity = 1.0f;
    float Ambient = 0.35f;
};

// Everything the renderer draws in a frame, gathered from the scene in one pass.
struct DrawList {
    View Camera;
    bool HasCamera = false;
    glm::vec3 Background{0.47f, 0.7f, 0.9f};
    LightInfo Light;
    // By mesh index (MeshIndex): a shape drawn far and small may sit in its coarse mesh's list.
    std::array<std::vector<Instance>, LIST_COUNT> Opaque;
    std::array<std::vector<Instance>, LIST_COUNT> Transparent;
    std::vector<Blob> Blobs;
    // Unit boxes drawn last, over everything and see-through where their alpha says: health bars.
    std::vector<Instance> Overlay;
    std::vector<WorldText> Texts;
    // Texts drawn as badges over everything (see TextMesh::mBadge).
    std::vector<WorldText> Badges;
    int Culled = 0;
    int Hidden = 0;  // shapes left out for lying wholly under opaque ground, out of sight

    size_t InstanceCount() const;
    // The opaque copies of a shape, near and far ones together.
    std::vector<Instance> OpaqueOf(eng::Primitive pShape) const;
    void Clear();
};

struct CollectOptions {
    float Aspect = 9.0f / 16.0f;
    glm::vec2 Shake{0.0f};
    double GameTime = 0.0;
    bool Cull = true;
    // Far shapes smaller than this many pixels across (at ViewportHeight) take the coarse meshes; 0: never.
    float CoarseBelowPixels = 0.0f;
    float ViewportHeight = 960.0f;
};

// Walks the live scene: the main camera, the first light, every active MeshRenderer, TextMesh,
// ParticleBurst and HealthBar (whose hit flash whitens the shapes of its object and below).
void CollectScene(DrawList& pOut, const CollectOptions& pOptions);

// The world matrix of a unit shape placed by a MeshRenderer's offset, Euler offset and size.
glm::mat4 ShapeMatrix(const glm::mat4& pObjectWorld, const glm::vec3& pOffset, const glm::vec3& pEulerOffset,
                      const glm::vec3& pSize);

// Where particle pIndex of a burst is pAge seconds after it started, and its size there
// (0 once its life is over). Deterministic, so a burst needs no state of its own.
struct ParticleState {
    glm::vec3 Position;
    float Size;
    glm::vec3 Spin;
};
ParticleState ParticleAt(std::uint64_t pSeed, int pIndex, float pAge, float pSpeed, float pSize, float pLifetime,
                         float pGravity);

}  // namespace render
