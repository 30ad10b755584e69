#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/foundation/D_MonoSingleton.h"
#include "game/foundation/LevelData.h"

namespace game {

class GameLogic;

// Keeps the saved level number, the running level's data and the running level-flow controller.
//
// Saving: the preference store reaches disk only through eng::Preferences::Save. GameManager saves
// after SetDefault, after every SetCurLevel and before every battle-scene load (which also puts any
// settings changed on the panels on disk); the application saves once more when it stops.
class GameManager : public D_MonoSingleton<GameManager> {
public:
    static constexpr int BATTLE_SCENE = 1;

    // The saved "CurLevel", 1 when missing or unreadable; a stored level below 1 reads as 1 (with
    // one warning).
    int CurLevel() const;
    // Stores "CurLevel" at once.
    void SetCurLevel(int pValue);

    // First-run and build defaults.
    void SetDefault();
    // "TestSkin" = 2.
    void SetDebugDefault();
    // Clears every timer, then loads the battle scene in place of the loaded one (at the end of
    // this frame; a battle scene already loaded restarts).
    void LoadLevel();

    // The level-flow controller of the running battle scene; empty once that scene is gone.
    eng::Ref<GameLogic> CurGame;
    // The running level's record.
    std::shared_ptr<LevelData> CurLevelData;

private:
    mutable bool mWarnedLowLevel = false;
};

}  // namespace game
