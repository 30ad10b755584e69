#pragma once
// Private to engine/physics: which pairs of Bullet objects may meet at all.
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace eng {

class FlatGround;

// Layers first, by the world's layer matrix; then pairs that can never matter are kept out of the
// dispatcher altogether: two things that are static or kinematic meet only when one is a trigger
// and a rigid body is involved. Pairs the flat ground holds up by itself are left out as well.
class PairFilter : public btOverlapFilterCallback {
public:
    static constexpr int LAYERS = 32;

    PairFilter();
    bool needBroadphaseCollision(btBroadphaseProxy* pA, btBroadphaseProxy* pB) const override;

    // Both ways; every pair of layers meets by default.
    void SetLayerCollision(int pLayerA, int pLayerB, bool pCollide);
    bool LayersCollide(int pLayerA, int pLayerB) const { return (mMasks[pLayerA & 31] >> (pLayerB & 31)) & 1u; }
    // The Bullet collision group and mask of an object on pLayer.
    static int Group(int pLayer) { return static_cast<int>(1u << static_cast<unsigned>(pLayer & 31)); }
    int Mask(int pLayer) const { return static_cast<int>(mMasks[pLayer & 31]); }
    // The world's flat ground, whose pairs are its own; none by default.
    void UseGround(const FlatGround* pGround) { mGround = pGround; }

private:
    std::uint32_t mMasks[LAYERS];
    const FlatGround* mGround = nullptr;
};

}  // namespace eng
