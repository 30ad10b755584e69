/*
 * Runs a four by four board where swipes slide blocks together and merge them. A swipe tilts the
 * board and has mModel work out the slide, whose callbacks move or merge the real blocks; a
 * routine then adds one new block and ends the operation. The board is held twice, as blocks in
 * mBlockDic and as their types in mModel, and both must change together. Init has to run before
 * any block is added, since it lays out the cell positions.
 */
#include "game/board/BlockSlider.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Tween.h"
#include "engine/ui/SwipeRecognizer.h"
#include "game/board/BlockUnit.h"
#include "game/foundation/ConstStr.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/LevelData.h"
#include "game/foundation/ResourceManager.h"
#include "game/foundation/Tools.h"
#include "game/ui/AudioManager.h"

namespace game {

namespace {

// The style is padded to two digits: 3 gives a path ending in BlockUnit_03.
std::string BlockPath(int pStyle) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", pStyle);
    return std::string(ConstStr::PATH_BLOCK) + "Skin000/" + "BlockUnit_" + digits;
}

void Vibrate(VibrateType pType) {
    AudioManager::Service().Vibrate(pType, 1.0f);
}

void Play(SoundType pType) {
    AudioManager::Service().PlaySound(pType);
}

}  // namespace

void BlockSlider::Awake() {
    if (!mTrans) mTrans = eng::Ref<eng::GameObject>(&GetGameObject());
    // The callback captures this board, so the returned id is kept for OnDestroy to remove the
    // listener before the board is gone.
    mSwipeListener = eng::SwipeRecognizer::AddListener([this](const eng::SwipeGesture& pGes) { OnSwipeEnd(pGes); },
                                                       &GetGameObject());
}

void BlockSlider::OnDestroy() {
    if (mSwipeListener >= 0) eng::SwipeRecognizer::RemoveListener(mSwipeListener);
    // A negative id means no listener, which makes a second call harmless.
    mSwipeListener = -1;
}

void BlockSlider::Init() {
    mIsActive = false;
    Row = 4;
    Column = 4;
    // A settle routine from the previous round may still be waiting; left alive it would add a
    // block to the new board. Since it is also what clears mIsOperating, the flag is reset by hand
    // right after.
    StopAllRoutines();
    mIsOperating = false;
    mReleased = false;
    mTakenSwipes = 0;

    if (Row <= 0) {
        eng::Log::Error("There must be one more ROW!");
        return;
    }
    if (Column <= 0) {
        eng::Log::Error("There must be one more COLUMN!");
        return;
    }
    ClearBlocks();

    // Half the board's extent, which centres the cells on the origin when BLOCK_UNIT is 1: for
    // four rows the anchor is 1.5, and the rows lie at 1.5, 0.5, -0.5 and -1.5.
    mBLAnchor = glm::vec3((Row - 1) * 0.5f, 0.0f, (Column - 1) * 0.5f);
    mBlockGridPos.assign(static_cast<size_t>(Row * Column), glm::vec3(0.0f));
    mBlockDic.clear();
    mModel = BoardModel();

    if (!mConBlock) mConBlock = eng::GameObject::Create("ConBlock", &GetTransform());
    // Scales the cells to the number of lines: four give 1 / 0.8 = 1.25, five would give 1.
    mConBlock->GetTransform().SetLocalScale(glm::vec3(1.0f / (Row * 0.2f), 1.0f, 1.0f / (Column * 0.2f)));

    // Positions come first because AddBlock reads them. The opening board then gets as many blocks
    // as there are rows, none of them meant to be a weapon.
    GoThroughGrid([this](int pRow, int pCol) { LocateCoord(pRow, pCol); });
    RandomAddBlocks(Row, 0.0f);
}

// Both axes run against the indices: a higher row has a smaller x, a higher column a smaller z.
glm::vec3 BlockSlider::GetPosByCord(const BlockCoord& pCoord) const {
    return glm::vec3(mBLAnchor.x - pCoord.RowNum * BLOCK_UNIT, 0.0f, mBLAnchor.z - pCoord.ColNum * BLOCK_UNIT);
}

