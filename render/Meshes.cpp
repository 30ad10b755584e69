/*
 * Generates the triangle meshes of the primitive shapes, centred on the origin, with normals and a
 * darkening factor per vertex. A Build function for each shape feeds corners or ring profiles to
 * Builder, which appends vertices and indices to a MeshData. The darkening comes last, because it
 * needs the finished positions and the shape's bounds. MeshIndex picks a mesh number and BuildMesh
 * turns that number into geometry, so the two must agree on the numbering.
 */
#include "render/Meshes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace render {
namespace {

// Shared by Lathe and Disc, so that the rim of a cap meets the side it closes corner for corner.
constexpr int ROUND_SEGMENTS = 6;

float BottomOcclusion(float pY, float pBottom, float pHeight) {
    // Darken the lowest fifth of a shape a little, as if the ground blocked the sky there.
    const float t = pHeight > 0.0f ? (pY - pBottom) / pHeight : 1.0f;
    // For a box from -0.5 to 0.5, y = -0.5 gives 0.72, y = -0.4 gives 0.86, and y = -0.3 or higher
    // gives 1. A shape of no height gets 1 throughout.
    return 0.72f + 0.28f * glm::clamp(t * 5.0f, 0.0f, 1.0f);
}

// Appends to a MeshData it does not own, which must outlive it. Indices are 16 bits wide, so one
// mesh can address at most 65536 vertices.
class Builder {
public:
    explicit Builder(MeshData& pOut) : mOut(pOut) {}

    std::uint16_t Vertex(glm::vec3 pPos, glm::vec3 pNormal) {
        // The normal may come in at any length but zero. The 1.0 is full brightness, kept unless a
        // later pass darkens the vertex.
        mOut.Vertices.push_back({pPos, glm::normalize(pNormal), 1.0f});
        return static_cast<std::uint16_t>(mOut.Vertices.size() - 1);
    }
    void Tri(std::uint16_t a, std::uint16_t b, std::uint16_t c) { mOut.Indices.insert(mOut.Indices.end(), {a, b, c}); }
    // A quad given counter-clockwise around its outward normal.
    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A flat face with its own vertices, corners counter-clockwise seen from outside.
    void Face(std::initializer_list<glm::vec3> pCorners) {
        std::vector<glm::vec3> p(pCorners);
        // The first three corners alone set the normal, so they must not lie on one line and the
        // rest must share their plane.
        const glm::vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
        const std::uint16_t first = Vertex(p[0], n);
        for (size_t i = 1; i < p.size(); ++i) Vertex(p[i], n);
        // Fans out from the first corner: four corners give (0, 1, 2) and (0, 2, 3), three give a
        // single triangle.
        for (size_t i = 1; i + 1 < p.size(); ++i)
            Tri(first, static_cast<std::uint16_t>(first + i), static_cast<std::uint16_t>(first + i + 1));
    }
    // A lathe of rings (radius, y, normal angle in the radial/Y plane) swept around Y. A ring of no
    // radius is a pole: one vertex and a fan, not a strip of slivers.
    void Lathe(const std::vector<glm::vec3>& pProfile) {
        const int n = ROUND_SEGMENTS;
        std::vector<std::uint16_t> starts;
        for (const glm::vec3& ring : pProfile) {
            const float r = ring.x, y = ring.y;
            const glm::vec2 nrm(std::cos(ring.z), std::sin(ring.z));  // radial, vertical
            // Recorded for each ring because a pole adds one vertex and other rings add n, so a
            // start can't be computed from the ring's number.
            starts.push_back(static_cast<std::uint16_t>(mOut.Vertices.size()));
            if (r < 1e-3f) {
                Vertex(glm::vec3(0, y, 0), glm::vec3(0, nrm.y >= 0.0f ? 1.0f : -1.0f, 0));
                continue;
            }
            for (int i = 0; i < n; ++i) {
                const float a = glm::two_pi<float>() * i / n;
                const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
                Vertex(dir * r + glm::vec3(0, y, 0), dir * nrm.x + glm::vec3(0, nrm.y, 0));
            }
        }
        for (size_t k = 0; k + 1 < pProfile.size(); ++k) {
            // The threshold must match the one used when adding vertices, or the indices would run
            // past a pole's single vertex.
            const bool loPole = pProfile[k].x < 1e-3f, hiPole = pProfile[k + 1].x < 1e-3f;
            const std::uint16_t lo = starts[k], hi = starts[k + 1];
            for (int i = 0; i < n; ++i) {
                // Wraps the last side round to the first vertex, so the ring closes without
                // duplicates.
                const int j = (i + 1) % n;
                const auto li = static_cast<std::uint16_t>(lo + i), lj = static_cast<std::uint16_t>(lo + j);
                const auto hi_ = static_cast<std::uint16_t>(hi + i), hj = static_cast<std::uint16_t>(hi + j);
                // Rings go upward and angles turn from +Z toward +X: this order faces outward.
                if (loPole && hiPole) break;
                if (loPole)
                    Tri(lo, hj, hi_);
                else if (hiPole)
                    Tri(li, lj, hi);
                else
                    Quad(li, lj, hj, hi_);
            }
        }
    }
    // A flat disc at height pY facing up or down.
    void Disc(float pRadius, float pY, bool pUp) {
        // A disc has its own vertices with a vertical normal, which keeps the edge to the side
        // sharp.
        const glm::vec3 n(0, pUp ? 1.0f : -1.0f, 0);
        const std::uint16_t centre = Vertex({0, pY, 0}, n);
        const int s = ROUND_SEGMENTS;
        for (int i = 0; i < s; ++i) {
            const float a = glm::two_pi<float>() * i / s;
            Vertex({std::sin(a) * pRadius, pY, std::cos(a) * pRadius}, n);
        }
        for (int i = 0; i < s; ++i) {
            const auto a = static_cast<std::uint16_t>(centre + 1 + i);
            const auto b = static_cast<std::uint16_t>(centre + 1 + (i + 1) % s);
            // Seen from above, growing angles run counter-clockwise, so (centre, a, b) faces up
            // and the swapped order faces down.
            if (pUp)
                Tri(centre, a, b);
            else
                Tri(centre, b, a);
        }
    }

private:
    MeshData& mOut;
};

// Each side has four vertices of its own, 24 in all, since a shared corner could hold only one
// normal.
void BuildBox(Builder& b) {
    const float h = 0.5f;
    b.Face({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}});      // +Z
    b.Face({{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}});  // -Z
    b.Face({{h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}});      // +X
    b.Face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}});  // -X
    b.Face({{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}});      // +Y
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});  // -Y
}

