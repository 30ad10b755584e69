/*
 * Each axis gets its own list of cut positions, and the boxes between neighbouring cuts are the
 * pieces, so they fill the source box without gaps. CutBox does this as plain geometry around the
 * origin. Fragment turns each piece into an object under a new root and switches the source off at
 * the end.
 */
#include "engine/physics/Fracture.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/graphics/MeshRenderer.h"

namespace eng {
namespace {

// Cut positions along one axis of length pLength centred at 0: pCount + 1 edges, jittered inside.
std::vector<float> Edges(float pLength, int pCount, float pJitter) {
    std::vector<float> edges;
    const float step = pLength / static_cast<float>(pCount);
    edges.push_back(-pLength * 0.5f);
    // Only the inner cuts move; both ends stay exact, so the pieces keep the box's outline. With
    // length 2, two pieces and jitter 0.25, the cut lands between -0.25 and 0.25.
    for (int i = 1; i < pCount; ++i)
        edges.push_back(-pLength * 0.5f + step * (static_cast<float>(i) + Random::PresentationRange(-pJitter, pJitter)));
    edges.push_back(pLength * 0.5f);
    return edges;
}

}  // namespace

std::vector<Fracture::Piece> Fracture::CutBox(const glm::vec3& pSize, const glm::ivec3& pPieces, float pJitter) {
    const glm::ivec3 n = glm::clamp(pPieces, glm::ivec3(1), glm::ivec3(16));
    // Two neighbouring cuts may each move 0.45 of a step towards each other, which still leaves a
    // tenth of a step, so the edges stay in order.
    const float jitter = std::clamp(pJitter, 0.0f, 0.45f);
    const std::vector<float> xs = Edges(pSize.x, n.x, jitter);
    const std::vector<float> ys = Edges(pSize.y, n.y, jitter);
    const std::vector<float> zs = Edges(pSize.z, n.z, jitter);
    std::vector<Piece> pieces;
    pieces.reserve(static_cast<size_t>(n.x * n.y * n.z));
    for (int y = 0; y < n.y; ++y)
        for (int z = 0; z < n.z; ++z)
            for (int x = 0; x < n.x; ++x) {
                const glm::vec3 lo{xs[x], ys[y], zs[z]};
                const glm::vec3 hi{xs[x + 1], ys[y + 1], zs[z + 1]};
                pieces.push_back({(lo + hi) * 0.5f, hi - lo});
            }
    return pieces;
}

Ref<GameObject> Fracture::Fragment() {
    GameObject& source = GetGameObject();
    const MeshRenderer* mesh = GetComponent<MeshRenderer>();
    if (!mesh || mesh->mShape != Primitive::Box) {
        Log::Error("Fracture: " + source.GetName() + " has no box mesh to cut");
        return {};
    }
    Transform& st = source.GetTransform();
    Ref<GameObject> root = GameObject::Create(source.GetName() + "_root", st.GetParent());
    root->SetLayer(source.GetLayer());
    Transform& rt = root->GetTransform();
    rt.SetLocalPosition(st.GetLocalPosition());
    rt.SetLocalRotation(st.GetLocalRotation());
    rt.SetLocalScale(st.GetLocalScale());

    const glm::vec3 half = mesh->mSize * 0.5f;
    const std::vector<Piece> pieces = CutBox(mesh->mSize, mPieces, mJitter);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        Ref<GameObject> frag = GameObject::Create(source.GetName() + "_frag" + std::to_string(i), &rt);
        frag->SetLayer(source.GetLayer());
        // The root has the source's local placement, so the mesh offset carries over unchanged.
        frag->GetTransform().SetLocalPosition(mesh->mOffset + p.Center);
        auto* r = frag->AddComponent<MeshRenderer>();
        r->mShape = Primitive::Box;
        r->mSize = p.Size;
        r->mCastShadow = mesh->mCastShadow;
        // A piece with no face on the outside of the box shows only cut faces.
        const glm::vec3 lo = p.Center - p.Size * 0.5f;
        const glm::vec3 hi = p.Center + p.Size * 0.5f;
        // The tolerance absorbs rounding from rebuilding the corners out of centre and size. With
        // only one or two pieces along an axis, all of them touch the outside, so mInnerColor
        // needs three or more on every axis: 3x3x3 leaves one such piece.
        const bool outside = glm::any(glm::lessThanEqual(lo, -half + 1e-4f)) || glm::any(glm::greaterThanEqual(hi, half - 1e-4f));
        r->mColor = outside ? mesh->mColor : mInnerColor;
    }
    source.SetActive(false);
    return root;
}

}  // namespace eng
