#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace game {

class SoldierUnit;

// A uniform grid over the living soldiers of one group, built from their positions at one moment,
// answering the nearest-soldier question exactly as a pass over the list in order would: the
// smallest squared distance wins, ties go to the earlier soldier, and a positive limit excludes
// soldiers farther than it. Buffers are kept between builds, so a rebuild allocates nothing once
// they have grown to the group's size.
class TargetGrid {
public:
    // Soldiers dead at build time are left out; those that die afterwards are skipped by Nearest.
    void Build(const std::vector<eng::Ref<SoldierUnit>>& pList);
    // Index into the list the grid was built from, or -1.
    int Nearest(const std::vector<eng::Ref<SoldierUnit>>& pList, const glm::vec3& pRefPos, float pLimit) const;

    bool IsBuilt() const { return mBuilt; }
    void Invalidate() { mBuilt = false; }
    // What the grid was built for: a list version and a step epoch.
    std::uint64_t mListVersion = 0;
    std::uint64_t mEpoch = 0;

private:
    struct Entry {
        glm::vec3 Pos;
        int Index;
    };
    int CellX(float pX) const;
    int CellZ(float pZ) const;

    bool mBuilt = false;
    float mMinX = 0.0f, mMinZ = 0.0f;
    float mCell = 1.0f, mInvCell = 1.0f;
    int mW = 0, mH = 0;
    std::vector<Entry> mScratch;   // living soldiers in list order
    std::vector<int> mCellOf;      // cell of each scratch entry
    std::vector<int> mCellStart;   // mW * mH + 1 offsets into mEntries
    std::vector<int> mCursor;      // write positions while placing
    std::vector<Entry> mEntries;   // grouped by cell, list order within a cell
};

// The squared distance both searches use, written once so that they compute the same bits.
inline float SquaredDistance(const glm::vec3& pA, const glm::vec3& pB) {
    const glm::vec3 d = pA - pB;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace game
