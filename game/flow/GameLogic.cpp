#include "game/flow/GameLogic.h"

namespace game {

void GameLogic::Start() {}
void GameLogic::StartGame() {}
void GameLogic::StartSlide() {}
void GameLogic::OnSlideStuck() {}
void GameLogic::RefreshArmy() {}
void GameLogic::Fight() {}
void GameLogic::StartFight() {}
void GameLogic::GenerateEnemy() {}
void GameLogic::ArmySoldierDone() {}
void GameLogic::EnemySoldierDone() {}

void GameLogic::WinGame() {
    IsEnd = true;
    IsWin = true;
}

void GameLogic::LoseGame() {
    IsEnd = true;
    IsWin = false;
}

void GameLogic::DelayWin() {}
void GameLogic::DelayLose() {}

}  // namespace game
