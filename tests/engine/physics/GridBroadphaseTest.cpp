// The grid broadphase against brute force: after every update each pair of overlapping boxes that
// the filter lets through is listed, and no listed pair has come far apart.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/GridBroadphase.h"

namespace {

constexpr btScalar PADDING = 0.05f;

struct Box {
    btVector3 Min, Max;
    btBroadphaseProxy* Proxy = nullptr;
    int Group = 1, Mask = -1;
};

bool Overlap(const Box& pA, const Box& pB, btScalar pGrow) {
    for (int k = 0; k < 3; ++k)
        if (pA.Min[k] - pGrow > pB.Max[k] + pGrow || pB.Min[k] - pGrow > pA.Max[k] + pGrow) return false;
    return true;
}

bool Filtered(const Box& pA, const Box& pB) {
    return (pA.Group & pB.Mask) != 0 && (pB.Group & pA.Mask) != 0;
}

using Pair = std::pair<int, int>;

std::set<Pair> Listed(eng::GridBroadphase& pGrid) {
    std::set<Pair> pairs;
    btOverlappingPairCache* cache = pGrid.getOverlappingPairCache();
    for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& p = cache->getOverlappingPairArray()[i];
        const int a = static_cast<int>(reinterpret_cast<std::intptr_t>(p.m_pProxy0->m_clientObject));
        const int b = static_cast<int>(reinterpret_cast<std::intptr_t>(p.m_pProxy1->m_clientObject));
        EXPECT_TRUE(pairs.emplace(std::min(a, b), std::max(a, b)).second) << "pair listed twice";
    }
    return pairs;
}

void Check(eng::GridBroadphase& pGrid, const std::vector<Box>& pBoxes, int pRound) {
    pGrid.calculateOverlappingPairs(nullptr);
    const std::set<Pair> listed = Listed(pGrid);
    for (size_t i = 0; i < pBoxes.size(); ++i)
        for (size_t j = i + 1; j < pBoxes.size(); ++j) {
            const Box& a = pBoxes[i];
            const Box& b = pBoxes[j];
            if (!a.Proxy || !b.Proxy) continue;
            const bool inList = listed.count({static_cast<int>(i), static_cast<int>(j)}) > 0;
            if (Overlap(a, b, 0) && Filtered(a, b)) {
                EXPECT_TRUE(inList) << "round " << pRound << ": " << i << "-" << j << " missing";
            }
            if (inList) {
                // A padded box is at most twice the padding wider than its own box on each side,
                // and a pair goes once the padded boxes are more than the padding apart: no listed
                // pair is more than five paddings apart.
                EXPECT_TRUE(Overlap(a, b, 2.5f * PADDING)) << "round " << pRound << ": " << i << "-" << j << " apart";
                EXPECT_TRUE(Filtered(a, b)) << i << "-" << j << " filtered out yet listed";
            }
        }
    for (const Pair& p : listed) EXPECT_TRUE(pBoxes[p.first].Proxy && pBoxes[p.second].Proxy) << "pair of a removed box";
}

