/*
 * Runs one level from the title screen to the result panel as a chain of callbacks. Start loads
 * the level's data, prepares the board and both groups and opens the main panel; StartGame then
 * moves the camera and lets the player slide blocks. Fight passes through an advert and two short
 * tweens to StartFight, which releases the soldiers. From there the groups report back: an emptied
 * army loses the level, while an emptied enemy opens the door, and the win comes once the door
 * reports that all have left. The flags for a requested, started and ended fight keep late or
 * repeated calls from acting twice.
 */
#include "game/flow/GameLogic.h"

#include <glm/glm.hpp>

#include "engine/core/Bind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/graphics/Camera.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/Door.h"
#include "game/battle/EnemyManager.h"
#include "game/board/BlockSlider.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/LevelData.h"
#include "game/foundation/TimerManager.h"
#include "game/foundation/Tools.h"
#include "game/publisher/ads/ZelkoSDKManager.h"
#include "game/publisher/analytics/ZelkoStageCommonEvent.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelWin.h"
#include "game/ui/UIManager.h"
#include "engine/core/Saturating.h"

namespace game {

namespace {

// Read afresh on each call, so after WinGame it gives the next level, while mLevel still holds the
// one that was played.
int CurLevel() { return GameManager::Instance()->CurLevel(); }

// Under the effects, so hits and stingers stay on top of it.
constexpr float MUSIC_VOLUME = 0.45f;

void PlaySound(SoundType pType) {
    AudioManager::Service().PlaySound(pType);
}

}  // namespace

void GameLogic::Start() {
    AudioService& audio = AudioManager::Service();
    // The stored setting goes in before the music is asked for, because mMusicVolumeSet is taken
    // from the sound state just below.
    audio.SetSoundOn(DataManager::Instance()->GetBool(DataKey::ToggleSound));
    // The title screen has its own track; the battle's starts with the level.
    audio.PlayBGMusic(SoundType::Music_Menu, MUSIC_VOLUME);
    mMusicVolumeSet = audio.IsSoundOn();

    GameManager* manager = GameManager::Instance();
    manager->CurGame = eng::Ref<GameLogic>(this);
    mLevel = manager->CurLevel();  // a win moves the saved level on before its panel opens
    GameConfig* config = GameConfig::Instance();
    // Without a loaded configuration the level still runs, on the default record.
    manager->CurLevelData = config ? config->GetLevelData(manager->CurLevel()) : LevelData::Default();
    mCurLevelData = manager->CurLevelData;

    mEnemyTimer = TimerManager::Instance()->CreateTimerUnit();

    mWaveCount = mCurLevelData->WaveCount;
    mNumPerWave = mCurLevelData->NumPerWave;
    mWaveDelta = mCurLevelData->WaveDelta;

    // The callbacks are bound before Init, so a report made during Init already has a receiver.
    if (BlockSlider* slider = mSlider.Get()) {
        slider->DelSlideStuck = eng::Bind(this, &GameLogic::OnSlideStuck);
        slider->DelSlideOver = eng::Bind(this, &GameLogic::RefreshArmy);
        slider->Init();
    }

    GroupManager& army = ArmyManager::Service();
    GroupManager& enemy = EnemyManager::Service();
    army.Init(mCurLevelData->FriendBaseHp);
    enemy.Init(mCurLevelData->EnemyBaseHp);
    army.DelSoldierDie = eng::Bind(this, &GameLogic::RefreshArmy);
    army.DelSoldierClear = eng::Bind(this, &GameLogic::ArmySoldierDone);
    enemy.DelSoldierDie = eng::Bind(this, &GameLogic::RefreshArmy);
    enemy.DelSoldierClear = eng::Bind(this, &GameLogic::EnemySoldierDone);

    // Set before GenerateEnemy, which hands it to every soldier it creates; the enemies stand on
    // the field until StartFight activates them.
    mEnemyInitFreeze = true;
    GenerateEnemy();

    UIManager::Open<PanelMain>();
}

void GameLogic::GenerateEnemy() {
    GroupManager& enemy = EnemyManager::Service();
    for (int i = 0; i < mNumPerWave; ++i) {
        // The drawn index counts from 0 and grades from 1: the first entry of EnemyGradeProbs,
        // index 0, creates a soldier of grade 1.
        const int index = Tools::GetRandomIndex(mCurLevelData->EnemyGradeProbs);
        enemy.CreateSoldier(ENEMY_TYPE, index + 1, mEnemyInitFreeze, ENEMY_SKIN);
    }
    ++mCurWave;
}

void GameLogic::StartGame() {
    AudioService& audio = AudioManager::Service();
    // The source keeps the volume the menu track set; set it now if that track did not play.
    const bool wasSet = mMusicVolumeSet;
    // wasSet has to be read before this line. With sound off in Start and on now, wasSet is false,
    // so the battle track is given 0.45 and the flag turns true; with sound on since Start, the
    // track is given 1.0.
    mMusicVolumeSet = mMusicVolumeSet || audio.IsSoundOn();
    audio.PlayBGMusic(SoundType::Music_Battle, wasSet ? 1.0f : MUSIC_VOLUME);
    // The panel must be open before RefreshArmy below, which does nothing without it. InPlay also
    // turns true from here.
    mUIGame = eng::Ref<PanelGame>(UIManager::Open<PanelGame>());
    if (PanelGame* panel = mUIGame.Get()) panel->DelFight = eng::Bind(this, &GameLogic::Fight);
    RefreshArmy();
    // The door stays disabled until the enemy is beaten, as MarchingToDoor reads its enabled state
    // as the sign of victory.
    if (Door* door = mDoor.Get()) {
        door->DelAllExit = eng::Bind(this, &GameLogic::WinGame);
        door->SetEnabled(false);
    }
    // Sliding begins when the camera's move completes; the rotation takes the same 0.5 seconds and
    // needs no callback. Without a camera there is nothing to wait for, so StartSlide is called
    // directly.
    if (eng::Camera* cam = mCam.Get()) {
        eng::Tween::Move(cam->GetTransform(), glm::vec3(0.0f, 15.0f, 15.0f), 0.5f)
            .OnComplete(eng::Bind(this, &GameLogic::StartSlide));
        eng::Tween::Rotate(cam->GetTransform(), glm::vec3(70.0f, 180.0f, 0.0f), 0.5f);
    } else {
        StartSlide();
    }
    ZelkoStageCommonEvent::Instance()->StageStartEvent(CurLevel());
}

void GameLogic::StartSlide() {
    if (BlockSlider* slider = mSlider.Get()) slider->mIsActive = true;
    if (PanelGame* panel = mUIGame.Get()) {
        panel->ShowFightBtn(true);
        panel->ShowStuckTip(false);
    }
}

void GameLogic::OnSlideStuck() {
    // The settling of a swipe made just before fight was pressed reports late: the battle is on.
    if (mFightRequested || mFightStarted) return;
    if (BlockSlider* slider = mSlider.Get()) slider->mIsActive = false;
    PlaySound(SoundType::Stuck);
    if (PanelGame* panel = mUIGame.Get()) {
        panel->ShowFightBtn(false);
        panel->ShowStuckTip(true);
    }
}

// Called after slides and after deaths on either side. Calls that come before StartGame has opened
// the panel are harmless, since the handle is still empty.
void GameLogic::RefreshArmy() {
    PanelGame* panel = mUIGame.Get();
    if (!panel) return;
    panel->SetArmy(ArmyManager::Service().GetArmyPoint(), EnemyManager::Service().GetArmyPoint());
}

void GameLogic::Fight() {
    if (mFightRequested || IsEnd) return;
    // Set before the advert is asked for, so a second press while it shows is refused. Nothing
    // here clears it: one level object takes one fight request.
    mFightRequested = true;
    ZelkoSDKManager::Instance()->PlayInterstitialAd("start_fight", eng::Bind(this, &GameLogic::TurnToBattle),
                                                    ZelkoSDKManager::IVType::IV1);
}

void GameLogic::TurnToBattle() {
    if (BlockSlider* slider = mSlider.Get()) slider->mIsActive = false;
    if (PanelGame* panel = mUIGame.Get()) {
        panel->ShowFightBtn(false);
        panel->ShowStuckTip(false);
    }
    if (eng::Camera* cam = mCam.Get()) eng::Tween::Rotate(cam->GetTransform(), glm::vec3(45.0f, 180.0f, 0.0f), 0.5f);
    // The fight waits for the board to sink for 0.5 seconds; with no board it starts at once.
    if (BlockSlider* slider = mSlider.Get())
        eng::Tween::MoveY(slider->GetTransform(), -0.8f, 0.5f).OnComplete(eng::Bind(this, &GameLogic::StartFight));
    else
        StartFight();
}

bool GameLogic::MarchingToDoor() const {
    const Door* door = mDoor.Get();
    return door && door->IsEnabled();
}

void GameLogic::StartFight() {
    mFightStarted = true;
    // Taken before any soldier is released, so the result panels show the armies as they entered
    // the fight, not the survivors.
    mFriendPoints = ArmyManager::Service().GetArmyPoint();
    mEnemyPoints = EnemyManager::Service().GetArmyPoint();
    PlaySound(SoundType::Fight);
    // The soldiers leave the board before the army is activated and before the board sinks
    // further, to -1.5.
    if (BlockSlider* slider = mSlider.Get()) slider->ReleaseAllSoldiers();
    GroupManager& army = ArmyManager::Service();
    army.ActiveAllSoldier();
    EnemyManager::Service().ActiveAllSoldier();
    if (BlockSlider* slider = mSlider.Get()) eng::Tween::MoveY(slider->GetTransform(), -1.5f, 0.5f);
    if (eng::Camera* cam = mCam.Get()) eng::Tween::Move(cam->GetTransform(), glm::vec3(0.0f, 13.0f, 14.0f), 3.0f);
    // An army with no soldier at all would never report itself empty, and the level would never end.
    if (!IsEnd && army.SoldierCount() <= 0) ArmySoldierDone();
}

void GameLogic::ArmySoldierDone() {
    LoseGame();
    ZelkoStageCommonEvent* events = ZelkoStageCommonEvent::Instance();
    events->StageTimeEvent(CurLevel());
    events->StageFailureEvent(CurLevel());
}

void GameLogic::LoseGame() {
    // From here InPlay is false and Fight refuses requests, although the panel opens only a second
    // later.
    IsEnd = true;
    IsWin = false;
    PlaySound(SoundType::Lose);
    if (mEnemyTimer) mEnemyTimer->CancelTimer();
    ArmyManager::Service().Lose();
    EnemyManager::Service().Win();
    UIManager::Close<PanelGame>();
    Invoke("DelayLose", 1.0f, eng::Bind(this, &GameLogic::DelayLose));
}

void GameLogic::EnemySoldierDone() {
    Door* door = mDoor.Get();
    if (door) door->SetEnabled(true);
    ArmyManager::Service().AssembleSoldier(door ? door->GetTransform().GetPosition() : glm::vec3(0.0f));
    if (eng::Camera* cam = mCam.Get())
        eng::Tween::Move(cam->GetTransform(), glm::vec3(0.0f, 15.0f, 3.0f), 3.0f).SetEase(eng::Ease::OutExpo);
    // Sent before WinGame moves the saved level on. Winning level 5 reports success for 5 here;
    // WinGame then saves 6, and the panel still shows 5 from mLevel.
    ZelkoStageCommonEvent* events = ZelkoStageCommonEvent::Instance();
    events->StageTimeEvent(CurLevel());
    events->StageSuccessEvent(CurLevel());
}

void GameLogic::WinGame() {
    IsEnd = true;
    IsWin = true;
    PlaySound(SoundType::Win);
    GameManager* manager = GameManager::Instance();
    // Kept with the level, which is saved at once: a player who has won needs no first-run hint.
    DataManager::Instance()->SetBool(DataKey::LevelWon, true);
    // Not capped at the twenty levels of the asset: past them GetLevelData hands out a default
    // record, so play goes on.
    manager->SetCurLevel(eng::AddSaturated(manager->CurLevel(), 1));
    if (mEnemyTimer) mEnemyTimer->CancelTimer();
    ArmyManager::Service().Win();
    EnemyManager::Service().Lose();
    if (BlockSlider* slider = mSlider.Get()) slider->mIsActive = false;
    UIManager::Close<PanelGame>();
    Invoke("DelayWin", 0.5f, eng::Bind(this, &GameLogic::DelayWin));
}

void GameLogic::DelayWin() {
    // Uses mLevel, because the saved level already points to the next one by now.
    if (PanelWin* panel = UIManager::Open<PanelWin>()) panel->ShowResult(mLevel, mFriendPoints, mEnemyPoints);
}

void GameLogic::DelayLose() {
    if (PanelLose* panel = UIManager::Open<PanelLose>()) panel->ShowResult(mLevel, mFriendPoints, mEnemyPoints);
}

}  // namespace game
