#pragma once
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/core/Prefetch.h"

namespace eng {

// Where a pass over a crowd's contact manifolds reads, asked for ahead: the manifolds lie all over
// the heap. Inlined by force, as PrefetchLines.

// The manifold's tail after its points: its two bodies, its point count and its thresholds, in
// less than a line that may straddle two.
[[gnu::always_inline]] inline void PrefetchManifoldTail(const btPersistentManifold* pManifold) {
    const char* tail = reinterpret_cast<const char*>(&pManifold->getContactPoint(MANIFOLD_CACHE_SIZE - 1) + 1);
    const char* end = reinterpret_cast<const char*>(pManifold) + sizeof(btPersistentManifold);
    PrefetchLines(tail, 1);
    PrefetchLines(end - 1, 1);
}

// The tail and the first point (a pair of upright bodies has one).
[[gnu::always_inline]] inline void PrefetchManifold(const btPersistentManifold* pManifold) {
    PrefetchLines(&pManifold->getContactPoint(0), 4);
    PrefetchManifoldTail(pManifold);
}

}  // namespace eng