// A crowd of small boxes pressing about (around the origin, so cells on both sides of zero), a few
// that jump far, ground-sized and wall-sized boxes, and boxes leaving and coming back; spread out,
// and all on one spot (cells listing far more boxes than usual).
TEST(GridBroadphaseTest, ListsExactlyTheOverlapsThroughMovesJumpsAndRemovals) {
    for (const float spread : {6.0f, 0.7f}) {
        SCOPED_TRACE("spread " + std::to_string(spread));
        eng::GridBroadphase grid(1.0f, PADDING);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> place(-spread, spread), step(-0.08f, 0.08f), size(0.2f, 0.9f);
        std::vector<Box> boxes;
        auto add = [&](Box pBox) {
            const int id = static_cast<int>(boxes.size());
            void* user = reinterpret_cast<void*>(std::intptr_t{id});
            pBox.Proxy = grid.createProxy(pBox.Min, pBox.Max, BOX_SHAPE_PROXYTYPE, user, pBox.Group, pBox.Mask, nullptr);
            boxes.push_back(pBox);
        };
        add({btVector3(-500, -1, -500), btVector3(500, 0, 500)});       // the ground
        add({btVector3(2, 0, -8), btVector3(2.5f, 3, 8)});               // a wall across many cells
        for (int i = 0; i < 150; ++i) {
            const btVector3 c(place(rng), place(rng) * 0.1f, place(rng));
            const btVector3 h(size(rng), size(rng), size(rng));
            Box b{c - h * 0.5f, c + h * 0.5f};
            if (i % 7 == 0) b.Group = 2, b.Mask = 1;  // these never meet each other
            add(b);
        }
        Check(grid, boxes, -1);
        for (int round = 0; round < 120; ++round) {
            for (size_t i = 2; i < boxes.size(); ++i) {
                Box& b = boxes[i];
                if (!b.Proxy) continue;
                btVector3 d(step(rng), step(rng) * 0.2f, step(rng));
                if (rng() % 50 == 0) d = btVector3(place(rng), 0, place(rng));  // a jump
                b.Min += d;
                b.Max += d;
                grid.setAabb(b.Proxy, b.Min, b.Max, nullptr);
            }
            if (round % 10 == 5) {  // the wall grows and slides over the crowd
                boxes[1].Min += btVector3(-0.7f, 0, 0);
                grid.setAabb(boxes[1].Proxy, boxes[1].Min, boxes[1].Max, nullptr);
            }
            const size_t leaving = 2 + rng() % (boxes.size() - 2);
            if (boxes[leaving].Proxy) {
                grid.destroyProxy(boxes[leaving].Proxy, nullptr);
                boxes[leaving].Proxy = nullptr;
            } else {
                boxes[leaving].Proxy = grid.createProxy(boxes[leaving].Min, boxes[leaving].Max, BOX_SHAPE_PROXYTYPE,
                                                        reinterpret_cast<void*>(static_cast<std::intptr_t>(leaving)),
                                                        boxes[leaving].Group, boxes[leaving].Mask, nullptr);
            }
            Check(grid, boxes, round);
        }
    }
}

// What Bullet's own walk leaves of a pair list when it drops every pair of pProxy: each one found
// is replaced by the last pair, and that place is looked at again.
std::vector<std::pair<const void*, const void*>> AfterBulletsWalk(btOverlappingPairCache& pCache,
                                                                   const btBroadphaseProxy* pProxy) {
    std::vector<std::pair<const void*, const void*>> pairs;
    for (int i = 0; i < pCache.getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& p = pCache.getOverlappingPairArray()[i];
        pairs.emplace_back(p.m_pProxy0, p.m_pProxy1);
    }
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].first != pProxy && pairs[i].second != pProxy) {
            ++i;
            continue;
        }
        pairs[i] = pairs.back();
        pairs.pop_back();
    }
    return pairs;
}