// Clears the map in one go after the loop; calling Leave for each block would erase the entry the
// loop is standing on.
void BlockSlider::ClearBlocks() {
    for (auto& [coord, block] : mBlockDic)
        if (BlockUnit* unit = block.Get()) unit->DelayDestroy();
    mBlockDic.clear();
    mModel = BoardModel();
}

void BlockSlider::GoThroughGrid(const std::function<void(int, int)>& pDelHandle) {
    for (int r = 0; r < Row; ++r)
        for (int c = 0; c < Column; ++c)
            if (pDelHandle) pDelHandle(r, c);
}

void BlockSlider::LocateCoord(int pRowIdx, int pColIdx) {
    mBlockGridPos[static_cast<size_t>(pRowIdx * Column + pColIdx)] = GetPosByCord(BlockCoord(pRowIdx, pColIdx));
}

// Picks free cells without repeats, or nullopt when there are none. The mask starts as the
// occupied cells, and each pick joins it.
std::optional<std::vector<BlockCoord>> BlockSlider::GetRandomCoordList(int pRowCount, int pColCount,
                                                                       int pListCount) {
    std::vector<BlockCoord> candidates;
    for (int r = 0; r < pRowCount; ++r)
        for (int c = 0; c < pColCount; ++c) candidates.emplace_back(r, c);
    std::vector<BlockCoord> mask;
    mask.reserve(mBlockDic.size() + static_cast<size_t>(std::max(pListCount, 0)));
    for (const auto& entry : mBlockDic) mask.push_back(entry.first);

    // Never more than the free cells: with 16 cells, 14 taken and 4 wanted, this gives 2. The
    // sizes are cast to int first so that the difference can't wrap round. It relies on every
    // occupied cell lying inside the given rows and columns.
    const int n = std::min(static_cast<int>(candidates.size()) - static_cast<int>(mask.size()), pListCount);
    if (n <= 0) return std::nullopt;
    std::vector<BlockCoord> result;
    result.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        BlockCoord picked = Tools::GetRandomElementOfList(candidates, mask);
        result.push_back(picked);
        mask.push_back(picked);
    }
    return result;
}

void BlockSlider::RandomAddBlocks(int pCount, float pWeaponChance) {
    // A block added after the hand-over would carry a frozen soldier nobody releases.
    if (mReleased) return;
    auto coords = GetRandomCoordList(Row, Column, pCount);
    if (!coords) return;
    // The weapon chance goes to the first block only; the others are added with zero.
    for (size_t i = 0; i < coords->size(); ++i) AddBlock((*coords)[i], i == 0 ? pWeaponChance : 0.0f);
}

// Expects a free cell, as the entry for pCoord is simply overwritten. When the template or its
// BlockUnit is missing, it logs and returns with both the map and the model unchanged.
void BlockSlider::AddBlock(const BlockCoord& pCoord, float pWeaponChance) {
    std::shared_ptr<LevelData> level = GameManager::Instance()->CurLevelData;
    const std::string path = BlockPath(BLOCK_STYLE);
    auto blockTemplate = ResourceManager::Instance()->LoadRes(path);
    if (!blockTemplate) {
        eng::Log::Error("Block template " + path + " doesn't exist!");
        return;
    }
    eng::Transform* container = mConBlock ? &mConBlock->GetTransform() : &GetTransform();
    eng::Ref<eng::GameObject> made = eng::Instantiate(*blockTemplate, container);
    BlockUnit* block = made ? made->GetComponent<BlockUnit>() : nullptr;
    if (!block) {
        eng::Log::Error("Block template " + path + " has no BlockUnit!");
        eng::Destroy(made);
        return;
    }
    eng::Transform& t = made->GetTransform();
    t.SetLocalPosition(mBlockGridPos[static_cast<size_t>(pCoord.RowNum * Column + pCoord.ColNum)]);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    mBlockDic[pCoord] = eng::Ref<BlockUnit>(block);
    Play(SoundType::New_Block);

    // pWeaponChance is a percentage: 25 makes about one block in four a weapon.
    if (eng::Random::Range(0.0f, 100.0f) <= pWeaponChance) {
        block->Init(pCoord, eng::Random::Range(1, 4));
    } else {
        // The drawn index counts from 0 and grades from 1. Without level data the grade is 1.
        const int grade = (level ? Tools::GetRandomIndex(level->FriendGradeProbs) : 0) + 1;
        block->Init(pCoord, BlockRules::BASE_SOLDIER_TYPE + BLOCK_STYLE, grade);
    }
    // Comes after Init, so that the model records the types the block has been given.
    mModel.Set(pCoord, block->Types());
}

