/*
 * Gathers the live scene into a DrawList in one walk from the root objects down. CollectScene
 * clears the list and sets the camera before anything else, because culling, the choice of coarse
 * meshes and the health bars all read it. Walk visits parents before children, handing down the
 * pose correction, animator, shadow group and hit flash, and passes each drawable component to a
 * Collector. The Collector writes instances and texts at once but sets casters, surfaces, ground
 * and bars aside, since blobs, hiding and bar order depend on the whole scene; these are settled
 * after the walk.
 */
#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/graphics/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HeldItem.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/HealthBar.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/graphics/TextMesh.h"
#include "render/AvatarPose.h"
#include "render/GroundCover.h"
#include "render/Meshes.h"

namespace render {
namespace {

// Shapes wider than this cast no blob: the ground, walls and the board itself.
constexpr float MAX_BLOB_FOOTPRINT = 3.2f;
// Flat tops at least this wide (both ways) catch the blobs of what stands on them.
constexpr float MIN_SUPPORT = 0.8f;
// How far a full hit flash takes a shape's colour toward white.
constexpr float FLASH_WHITE = 0.85f;
// A health bar's height for its width.
constexpr float BAR_ASPECT = 0.14f;

// Mesh, particle, bar fill and text colours go through the palette here; the light's and the
// background's are copied without it.
glm::vec4 ToVec(const eng::Color& pColor) {
    const eng::Color c = eng::Palette::Shown(pColor);
    return {c.R, c.G, c.B, c.A};
}

struct Frustum {
    std::array<glm::vec4, 6> Planes;
    // Transposing makes the matrix's rows reachable as t[i]. A point is inside when -w <= x <= w,
    // so row 3 plus row 0 is the left plane and row 3 minus row 0 the right, and likewise for y
    // and z. Dividing by the normal's length turns the plane test into a distance in world units,
    // which Outside compares with a radius.
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        Planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (glm::vec4& p : Planes) p /= glm::length(glm::vec3(p));
    }
    // True only when the sphere lies wholly behind one plane. A sphere near a corner can miss the
    // view and still get false, which costs a draw but never loses a visible shape.
    bool Outside(const glm::vec3& c, float r) const {
        for (const glm::vec4& p : Planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
        return false;
    }
};

// Scrambles the bits so that neighbouring inputs, such as particles 4 and 5 of a burst, give
// unrelated results. The products overflow on purpose; unsigned arithmetic wraps.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
// Sixteen bits of the hash as a number from 0 to 1, both ends included. Shifts of 0, 16, 32 and 48
// draw four separate numbers from one hash.
float Unit(std::uint64_t h, int pShift) { return static_cast<float>((h >> pShift) & 0xFFFF) / 65535.0f; }

Instance MakeInstance(const glm::mat4& pModel, const glm::vec4& pColor, bool pUnlit) {
    Instance in;
    in.Model = pModel;
    in.Color = pColor;
    in.Unlit = pUnlit ? 1.0f : 0.0f;
    return in;
}

// Upright and unturned about Y: the shape's own X and Z stay along the world's.
bool IsLevel(const glm::mat4& pModel) {
    constexpr float EPS = 1e-5f;
    // Columns 0 and 2 are the shape's X and Z axes in the world. A half turn about Y passes too:
    // it only flips signs, and the rectangle covered stays the same.
    return std::fabs(pModel[0].y) < EPS && std::fabs(pModel[0].z) < EPS && std::fabs(pModel[2].x) < EPS &&
           std::fabs(pModel[2].y) < EPS;
}

// Takes the walk's components one at a time. SetGroup and SetFlash apply to the shapes added after
// them, so they come before Add; the Resolve methods and HideUnderGround come once, after the last
// Add.
class Collector {
public:
    // The frustum is computed once here, so pOut.Camera must already hold this frame's view.
    Collector(DrawList& pOut, const CollectOptions& pOptions)
        : mOut(pOut), mOptions(pOptions), mFrustum(pOut.Camera.ViewProjection()) {}

    // How much the shapes being added are whitened by a hit flash (0: not at all).
    void SetFlash(float pFlash) { mFlash = pFlash; }

