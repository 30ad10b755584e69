#pragma once

namespace game {

// Slides one line of the board toward its leading edge. Steps count from the leading edge (step 0)
// inward; pLine maps them to cells:
//   bool Has(int pStep); bool CanMerge(int pStepA, int pStepB);
//   void Move(int pSrcStep, int pDstStep); void Merge(int pSrcStep, int pDstStep);
// Moves and merges apply at once, so a block just formed by a merge can take in the next block of
// the same line: merges cascade (1,1,2,3 becomes 4). The blocks before step i always form an
// unbroken run from the edge, so each block either merges into the run's last block or moves to
// the first free cell after it.
template <typename Line>
void SlideLine(Line& pLine, int pTotalCount) {
    for (int i = 0; i < pTotalCount; ++i) {
        if (!pLine.Has(i)) continue;
        int b = -1;
        bool placed = false;
        for (int j = 0; j < i; ++j) {
            if (!pLine.Has(j)) {
                if (b >= 0 && pLine.CanMerge(i, b))
                    pLine.Merge(i, b);
                else
                    pLine.Move(i, j);
                placed = true;
                break;
            }
            b = j;
        }
        if (!placed && b >= 0 && pLine.CanMerge(i, b)) pLine.Merge(i, b);
    }
}

}  // namespace game