// An object's pairs are dropped through its neighbours, not by walking every pair: the list left
// must be the one Bullet's walk leaves, in the same order (the order the narrow phase and the
// solver then follow), whether the neighbours held them all or a jump left some elsewhere.
TEST(GridBroadphaseTest, DroppingAnObjectsPairsLeavesTheListInBulletsOrder) {
    eng::GridBroadphase grid(1.0f, PADDING);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> place(-4.0f, 4.0f);
    std::vector<btBroadphaseProxy*> proxies;
    const btVector3 half(0.35f, 0.5f, 0.35f);
    const auto make = [&] {
        const btVector3 c(place(rng), 0.5f, place(rng));
        proxies.push_back(grid.createProxy(c - half, c + half, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr));
    };
    proxies.push_back(grid.createProxy(btVector3(-50, -1, -50), btVector3(50, 0, 50), BOX_SHAPE_PROXYTYPE, nullptr, 1,
                                       -1, nullptr));  // the ground, in every body's pairs
    for (int i = 0; i < 120; ++i) make();
    grid.calculateOverlappingPairs(nullptr);
    btOverlappingPairCache& cache = *grid.getOverlappingPairCache();
    for (int round = 0; round < 200; ++round) {
        // Some jump before the pairs are brought up to date, so their old pairs lie elsewhere.
        for (int j = 0; j < 3; ++j) {
            btBroadphaseProxy* jumper = proxies[1 + rng() % (proxies.size() - 1)];
            const btVector3 c(place(rng), 0.5f, place(rng));
            grid.setAabb(jumper, c - half, c + half, nullptr);
        }
        const size_t leaving = 1 + rng() % (proxies.size() - 1);
        const auto expected = AfterBulletsWalk(cache, proxies[leaving]);
        grid.destroyProxy(proxies[leaving], nullptr);
        ASSERT_EQ(cache.getNumOverlappingPairs(), static_cast<int>(expected.size())) << "round " << round;
        for (size_t i = 0; i < expected.size(); ++i) {
            const btBroadphasePair& p = cache.getOverlappingPairArray()[static_cast<int>(i)];
            ASSERT_TRUE(p.m_pProxy0 == expected[i].first && p.m_pProxy1 == expected[i].second)
                << "round " << round << ", pair " << i;
        }
        proxies.erase(proxies.begin() + static_cast<long>(leaving));
        make();
        if (round % 4 == 0) grid.calculateOverlappingPairs(nullptr);
    }
}

// The queries a collision world makes of its broadphase: rays and box tests find what they cross.
TEST(GridBroadphaseTest, RaysAndBoxQueriesFindTheObjectsInTheWay) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    eng::GridBroadphase grid;
    btCollisionWorld world(&dispatcher, &grid, &config);
    btBoxShape ground(btVector3(50, 0.5f, 50));
    btSphereShape ball(0.5f);
    btCollisionObject floor, near, far;
    floor.setCollisionShape(&ground);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    near.setCollisionShape(&ball);
    near.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-3, 1, -3)));
    far.setCollisionShape(&ball);
    far.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(20, 1, 20)));
    world.addCollisionObject(&floor);
    world.addCollisionObject(&near);
    world.addCollisionObject(&far);
    world.performDiscreteCollisionDetection();

    struct Ray {
        btVector3 From, To;
        const btCollisionObject* Hit;
    };
    const Ray rays[] = {
        {btVector3(-3, 5, -3), btVector3(-3, -5, -3), &near},    // straight down onto the ball
        {btVector3(20, 1, -20), btVector3(20, 1, 40), &far},     // along z, through the far ball
        {btVector3(8, 5, 8), btVector3(8, -5, 8), &floor},       // onto the ground between them
        {btVector3(-60, 5, 0), btVector3(60, 5, 0), nullptr},    // above everything
    };
    for (const Ray& r : rays) {
        btCollisionWorld::ClosestRayResultCallback hit(r.From, r.To);
        world.rayTest(r.From, r.To, hit);
        EXPECT_EQ(hit.m_collisionObject, r.Hit) << r.From.x() << "," << r.From.z();
    }

    struct Touching : btCollisionWorld::ContactResultCallback {
        std::vector<const btCollisionObject*> Met;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* pA, int, int,
                                 const btCollisionObjectWrapper* pB, int, int) override {
            Met.push_back(pB->getCollisionObject() == Self ? pA->getCollisionObject() : pB->getCollisionObject());
            return 0;
        }
        const btCollisionObject* Self = nullptr;
    };
    btSphereShape probeShape(0.6f);
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-3, 0.3f, -3)));
    Touching touching;
    touching.Self = &probe;
    world.contactTest(&probe, touching);
    EXPECT_NE(std::find(touching.Met.begin(), touching.Met.end(), &near), touching.Met.end());
    EXPECT_NE(std::find(touching.Met.begin(), touching.Met.end(), &floor), touching.Met.end());
    EXPECT_EQ(std::find(touching.Met.begin(), touching.Met.end(), &far), touching.Met.end());
    world.removeCollisionObject(&far);
    world.removeCollisionObject(&near);
    world.removeCollisionObject(&floor);
}

}  // namespace