    void Add(const eng::MeshRenderer& pMesh, const glm::mat4& pObjectWorld) {
        const glm::mat4 model = ShapeMatrix(pObjectWorld, pMesh.mOffset, pMesh.mEulerOffset, pMesh.mSize);
        const MeshBounds b = PrimitiveBounds(pMesh.mShape);
        const glm::vec3 centre = glm::vec3(model * glm::vec4((b.Min + b.Max) * 0.5f, 1.0f));
        const glm::vec3 ax = glm::vec3(model[0]) * (b.Max.x - b.Min.x) * 0.5f;
        const glm::vec3 ay = glm::vec3(model[1]) * (b.Max.y - b.Min.y) * 0.5f;
        const glm::vec3 az = glm::vec3(model[2]) * (b.Max.z - b.Min.z) * 0.5f;
        const glm::vec3 lengths(glm::length(ax), glm::length(ay), glm::length(az));
        // The sum of the half axes reaches any corner of the box, however it is turned or sheared.
        // It is generous: a cube with half axes of 1 gets 3, where its corners are about 1.73
        // away.
        const float radius = lengths.x + lengths.y + lengths.z;
        const bool opaque = pMesh.mColor.A >= 0.999f;
        const bool flat = pMesh.mShape == eng::Primitive::Plane;
        // Ground off screen counts too: the sight lines to a shape may cross it there.
        if (flat && opaque && IsLevel(model)) {
            const glm::vec2 middle(centre.x, centre.z), half(lengths.x, lengths.z);
            mGround.Add(middle - half, middle + half, centre.y);
        }
        // A shape out of view leaves before it is noted as a shape, surface or caster, so it
        // neither adds to its group's blob nor catches one.
        if (mOptions.Cull && mOut.HasCamera && mFrustum.Outside(centre, radius)) {
            ++mOut.Culled;
            return;
        }
        glm::vec4 color = ToVec(pMesh.mColor);
        // Alpha is kept, so a flash never moves a shape between the opaque and transparent lists.
        // A channel of 0.2 at full flash becomes 0.2 + 0.8 * 0.85 = 0.88.
        if (mFlash > 0.0f) color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), mFlash * FLASH_WHITE), color.a);
        auto& list = (color.a < 0.999f ? mOut.Transparent : mOut.Opaque)[MeshIndex(
            pMesh.mShape, IsFar(centre, std::max({lengths.x, lengths.y, lengths.z})))];
        list.push_back(MakeInstance(model, color, pMesh.mUnlit));
        // The half extents of the shape's box along the world axes.
        const glm::vec3 e = glm::abs(ax) + glm::abs(ay) + glm::abs(az);
        // The index is stored instead of the instance's address because the list may reallocate as
        // it grows. The list itself stays put inside the DrawList. Planes are left out, so
        // HideUnderGround never removes them.
        if (!flat) mShapes.push_back({&list, list.size() - 1, centre - e, centre + e});
        // Planes catch blobs at any size, the other shapes only when wide enough. The top is the
        // highest point of the world box, for a wedge as well, and the group is kept so that a
        // group does not catch its own blob.
        if (flat || ((pMesh.mShape == eng::Primitive::Box || pMesh.mShape == eng::Primitive::Cylinder ||
                      pMesh.mShape == eng::Primitive::Wedge) &&
                     e.x * 2 >= MIN_SUPPORT && e.z * 2 >= MIN_SUPPORT))
            mSurfaces.push_back({glm::vec2(centre.x - e.x, centre.z - e.z), glm::vec2(centre.x + e.x, centre.z + e.z),
                                 centre.y + e.y, mGroup});
        if (pMesh.mCastShadow && !pMesh.mUnlit && !flat) {
            // The first shape of a group creates an inverted box (Min 1e9, Max -1e9), which the
            // min and max below then turn into that shape's own box.
            Caster& c = mCasters[mGroup];
            c.Min = glm::min(c.Min, centre - e);
            c.Max = glm::max(c.Max, centre + e);
        }
    }

    // pHalfSize: half the shape's largest extent.
    bool IsFar(const glm::vec3& pCentre, float pHalfSize) const {
        if (mOptions.CoarseBelowPixels <= 0.0f || !mOut.HasCamera) return false;
        // Distance along the view direction, not straight to the eye, because that is what
        // perspective divides by. Shapes level with the eye or behind it count as near, which also
        // avoids dividing by zero.
        const float distance = glm::dot(pCentre - mOut.Camera.Eye, mOut.Camera.Forward);
        if (distance <= 0.0f) return false;
        // Projection's vertical scale: rows of the viewport per world unit at distance 1.
        const float perUnit = mOut.Camera.Projection[1][1] * mOptions.ViewportHeight * 0.5f;
        // With a projection scale of 2 and 960 rows, perUnit is 960; a shape of half size 0.1 at
        // distance 20 then spans 2 * 0.1 * 960 / 20 = 9.6 pixels.
        return 2.0f * pHalfSize * perUnit / distance < mOptions.CoarseBelowPixels;
    }

    // Shapes are grouped for their shadow: one soft blob per avatar (the object with an animation
    // controller) or per scene root.
    void SetGroup(const void* pGroup) { mGroup = pGroup; }

    // Each group's blob lies on the highest surface under it (ground, board, block tops) and fades
    // as the group rises above it, so a flying arrow darkens the ground only faintly.
    void ResolveBlobs() {
        for (const auto& [group, c] : mCasters) {
            const glm::vec3 size = c.Max - c.Min;
            if (size.x > MAX_BLOB_FOOTPRINT || size.z > MAX_BLOB_FOOTPRINT) continue;
            // From here on the second component of the 2D points is world Z.
            const glm::vec2 at((c.Min.x + c.Max.x) * 0.5f, (c.Min.z + c.Max.z) * 0.5f);
            float support = -1e9f;
            for (const Surface& s : mSurfaces) {
                // The 0.05 of slack lets a group sunk slightly into a surface still rest its blob
                // on it. Higher tops are above the group's foot and cannot carry its shadow.
                if (s.Group == group || s.Top > c.Min.y + 0.05f) continue;
                if (at.x < s.Min.x || at.x > s.Max.x || at.y < s.Min.y || at.y > s.Max.y) continue;
                support = std::max(support, s.Top);
            }
            if (support < -1e8f) support = c.Min.y;  // nothing below: at its own foot
            const float height = std::max(0.0f, c.Min.y - support);
            // Half strength on contact, falling evenly to nothing at a height of 2.5. At height 1
            // the strength is 0.5 * (1 - 0.4) = 0.3 and the blob has grown from 1.2 to 1.4 times
            // the half size; from about 2.4 up it is dropped as too faint.
            const float strength = 0.5f * std::max(0.0f, 1.0f - height / 2.5f);
            if (strength <= 0.02f) continue;
            const float grow = 1.2f + height * 0.2f;
            // The floor of 0.12 keeps a very thin shape's blob from shrinking to a line.
            mOut.Blobs.push_back({{at.x, support, at.y},
                                  {std::max(size.x * 0.5f, 0.12f) * grow, std::max(size.z * 0.5f, 0.12f) * grow},
                                  strength});
        }
    }

    // The burst keeps no particles: each frame recomputes them from its age, so a paused GameTime
    // freezes them. The instances are not noted as shapes, so they cast no blob and are never
    // hidden under the ground.
    void Add(const eng::ParticleBurst& pBurst, const glm::vec3& pOrigin) {
        const float age = static_cast<float>(mOptions.GameTime - pBurst.mStartTime);
        if (age < 0.0f || age > pBurst.mLifetime) return;
        const glm::vec4 color = ToVec(pBurst.mColor);
        for (int i = 0; i < pBurst.mCount; ++i) {
            // The instance id is the seed, so particle i follows the same path in each frame and
            // two bursts with different ids look different.
            const ParticleState p = ParticleAt(pBurst.GetInstanceId(), i, age, pBurst.mSpeed, pBurst.mSize,
                                               pBurst.mLifetime, pBurst.mGravity);
            if (p.Size <= 0.0f) continue;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), pOrigin + p.Position);
            m = m * glm::mat4_cast(eng::EulerToQuat(p.Spin)) * glm::scale(glm::mat4(1.0f), glm::vec3(p.Size));
            mOut.Opaque[MeshIndex(eng::Primitive::Box, false)].push_back(MakeInstance(m, color, true));
        }
    }

    // A dark frame with the fill in the bar's colour from its left, both facing the camera.
    void Add(const eng::HealthBar& pBar, const glm::vec3& pOrigin) {
        const float alpha = pBar.Opacity(mOptions.GameTime);
        if (alpha <= 0.0f) return;
        const glm::vec3 centre = pOrigin + glm::vec3(0.0f, pBar.mLift, 0.0f);
        // The full width serves as the radius, about twice what the bar spans to either side, so
        // the frame's border is covered too.
        if (mOptions.Cull && mOut.HasCamera && mFrustum.Outside(centre, pBar.mWidth)) return;
        const View& v = mOut.Camera;
        const float w = pBar.mWidth, h = pBar.mWidth * BAR_ASPECT;
        // Builds the matrix straight from the camera's axes, so a unit box becomes a thin slab
        // facing the viewer. The depth of 0.01 keeps the matrix from being singular.
        const auto quad = [&](const glm::vec3& pAt, float pW, float pH, const glm::vec4& pColor) {
            glm::mat4 m(1.0f);
            m[0] = glm::vec4(v.Right * pW, 0.0f);
            m[1] = glm::vec4(v.Up * pH, 0.0f);
            m[2] = glm::vec4(v.Forward * 0.01f, 0.0f);
            m[3] = glm::vec4(pAt, 1.0f);
            return MakeInstance(m, pColor, true);
        };
        const float edge = h * 0.3f;
        Bar bar;
        // Kept for ResolveBars, which orders the bars by it.
        bar.Distance = glm::dot(centre - v.Eye, v.Forward);
        bar.Frame = quad(centre, w + edge * 2.0f, h + edge * 2.0f, glm::vec4(0.08f, 0.08f, 0.1f, 0.85f * alpha));
        const float fill = pBar.Fill();
        bar.HasFill = fill > 0.0f;
        if (bar.HasFill) {
            const glm::vec4 c = ToVec(pBar.mColor);
            // The fill shrinks toward its left end. With width 1 and fill 0.25 it is 0.25 wide and
            // its centre moves left by 0.375, so its left edge stays at -0.5.
            bar.Fill = quad(centre - v.Right * (w * (1.0f - fill) * 0.5f), w * fill, h, glm::vec4(glm::vec3(c), alpha));
        }
        mBars.push_back(bar);
    }

    // Drops the shapes the ground hides from the camera, keeping the others in their order. Their
    // blobs and the blobs they catch stay as they were: only the drawing is saved.
    void HideUnderGround() {
        // Works in two steps: find the hidden shapes, then close the gaps in their lists in place.
        // Afterwards the indices in mShapes no longer match the lists, so this runs once per
        // Collector.
        if (mGround.Empty() || !mOptions.Cull || !mOut.HasCamera) return;
        const View& v = mOut.Camera;
        // The near plane's distance d, solved from the projection where depth over w is -1, with w
        // equal to the distance: a * d + b = -d, so d = -b / (a + 1). For near 0.1 and far 100, a
        // is about 1.002 and b about -0.2002, which gives 0.1.
        const float near = -v.Projection[3][2] / (v.Projection[2][2] + 1.0f);
        std::vector<Shape*> hidden;
        for (Shape& s : mShapes)
            if (mGround.Hides(v.Eye, v.Forward, near, s.Min, s.Max)) hidden.push_back(&s);
        if (hidden.empty()) return;
        // Per list, the hidden ones come in the order they were added.
        std::vector<Instance>* list = nullptr;
        size_t kept = 0, next = 0;
        // Completes the current list: moves what follows the last hidden instance down, then cuts
        // off the leftover tail. On the first call there is no list yet and it does nothing.
        const auto finish = [&] {
            if (!list) return;
            for (; next < list->size(); ++next) (*list)[kept++] = (*list)[next];
            list->resize(kept);
        };
        // Brings each list's hidden shapes together. The sort must be stable, because the loop
        // below relies on indices rising within a list.
        std::stable_sort(hidden.begin(), hidden.end(), [](const Shape* a, const Shape* b) { return a->List < b->List; });
        for (const Shape* s : hidden) {
            if (s->List != list) {
                finish();
                list = s->List;
                kept = next = 0;
            }
            // Moves the survivors before this hidden one down, then steps over it. With 1 and 3
            // hidden out of five, 0 stays, 2 goes to slot 1, and finish moves 4 to slot 2 and
            // resizes to 3.
            for (; next < s->Index; ++next) (*list)[kept++] = (*list)[next];
            ++next;
            ++mOut.Hidden;
        }
        finish();
    }

    // Bars are drawn without depth, so the far ones go first and the near ones over them.
    void ResolveBars() {
        std::stable_sort(mBars.begin(), mBars.end(), [](const Bar& a, const Bar& b) { return a.Distance > b.Distance; });
        for (const Bar& b : mBars) {
            // The frame goes before its own fill, which would otherwise be covered by it.
            mOut.Overlay.push_back(b.Frame);
            if (b.HasFill) mOut.Overlay.push_back(b.Fill);
        }
    }

    void Add(const eng::TextMesh& pText, const eng::Transform& pTransform, const glm::vec3& pPosition) {
        if (pText.mText.empty()) return;
        WorldText t;
        t.Text = pText.mText;
        t.Position = pPosition;
        // The absolute value keeps the height positive for an object mirrored in Y.
        t.Scale = std::fabs(pTransform.GetLossyScale().y);
        t.Height = pText.mHeight * t.Scale;
        t.Color = ToVec(pText.mColor);
        // The text is not measured here, so four times its height stands in for its radius: text
        // 0.5 high is kept while its position is within 2 units of the view.
        if (mOptions.Cull && mOut.HasCamera && mFrustum.Outside(t.Position, t.Height * 4)) return;
        if (pText.mBadge) {
            t.Fill = ToVec(pText.mBadgeColor);
            mOut.Badges.push_back(std::move(t));
        } else {
            mOut.Texts.push_back(std::move(t));
        }
    }