void BlockSlider::PlaceBlock(const BlockCoord& pCoord, BlockUnit& pBlock) { Enter(pCoord, pBlock); }

// The slide is judged on mModel while GetBlock reads mBlockDic; an update to just one would let
// the model order moves for blocks that aren't there.
void BlockSlider::Enter(const BlockCoord& pCoord, BlockUnit& pBlock) {
    mBlockDic[pCoord] = eng::Ref<BlockUnit>(&pBlock);
    mModel.Set(pCoord, pBlock.Types());
}

void BlockSlider::Leave(const BlockCoord& pCoord) {
    mBlockDic.erase(pCoord);
    mModel.Clear(pCoord);
}

// Null both for a free cell and for an entry whose block no longer exists.
BlockUnit* BlockSlider::GetBlock(const BlockCoord& pCoord) const {
    auto it = mBlockDic.find(pCoord);
    return it == mBlockDic.end() ? nullptr : it->second.Get();
}

bool BlockSlider::CheckMergable(const BlockUnit& pBlockA, const BlockUnit& pBlockB) const {
    return BlockRules::CheckMergable(pBlockA.Types(), pBlockB.Types());
}

// The model holds what mBlockDic holds: a free cell, or a mergeable pair of neighbours in a row
// or a column.
bool BlockSlider::CheckSlicable() const { return mModel.CheckSlicable(); }

// Diagonal swipes count as vertical, so only plain Left and Right slide along a row. The tilt is
// in Euler angles and leans the board about z for sideways swipes and about x for vertical ones.
BlockSlider::SwipeChoice BlockSlider::ChooseSwipe(eng::SwipeDirection pSwipe) {
    using eng::SwipeDirection;
    switch (pSwipe) {
        case SwipeDirection::Left: return {SlideDirection::Left, glm::vec3(0.0f, 0.0f, -5.0f)};
        case SwipeDirection::Right: return {SlideDirection::Right, glm::vec3(0.0f, 0.0f, 5.0f)};
        case SwipeDirection::Up:
        case SwipeDirection::UpLeft:
        case SwipeDirection::UpRight: return {SlideDirection::Up, glm::vec3(-5.0f, 0.0f, 0.0f)};
        case SwipeDirection::Down:
        case SwipeDirection::DownLeft:
        case SwipeDirection::DownRight: return {SlideDirection::Down, glm::vec3(5.0f, 0.0f, 0.0f)};
        default: return {SlideDirection::Up, glm::vec3(0.0f)};
    }
}

void BlockSlider::OnSwipeEnd(const eng::SwipeGesture& pGes) {
    if (!AcceptsSwipe()) return;
    // Set before the slide starts and cleared only at the end of CheckEliminable, so it spans the
    // whole operation.
    mIsOperating = true;
    ++mTakenSwipes;
    const SwipeChoice choice = ChooseSwipe(pGes.Direction);
    eng::Transform& t = mTrans ? mTrans->GetTransform() : GetTransform();
    eng::Tween::LocalRotate(t, choice.Tilt, TILT_TIME).SetEase(eng::Ease::OutQuad);
    // Delayed by the length of the first tilt, so the board leans fully before it swings back. The
    // blocks don't wait for either and start sliding at once.
    eng::Tween::LocalRotate(t, glm::vec3(0.0f), TILT_BACK_TIME).SetEase(eng::Ease::OutQuad).SetDelay(TILT_TIME);
    SlideBlocks(choice.Direction);
}