// Profile rings of a rounded end: angle from the equator toward a pole.
void AddCap(std::vector<glm::vec3>& pProfile, float pRadius, float pCentreY, bool pTop, int pRings) {
    // The bottom cap runs from pole to equator and the top one from equator to pole, so y rises as
    // Lathe's winding needs. With 2 rings the bottom angles are -90, -45 and 0 degrees.
    for (int k = 0; k <= pRings; ++k) {
        const float t = static_cast<float>(k) / pRings;
        const float phi = (pTop ? t : (1.0f - t)) * glm::half_pi<float>() * (pTop ? 1.0f : -1.0f);
        const bool pole = pTop ? k == pRings : k == 0;
        const float r = pole ? 0.0f : pRadius * std::cos(phi);
        pProfile.push_back({r, pCentreY + pRadius * std::sin(phi), phi});
    }
}

void BuildSphere(Builder& b, int rings = 3) {
    std::vector<glm::vec3> profile;
    for (int k = 0; k <= 2 * rings; ++k) {
        // With 3 rings this steps by 30 degrees from -90 to 90: two poles and five full rings, 32
        // vertices.
        const float phi = -glm::half_pi<float>() + glm::pi<float>() * k / (2 * rings);
        const bool pole = k == 0 || k == 2 * rings;
        profile.push_back({pole ? 0.0f : 0.5f * std::cos(phi), 0.5f * std::sin(phi), phi});
    }
    b.Lathe(profile);
}

void BuildCapsule(Builder& b, int pCapRings = 2) {
    std::vector<glm::vec3> profile;
    // The lower cap ends at y = -0.5 and the upper begins at y = 0.5 with the same radius, so the
    // strip Lathe puts between them is the straight wall.
    AddCap(profile, 0.5f, -0.5f, false, pCapRings);
    AddCap(profile, 0.5f, 0.5f, true, pCapRings);
    b.Lathe(profile);
}