private:
    // The world box around a group's shadow casting shapes; it starts inverted so that any shape
    // replaces both corners.
    struct Caster {
        glm::vec3 Min{1e9f}, Max{-1e9f};
    };
    // A top that can catch blobs: its rectangle in world X and Z, its height, and the group it
    // belongs to.
    struct Surface {
        glm::vec2 Min, Max;
        float Top;
        const void* Group;
    };
    // A shape drawn, by its place in its list, with its box in the world.
    struct Shape {
        std::vector<Instance>* List;
        size_t Index;
        glm::vec3 Min, Max;
    };
    struct Bar {
        float Distance = 0.0f;
        Instance Frame, Fill;
        bool HasFill = false;
    };
    DrawList& mOut;
    // Held by reference, as is the DrawList, so both must outlive the Collector.
    const CollectOptions& mOptions;
    Frustum mFrustum;
    const void* mGroup = nullptr;
    float mFlash = 0.0f;
    std::unordered_map<const void*, Caster> mCasters;
    std::vector<Surface> mSurfaces;
    std::vector<Bar> mBars;
    std::vector<Shape> mShapes;
    GroundCover mGround;
};

}  // namespace

// Counts shape instances only: opaque, transparent and the bars' boxes. Blobs, texts and badges
// are not included.
size_t DrawList::InstanceCount() const {
    size_t n = 0;
    for (const auto& l : Opaque) n += l.size();
    for (const auto& l : Transparent) n += l.size();
    return n + Overlay.size();
}

