#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Primitive.h"

namespace render {

struct MeshVertex {
    glm::vec3 Position;
    glm::vec3 Normal;
    // 1 on open surfaces, lower toward the bottom of a shape: a cheap contact darkening.
    float Occlusion;
};

// Triangles wound counter-clockwise around their outward normal.
struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint16_t> Indices;
};

// The low-poly unit shapes. Sizes follow the graphics model: box 1 x 1 x 1, sphere of diameter 1,
// capsule and cylinder 1 wide and 2 high, cone 1 wide and 1 high (apex up), plane 10 x 10 on XZ,
// wedge a 1 x 1 x 1 ramp rising toward -Z. Every shape is centred on the origin.
// Kept coarse on purpose: crowds of thousands are bound by triangle setup on a software rasteriser.
MeshData BuildPrimitiveMesh(eng::Primitive pShape);

// Meshes by index: one per primitive, then coarser capsule and sphere for shapes that are only a
// few pixels across on screen (the far soldiers of a crowd).
constexpr int MESH_COUNT = 9;
int MeshIndex(eng::Primitive pShape, bool pFar);
MeshData BuildMesh(int pMeshIndex);

// The shape's bounds in its own unit space (for shadows and culling).
struct MeshBounds {
    glm::vec3 Min;
    glm::vec3 Max;
};
MeshBounds PrimitiveBounds(eng::Primitive pShape);

}  // namespace render
