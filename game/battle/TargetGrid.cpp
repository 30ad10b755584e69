#include "game/battle/TargetGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Prefetch.h"
#include "engine/core/Transform.h"
#include "game/battle/SoldierUnit.h"

namespace game {
namespace {
constexpr int MAX_SIDE = 256;
constexpr float MIN_CELL = 0.5f;
}  // namespace

int TargetGrid::CellX(float pX) const { return static_cast<int>(std::floor((pX - mMinX) * mInvCell)); }
int TargetGrid::CellZ(float pZ) const { return static_cast<int>(std::floor((pZ - mMinZ) * mInvCell)); }

void TargetGrid::Build(const std::vector<eng::Ref<SoldierUnit>>& pList) {
    mScratch.clear();
    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    // Each soldier is three places in memory (its handle's block, the soldier, its transform) that
    // the physics step has long pushed out of the cache: they are asked for in stages ahead, so
    // the waits overlap instead of following one another.
    constexpr size_t SOLDIER_AHEAD = 12, TRANSFORM_AHEAD = 6;
    const size_t count = pList.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + SOLDIER_AHEAD < count) {
            const eng::Ref<SoldierUnit>& ahead = pList[i + SOLDIER_AHEAD];
            eng::PrefetchLines(ahead.Block().get(), 1);
            eng::PrefetchLines(ahead.Raw(), 2);
        }
        if (i + TRANSFORM_AHEAD < count)
            if (const SoldierUnit* ahead = pList[i + TRANSFORM_AHEAD].Get(); ahead && ahead->mTrans)
                eng::Transform::PrefetchPose(ahead->mTrans);
        SoldierUnit* s = pList[i].Get();
        if (!s || s->IsDead()) continue;
        const glm::vec3 p = s->RelativePos();
        // A soldier somewhere no float distance can reach is never nearest; keeping it out keeps
        // the grid's extent finite.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        mScratch.push_back(Entry{p, static_cast<int>(i)});
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    mBuilt = true;
    const size_t n = mScratch.size();
    if (n == 0) {
        mW = mH = 0;
        mEntries.clear();
        return;
    }
    const float spanX = std::max(maxX - minX, 1e-3f);
    const float spanZ = std::max(maxZ - minZ, 1e-3f);
    // About two soldiers a cell on the occupied rectangle.
    float cell = std::sqrt(spanX * spanZ * 2.0f / static_cast<float>(n));
    cell = std::max({cell, MIN_CELL, spanX / MAX_SIDE, spanZ / MAX_SIDE});
    mCell = cell;
    mInvCell = 1.0f / cell;
    mMinX = minX;
    mMinZ = minZ;
    mW = std::min(MAX_SIDE, static_cast<int>(spanX * mInvCell) + 1);
    mH = std::min(MAX_SIDE, static_cast<int>(spanZ * mInvCell) + 1);

    const size_t cells = static_cast<size_t>(mW) * static_cast<size_t>(mH);
    mCellStart.assign(cells + 1, 0);
    mCellOf.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const int cx = std::clamp(CellX(mScratch[i].Pos.x), 0, mW - 1);
        const int cz = std::clamp(CellZ(mScratch[i].Pos.z), 0, mH - 1);
        mCellOf[i] = cz * mW + cx;
        ++mCellStart[static_cast<size_t>(mCellOf[i]) + 1];
    }
    for (size_t c = 0; c < cells; ++c) mCellStart[c + 1] += mCellStart[c];
    // Placing in list order keeps list order within each cell.
    mCursor.assign(mCellStart.begin(), mCellStart.end() - 1);
    mEntries.resize(n);
    for (size_t i = 0; i < n; ++i) mEntries[static_cast<size_t>(mCursor[static_cast<size_t>(mCellOf[i])]++)] = mScratch[i];
}

int TargetGrid::Nearest(const std::vector<eng::Ref<SoldierUnit>>& pList, const glm::vec3& pRefPos,
                        float pLimit) const {
    if (mW == 0 || mH == 0) return -1;
    const bool limited = pLimit > 0.0f;
    const float limitSq = pLimit * pLimit;
    float bestD = std::numeric_limits<float>::max();
    int best = -1;

    const float fx = std::floor((pRefPos.x - mMinX) * mInvCell);
    const float fz = std::floor((pRefPos.z - mMinZ) * mInvCell);
    // Far outside the grid: clamp so integer arithmetic stays sane; the ring bound below still
    // reflects the true distance through the first ring that meets the grid.
    const float bound = 4.0f * MAX_SIDE;
    const int cx = static_cast<int>(std::clamp(fx, -bound, bound));
    const int cz = static_cast<int>(std::clamp(fz, -bound, bound));
    const int dxOut = cx < 0 ? -cx : (cx >= mW ? cx - mW + 1 : 0);
    const int dzOut = cz < 0 ? -cz : (cz >= mH ? cz - mH + 1 : 0);
    const int kMin = std::max(dxOut, dzOut);
    const int kMax = std::max({std::abs(cx), std::abs(cx - (mW - 1)), std::abs(cz), std::abs(cz - (mH - 1))});
    // A point in ring k lies at least (k - 1) cells away along one axis; the margin absorbs the
    // rounding of the cell assignment. A clamped (far) query has a true distance at least this too.
    const float margin = mCell * 1e-3f;

    auto visitCell = [&](int pX, int pZ) {
        const size_t c = static_cast<size_t>(pZ * mW + pX);
        for (int e = mCellStart[c]; e < mCellStart[c + 1]; ++e) {
            const Entry& entry = mEntries[static_cast<size_t>(e)];
            const float d = SquaredDistance(pRefPos, entry.Pos);
            if (limited && d > limitSq) continue;
            if (d < bestD || (d == bestD && entry.Index < best)) {
                SoldierUnit* s = pList[static_cast<size_t>(entry.Index)].Get();
                if (!s || s->IsDead()) continue;
                bestD = d;
                best = entry.Index;
            }
        }
    };

    for (int k = kMin; k <= kMax; ++k) {
        if (k >= 1) {
            const float lb = std::max(0.0f, static_cast<float>(k - 1) * mCell - margin);
            const float lbSq = lb * lb;
            if (best >= 0 && lbSq > bestD) break;
            if (limited && lbSq > limitSq) break;
        }
        const int z0 = std::max(0, cz - k), z1 = std::min(mH - 1, cz + k);
        for (int z = z0; z <= z1; ++z) {
            if (z == cz - k || z == cz + k) {
                const int x0 = std::max(0, cx - k), x1 = std::min(mW - 1, cx + k);
                for (int x = x0; x <= x1; ++x) visitCell(x, z);
            } else {
                if (cx - k >= 0 && cx - k < mW) visitCell(cx - k, z);
                if (k > 0 && cx + k >= 0 && cx + k < mW) visitCell(cx + k, z);
            }
        }
    }
    return best;
}

}  // namespace game