std::vector<Instance> DrawList::OpaqueOf(eng::Primitive pShape) const {
    std::vector<Instance> out = Opaque[MeshIndex(pShape, false)];
    // A shape without a coarse mesh of its own has the same index for near and far; without this
    // check its instances would be returned twice.
    if (MeshIndex(pShape, true) != MeshIndex(pShape, false)) {
        const auto& far = Opaque[MeshIndex(pShape, true)];
        out.insert(out.end(), far.begin(), far.end());
    }
    return out;
}

// Clearing the vectors keeps their memory for the next frame. Camera, Light and Background are not
// reset, so a scene without a light keeps the values already there.
void DrawList::Clear() {
    for (auto& l : Opaque) l.clear();
    for (auto& l : Transparent) l.clear();
    Blobs.clear();
    Overlay.clear();
    Texts.clear();
    Badges.clear();
    Culled = 0;
    Hidden = 0;
    HasCamera = false;
}

glm::mat4 ShapeMatrix(const glm::mat4& pObjectWorld, const glm::vec3& pOffset, const glm::vec3& pEulerOffset,
                      const glm::vec3& pSize) {
    // Read from right to left: the unit shape is scaled, turned, moved by the offset, then placed
    // by its object. The offset is therefore in the object's units and unaffected by the shape's
    // own size.
    glm::mat4 m = glm::translate(pObjectWorld, pOffset);
    if (pEulerOffset != glm::vec3(0.0f)) m = m * glm::mat4_cast(eng::EulerToQuat(pEulerOffset));
    return glm::scale(m, pSize);
}