void BuildCylinder(Builder& b) {
    b.Lathe({{0.5f, -1.0f, 0.0f}, {0.5f, 1.0f, 0.0f}});
    b.Disc(0.5f, 1.0f, true);
    b.Disc(0.5f, -1.0f, false);
}

void BuildCone(Builder& b) {
    // About 26.6 degrees, a normal of roughly (0.89, 0.45), at right angles to the side's
    // direction (-0.5, 1). The tip is a pole, so Lathe points its normal straight up instead.
    const float slope = std::atan2(0.5f, 1.0f);  // normal tilt of a 1-high, 0.5-radius side
    b.Lathe({{0.5f, -0.5f, slope}, {0.0f, 0.5f, slope}});
    b.Disc(0.5f, -0.5f, false);
}

// Both sides, so a plane shows from below too with culling on.
void BuildPlane(Builder& b) {
    const float h = 5.0f;
    b.Face({{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}});
    b.Face({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
}

void BuildWedge(Builder& b) {
    const float h = 0.5f;
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});  // bottom
    b.Face({{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}});  // back (-Z), full height
    b.Face({{-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h}});    // slope
    b.Face({{h, -h, h}, {h, -h, -h}, {h, h, -h}});                 // +X side
    b.Face({{-h, -h, -h}, {-h, -h, h}, {-h, h, -h}});              // -X side
}

}  // namespace

// Must be kept in step with the builders' sizes by hand, as the darkening is measured from these
// bounds.
MeshBounds PrimitiveBounds(eng::Primitive pShape) {
    switch (pShape) {
        case eng::Primitive::Capsule:
        case eng::Primitive::Cylinder: return {{-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};
        case eng::Primitive::Plane: return {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}};
        default: return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    }
}

// Numbers 7 and 8 are the coarser capsule and sphere; other shapes use the same mesh far and near.
// This needs the enum's values to stay below 7.
int MeshIndex(eng::Primitive pShape, bool pFar) {
    if (pFar && pShape == eng::Primitive::Capsule) return 7;
    if (pFar && pShape == eng::Primitive::Sphere) return 8;
    return static_cast<int>(pShape);
}

MeshData BuildMesh(int pMeshIndex) {
    if (pMeshIndex < 7) return BuildPrimitiveMesh(static_cast<eng::Primitive>(pMeshIndex));
    const eng::Primitive shape = pMeshIndex == 7 ? eng::Primitive::Capsule : eng::Primitive::Sphere;
    MeshData out;
    Builder b(out);
    // One ring per cap gives 14 vertices instead of 26, and the sphere has 20 instead of 32.
    if (shape == eng::Primitive::Capsule)
        BuildCapsule(b, 1);
    else
        BuildSphere(b, 2);
    const MeshBounds bounds = PrimitiveBounds(shape);
    for (MeshVertex& v : out.Vertices)
        v.Occlusion = BottomOcclusion(v.Position.y, bounds.Min.y, bounds.Max.y - bounds.Min.y);
    return out;
}

MeshData BuildPrimitiveMesh(eng::Primitive pShape) {
    MeshData out;
    Builder b(out);
    switch (pShape) {
        case eng::Primitive::Box: BuildBox(b); break;
        case eng::Primitive::Sphere: BuildSphere(b); break;
        case eng::Primitive::Capsule: BuildCapsule(b); break;
        case eng::Primitive::Cylinder: BuildCylinder(b); break;
        case eng::Primitive::Cone: BuildCone(b); break;
        case eng::Primitive::Plane: BuildPlane(b); break;
        case eng::Primitive::Wedge: BuildWedge(b); break;
    }
    const MeshBounds bounds = PrimitiveBounds(pShape);
    const float height = bounds.Max.y - bounds.Min.y;
    // A plane keeps the 1.0 that Vertex gave it.
    if (pShape != eng::Primitive::Plane)
        for (MeshVertex& v : out.Vertices) v.Occlusion = BottomOcclusion(v.Position.y, bounds.Min.y, height);
    return out;
}

}  // namespace render
