#pragma once
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/SwipeGesture.h"
#include "game/board/BlockCoord.h"
#include "game/board/BlockTypes.h"
#include "game/board/BoardModel.h"
#include "game/board/SlideDirection.h"

namespace game {

class BlockUnit;

// The merge board: a Row x Column grid of blocks under the container mConBlock. Its values are a
// BoardModel kept in step with mBlockDic; a swipe slides the model's lines, and each move and merge
// is made at once on both, the blocks then animating on their own. A settling routine then adds a
// block, reopens the board 0.55 s after the swipe and reports to the level flow.
class BlockSlider : public eng::Component {
public:
    static constexpr float BLOCK_UNIT = 1.0f;
    static constexpr int BLOCK_MAX_LV = BlockRules::BLOCK_MAX_LV;
    static constexpr int BLOCK_STYLE = 0;
    static constexpr float TILT_TIME = 0.099f;
    static constexpr float TILT_BACK_TIME = 0.051f;
    static constexpr float SETTLE_ADD_DELAY = 0.25f;
    static constexpr float SETTLE_OPEN_DELAY = 0.3f;

    // Set by the level flow; empty means nobody listens.
    std::function<void()> DelSlideStuck;
    std::function<void()> DelSlideOver;

    int Row = 0;
    int Column = 0;

    // Set by the scene; when left empty, Init makes a child "ConBlock".
    eng::Ref<eng::GameObject> mConBlock;
    // The node a swipe tilts; the board's own object when the scene sets none.
    eng::Ref<eng::GameObject> mTrans;
    glm::vec3 mBLAnchor{0.0f};
    std::vector<glm::vec3> mBlockGridPos;
    // The occupied cells; a cell is empty exactly when its coordinate is absent.
    std::unordered_map<BlockCoord, eng::Ref<BlockUnit>> mBlockDic;
    bool mIsOperating = false;
    // Whether swipes are taken; the level flow writes it.
    bool mIsActive = false;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void Active(bool pActive) { mIsActive = pActive; }
    // Swipes are taken now: the board is active and no swipe is still settling.
    bool AcceptsSwipe() const { return mIsActive && !mIsOperating; }
    // Inside the settling after a swipe.
    bool IsSettling() const { return mIsOperating; }
    glm::vec3 GetPosByCord(const BlockCoord& pCoord) const;
    void ClearBlocks();
    void GoThroughGrid(const std::function<void(int, int)>& pDelHandle);
    void LocateCoord(int pRowIdx, int pColIdx);
    void RandomAddBlocks(int pCount, float pWeaponChance);
    std::optional<std::vector<BlockCoord>> GetRandomCoordList(int pRowCount, int pColCount, int pListCount);
    void AddBlock(const BlockCoord& pCoord, float pWeaponChance);
    bool CheckMergable(const BlockUnit& pBlockA, const BlockUnit& pBlockB) const;
    bool CheckSlicable() const;
    static bool IsBaseSoldierType(int pSoldierType) { return BlockRules::IsBaseSoldierType(pSoldierType); }

    // The block on a cell, or null.
    BlockUnit* GetBlock(const BlockCoord& pCoord) const;
    // The values of the blocks on the board.
    const BoardModel& Model() const { return mModel; }
    // Enters a block made and initialised elsewhere (a test's or a benchmark's board) on a cell.
    void PlaceBlock(const BlockCoord& pCoord, BlockUnit& pBlock);

    // A recognised swipe direction turned into the slide and the tilt (degrees) it gets.
    struct SwipeChoice {
        SlideDirection Direction = SlideDirection::Up;
        glm::vec3 Tilt{0.0f};
    };
    static SwipeChoice ChooseSwipe(eng::SwipeDirection pSwipe);
    // The swipe recogniser's handler: takes the swipe when the gate is open, tilts the board and
    // slides it. Only the direction is read.
    void OnSwipeEnd(const eng::SwipeGesture& pGes);
    void SlideBlocks(SlideDirection pDir);
    void SlideOnce(int pFixedIdx, bool pFixRow, int pTotalCount, int pDelta);
    void MoveBlock(const BlockCoord& pSrcCoord, const BlockCoord& pDstCoord);
    void MergeBlock(const BlockCoord& pSrcCoord, const BlockCoord& pDstCoord);
    void RemoveBlock(const BlockCoord& pCoord);

    eng::Routine CheckEliminable();
    void ReleaseAllSoldiers();
    void Crumble();

    // The soldiers have gone to the battle (until the next Init).
    bool IsReleased() const { return mReleased; }
    // Swipes the board took since Init, whoever made them (a person, a bot or a script).
    int TakenSwipes() const { return mTakenSwipes; }

private:
    // A block enters or leaves a cell: the map and the model together.
    void Enter(const BlockCoord& pCoord, BlockUnit& pBlock);
    void Leave(const BlockCoord& pCoord);

    BoardModel mModel;
    int mSwipeListener = -1;
    bool mReleased = false;
    int mTakenSwipes = 0;
};

}  // namespace game
