#pragma once
#include "engine/physics/BulletLayout.h"

namespace eng {

// Where a pass over a crowd's contact manifolds reads, asked for ahead: the manifolds lie all over
// the heap. Inlined by force, as bullet_layout::Fetch.

// The manifold's tail: its two bodies, its point count and its thresholds.
[[gnu::always_inline]] inline void PrefetchManifoldTail(const btPersistentManifold* pManifold) {
    bullet_layout::Fetch(pManifold, bullet_layout::ManifoldTail(*pManifold));
}

// The tail and the first point.
[[gnu::always_inline]] inline void PrefetchManifold(const btPersistentManifold* pManifold) {
    bullet_layout::Fetch(pManifold, bullet_layout::ManifoldFirstPoint(*pManifold));
    PrefetchManifoldTail(pManifold);
}

}  // namespace eng