ParticleState ParticleAt(std::uint64_t pSeed, int pIndex, float pAge, float pSpeed, float pSize, float pLifetime,
                         float pGravity) {
    const std::uint64_t h = Mix(pSeed * 1315423911ull + static_cast<std::uint64_t>(pIndex));
    // Directions spread over the upper hemisphere, a little upward on average, like a pop.
    const float yaw = Unit(h, 0) * glm::two_pi<float>();
    // The upward part runs from 0.15 to 1, so no particle starts level or downward. The horizontal
    // part below completes it to a direction of length 1, leaving the speed to the next factor
    // alone, 55 to 100 percent of pSpeed.
    const float up = 0.15f + 0.85f * Unit(h, 16);
    const float flat = std::sqrt(std::max(0.0f, 1.0f - up * up));
    const glm::vec3 dir(std::cos(yaw) * flat, up, std::sin(yaw) * flat);
    const float speed = pSpeed * (0.55f + 0.45f * Unit(h, 32));
    ParticleState s;
    // Gravity is added as given, so it takes a negative value to pull particles down.
    s.Position = dir * speed * pAge + glm::vec3(0.0f, 0.5f * pGravity * pAge * pAge, 0.0f);
    // A lifetime of zero or less counts as already over, which avoids the division. The size falls
    // slowly at first: at half the lifetime it is still 1 - 0.25 = 75 percent.
    const float life = pLifetime > 0.0f ? pAge / pLifetime : 1.0f;
    s.Size = life >= 1.0f ? 0.0f : pSize * (1.0f - life * life);
    s.Spin = glm::vec3(Unit(h, 48) * 720.0f, yaw * 90.0f, 0.0f) * pAge;
    return s;
}

