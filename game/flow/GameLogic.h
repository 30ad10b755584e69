#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/board/BlockTypes.h"

namespace eng {
class Camera;
}

namespace game {

class BlockSlider;
class Door;
class LevelData;
class PanelGame;
class TimerUnit;

// The controller of one level, placed in the battle scene: prepares the board and both groups,
// waits on the main panel, runs the merge phase and the fight, and ends the level.
class GameLogic : public eng::Component {
public:
    void Start() override;

    void StartGame();
    void StartSlide();
    void OnSlideStuck();
    void RefreshArmy();
    void Fight();
    void StartFight();
    void GenerateEnemy();
    void ArmySoldierDone();
    void EnemySoldierDone();
    void WinGame();
    void LoseGame();
    void DelayWin();
    void DelayLose();

    // The soldiers have been released into battle (tools and bots read it).
    bool FightStarted() const { return mFightStarted; }
    // A level is being played: it has its panel and has not ended.
    bool InPlay() const { return !IsEnd && mUIGame; }
    // The enemy is beaten and the army walks to the open exit door.
    bool MarchingToDoor() const;
    BlockSlider* Board() const { return mSlider.Get(); }
    // The level being played, and each army's points as the fight began (the result panels).
    int Level() const { return mLevel; }
    int FriendPoints() const { return mFriendPoints; }
    int EnemyPoints() const { return mEnemyPoints; }

    bool IsEnd = false;
    bool IsWin = false;

    eng::Ref<eng::Camera> mCam;
    eng::Ref<BlockSlider> mSlider;
    eng::Ref<Door> mDoor;
    std::shared_ptr<TimerUnit> mEnemyTimer;
    eng::Ref<PanelGame> mUIGame;
    std::shared_ptr<LevelData> mCurLevelData;
    int mWaveCount = 0;
    int mNumPerWave = 0;
    float mWaveDelta = 0.0f;
    int mCurWave = 0;
    bool mEnemyInitFreeze = false;

    static constexpr int ENEMY_TYPE = BlockRules::BASE_SOLDIER_TYPE;
    static constexpr int ENEMY_SKIN = 100;

private:
    // After the fight's advert: the board stops, the camera turns to the field, the fight starts.
    void TurnToBattle();

    // True from a fight request until the fight has started; a second press meanwhile does nothing.
    bool mFightRequested = false;
    bool mFightStarted = false;
    // Whether the music source has been given its volume (the first track that plays sets it).
    bool mMusicVolumeSet = false;
    int mLevel = 1;
    int mFriendPoints = 0;
    int mEnemyPoints = 0;
};

}  // namespace game
