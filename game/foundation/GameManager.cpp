#include "game/foundation/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/TestData.h"
#include "game/foundation/TimerManager.h"

namespace game {

namespace {
constexpr const char* KEY_CUR_LEVEL = "CurLevel";
constexpr const char* KEY_FIRST_IN = "FirstIn";
constexpr int DEFAULT_TEST_SKIN = 2;
}  // namespace

int GameManager::CurLevel() const {
    const int level = DataManager::Instance()->GetInt(KEY_CUR_LEVEL, 1);
    if (level >= 1) return level;
    // No level below 1 exists; the stored value is left for the next win to replace.
    if (!mWarnedLowLevel)
        eng::Log::Warning("GameManager: the saved \"CurLevel\" is " + std::to_string(level) + "; level 1 is played");
    mWarnedLowLevel = true;
    return 1;
}

void GameManager::SetCurLevel(int pValue) {
    DataManager::Instance()->SetInt(KEY_CUR_LEVEL, pValue);
    // Progress must survive a crash or a killed process.
    eng::Preferences::Save();
}

void GameManager::SetDefault() {
    DataManager* data = DataManager::Instance();
    if (!data->GetBool(KEY_FIRST_IN)) {
        data->SetBool(KEY_FIRST_IN, true);
        data->SetBool(DataKey::ToggleSound, true);
        data->SetBool(DataKey::ToggleVibrate, true);
    }
    // Only the key's presence matters: each new build finds its own identifier missing once.
    const std::string& build = eng::Device::BuildId();
    if (!eng::Preferences::HasKey(build)) {
        eng::Preferences::SetInt(build, 1);
        SetDebugDefault();
    }
    eng::Preferences::Save();
}

void GameManager::SetDebugDefault() { DataManager::Instance()->SetInt(TestData::TestSkin, DEFAULT_TEST_SKIN); }

void GameManager::LoadLevel() {
    // No timer of the old scene may fire into the new one.
    TimerManager::Instance()->ClearAll();
    eng::Preferences::Save();
    eng::SceneManager::LoadScene(BATTLE_SCENE);
}

}  // namespace game