namespace {

// The recursive descent. What a branch inherits travels as arguments, so siblings cannot affect
// each other; only HaveLight is shared across the whole walk.
struct Walk {
    DrawList& Out;
    const CollectOptions& Options;
    Collector& Collect;
    bool HaveLight = false;

    void Visit(eng::GameObject& pObject, const glm::mat4& pCorrection, const eng::Animator* pAnimator,
               const void* pGroup, float pFlash) {
        // Returning here skips the children as well.
        if (!pObject.IsActiveInHierarchy()) return;
        float flash = pFlash;
        // A root has no group handed to it and becomes its own; its descendants inherit that until
        // an animator replaces it.
        const void* group = pGroup ? pGroup : &pObject;
        const eng::Transform& t = pObject.GetTransform();
        glm::mat4 correction = pCorrection;
        const eng::Animator* animator = pAnimator;
        if (auto* a = pObject.GetComponent<eng::Animator>(); a && a->IsActiveAndEnabled()) {
            animator = a;
            group = a;
            const glm::mat4& w = t.GetLocalToWorldMatrix();
            // Applies the pose in the avatar's own space while leaving the transforms untouched.
            // Multiplied onto a child's world matrix w * L, the trailing inverse cancels w and
            // gives correction * w * pose * L, so the whole body follows.
            correction = correction * w * BodyPose(PoseOf(*a)) * glm::inverse(w);
        } else if (const auto* held = pObject.GetComponent<eng::HeldItem>(); held && animator && held->IsEnabled()) {
            const glm::mat4& w = t.GetLocalToWorldMatrix();
            // The same sandwich about the item's own origin, on top of the body's correction. It
            // needs an animator from above, whose state drives the item's pose.
            correction = correction * w * WeaponPose(PoseOf(*animator)) * glm::inverse(w);
        }
        // Scenery with no animator and no correction from above skips the matrix product, which
        // would only multiply by the identity.
        const bool posed = animator != nullptr || pCorrection != glm::mat4(1.0f);
        Collect.SetGroup(group);
        // A bar's flash reaches every shape of its object, whichever component comes first.
        if (auto* bar = pObject.GetComponent<eng::HealthBar>(); bar && bar->IsActiveAndEnabled()) {
            // The stronger of the inherited and own flash wins, so a child's calm bar does not
            // cancel its parent's hit.
            flash = std::max(flash, bar->Flash(Options.GameTime));
            Collect.Add(*bar, glm::vec3(correction * glm::vec4(t.GetPosition(), 1.0f)));
        }
        // Set on each visit, as the Collector still holds the value of the object visited before.
        // The children come after the component loop, so they cannot change it midway.
        Collect.SetFlash(flash);
        for (const auto& c : pObject.Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            eng::Component* comp = c.get();
            if (auto* mesh = dynamic_cast<eng::MeshRenderer*>(comp)) {
                Collect.Add(*mesh, posed ? correction * t.GetLocalToWorldMatrix() : t.GetLocalToWorldMatrix());
            } else if (auto* burst = dynamic_cast<eng::ParticleBurst*>(comp)) {
                Collect.Add(*burst, glm::vec3(correction * t.GetLocalToWorldMatrix() * glm::vec4(burst->mOffset, 1.0f)));
            } else if (auto* text = dynamic_cast<eng::TextMesh*>(comp)) {
                Collect.Add(*text, t, glm::vec3(correction * glm::vec4(t.GetPosition(), 1.0f)));
            } else if (auto* light = dynamic_cast<eng::Light*>(comp); light && !HaveLight) {
                // The first active light in walk order wins; later ones are ignored.
                HaveLight = true;
                Out.Light.Direction = glm::normalize(t.Forward());
                Out.Light.Color = {light->mColor.R, light->mColor.G, light->mColor.B};
                Out.Light.Intensity = light->mIntensity;
                Out.Light.Ambient = light->mAmbient;
            }
        }
        for (eng::Transform* child : t.Children()) Visit(child->GetGameObject(), correction, animator, group, flash);
    }