void BlockSlider::SlideBlocks(SlideDirection pDir) {
    if (const std::optional<BoardModel::Sweep> sweep = BoardModel::SweepOf(pDir)) {
        // With the row fixed, each line is a row of Column cells; otherwise each is a column of
        // Row cells.
        const int lines = sweep->FixRow ? Row : Column;
        for (int i = 0; i < lines; ++i) SlideOnce(i, sweep->FixRow, sweep->FixRow ? Column : Row, sweep->Delta);
    }
    Vibrate(VibrateType::Medium);
    Play(SoundType::Swipe);
    // Started even when the direction gave no sweep, because this routine is what ends the
    // operation begun in OnSwipeEnd.
    StartRoutine(CheckEliminable());
}

// The model decides which cells move or merge; the callbacks carry that out on the real blocks and
// write the result back into the same model through Enter and Leave.
void BlockSlider::SlideOnce(int pFixedIdx, bool pFixRow, int pTotalCount, int pDelta) {
    mModel.SlideOnce(
        pFixedIdx, pFixRow, pTotalCount, pDelta,
        [this](const BlockCoord& pSrc, const BlockCoord& pDst) { MoveBlock(pSrc, pDst); },
        [this](const BlockCoord& pSrc, const BlockCoord& pDst) { MergeBlock(pSrc, GetBlock(pDst)->MyCoord); });
}

void BlockSlider::MoveBlock(const BlockCoord& pSrcCoord, const BlockCoord& pDstCoord) {
    BlockUnit* block = GetBlock(pSrcCoord);
    // An occupied goal is refused, since Enter would overwrite its entry and the board would lose
    // track of that block.
    if (!block || GetBlock(pDstCoord)) return;
    Leave(pSrcCoord);
    Enter(pDstCoord, *block);
    block->MoveTo(pDstCoord, GetPosByCord(pDstCoord), MergeType::None);
}

// The moving block survives and takes over the merged type and grade, while the one at the goal is
// eliminated. The outcome is computed first, as it needs the types of both.
void BlockSlider::MergeBlock(const BlockCoord& pSrcCoord, const BlockCoord& pDstCoord) {
    BlockUnit* a = GetBlock(pSrcCoord);
    BlockUnit* b = GetBlock(pDstCoord);
    if (!a || !b) return;
    const BlockRules::Outcome outcome = BlockRules::MergeOutcome(a->Types(), b->Types());
    RemoveBlock(pDstCoord);
    a->SoldierType = outcome.SoldierType;
    a->Grade = outcome.Grade;
    a->WeaponType = -1;
    // Only after the new values are set, because Enter copies the block's types into the model.
    // The source cell is freed last.
    Enter(pDstCoord, *a);
    Leave(pSrcCoord);
    a->MoveTo(pDstCoord, GetPosByCord(pDstCoord), outcome.Type);
}

void BlockSlider::RemoveBlock(const BlockCoord& pCoord) {
    auto it = mBlockDic.find(pCoord);
    if (it == mBlockDic.end()) return;
    // Before Leave, which erases the entry this iterator points to.
    if (BlockUnit* block = it->second.Get()) block->Eliminate();
    Leave(pCoord);
}

eng::Routine BlockSlider::CheckEliminable() {
    co_await eng::WaitForSeconds{SETTLE_ADD_DELAY};
    // One new block after every slide, if a cell is free. The stuck check further down has to
    // follow it, as this block may fill the last gap.
    RandomAddBlocks(1, 0.0f);
    co_await eng::WaitForSeconds{SETTLE_OPEN_DELAY};
    // Cleared before the callbacks, so they already find the board out of its operation. A stuck
    // board reports that first and the end of the slide second.
    mIsOperating = false;
    if (!CheckSlicable() && DelSlideStuck) DelSlideStuck();
    if (DelSlideOver) DelSlideOver();
}

void BlockSlider::ReleaseAllSoldiers() {
    // Set before the hand-over, so a settle routine still waiting adds nothing afterwards. Init
    // clears it for the next round.
    mReleased = true;
    for (auto& [coord, block] : mBlockDic)
        if (BlockUnit* unit = block.Get()) unit->ReleaseContent();
}

// The blocks let go of their bodies but stay in mBlockDic, where ClearBlocks can still find and
// destroy them.
void BlockSlider::Crumble() {
    mIsActive = false;
    for (auto& [coord, block] : mBlockDic)
        if (BlockUnit* unit = block.Get()) unit->ReleaseBody();
}

}  // namespace game