    PoseInput PoseOf(const eng::Animator& pAnimator) const {
        PoseInput p;
        p.State = pAnimator.CurrentStateName();
        p.NormalizedTime = pAnimator.NormalizedTime();
        p.Time = Options.GameTime;
        p.Phase = PhaseOf(pAnimator.GetInstanceId());
        return p;
    }
};

}  // namespace

void CollectScene(DrawList& pOut, const CollectOptions& pOptions) {
    pOut.Clear();
    if (eng::Camera* cam = eng::Camera::Main()) {
        pOut.Camera = MakeView(*cam, pOptions.Aspect, pOptions.Shake);
        pOut.HasCamera = true;
        pOut.Background = {cam->mBackground.R, cam->mBackground.G, cam->mBackground.B};
    } else {
        // HasCamera stays false on this path, which turns off culling, coarse meshes and hiding
        // under the ground.
        pOut.Camera = DefaultView(pOptions.Aspect);
    }
    // Built only now that the view is known, because its constructor takes the frustum from it.
    Collector collect(pOut, pOptions);
    Walk walk{pOut, pOptions, collect};
    for (eng::GameObject* o : eng::Runtime::Objects())
        if (o->GetTransform().GetParent() == nullptr) walk.Visit(*o, glm::mat4(1.0f), nullptr, nullptr, 0.0f);
    // Only now is every surface and ground plane known: a group may stand on something that was
    // visited after it.
    collect.ResolveBlobs();
    collect.HideUnderGround();
    collect.ResolveBars();
}

}  // namespace render
