#include "GameDriver.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SwipeRecognizer.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/Door.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/board/BlockSlider.h"
#include "game/board/BoardModel.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameManager.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelWin.h"
#include "game/ui/UIManager.h"

namespace {

bool ClickButton(eng::Button* pButton) { return pButton && pButton->Click(); }

eng::GameObject* FindUi(const std::string& pPath) {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) return nullptr;
    eng::Transform* t = ui->GetGameObject().GetTransform().Find(pPath);
    return t ? &t->GetGameObject() : nullptr;
}

bool Shown(const eng::Component* pComponent) { return pComponent && pComponent->GetGameObject().IsActiveInHierarchy(); }

}  // namespace

game::GameLogic* GameDriver::Game() {
    game::GameLogic* game = game::GameManager::Instance()->CurGame.Get();
    return game && !game->IsDestroyed() ? game : nullptr;
}

game::BlockSlider* GameDriver::Board() {
    game::GameLogic* game = Game();
    return game ? game->mSlider.Get() : nullptr;
}

bool GameDriver::BoardAccepts() {
    game::BlockSlider* board = Board();
    return board && board->mIsActive && !board->mIsOperating;
}

bool GameDriver::BoardSettling() {
    game::BlockSlider* board = Board();
    return board && board->mIsOperating;
}

bool GameDriver::IsShown(const std::string& pPath) {
    eng::GameObject* go = FindUi(pPath);
    return go && go->IsActiveInHierarchy();
}

bool GameDriver::IsMainPanelOpen() {
    game::UIManager* ui = game::UIManager::Instance();
    game::PanelMain* panel = ui ? ui->GetUI<game::PanelMain>() : nullptr;
    return panel && panel->IsOpened();
}

bool GameDriver::IsFightShown() {
    game::UIManager* ui = game::UIManager::Instance();
    game::PanelGame* panel = ui ? ui->GetUI<game::PanelGame>() : nullptr;
    if (!panel || !panel->IsOpened()) return false;
    return Shown(panel->mBtnFight.Get()) || Shown(panel->mBtnFight2.Get());
}

bool GameDriver::IsStuckTipShown() {
    game::UIManager* ui = game::UIManager::Instance();
    game::PanelGame* panel = ui ? ui->GetUI<game::PanelGame>() : nullptr;
    return panel && panel->IsOpened() && panel->mGobStuck && panel->mGobStuck->IsActiveInHierarchy();
}

bool GameDriver::Tap() {
    game::UIManager* ui = game::UIManager::Instance();
    game::PanelMain* panel = ui ? ui->GetUI<game::PanelMain>() : nullptr;
    return panel && panel->IsOpened() && ClickButton(panel->mBtnBG.Get());
}

bool GameDriver::Swipe(eng::SwipeDirection pDirection) {
    if (!BoardAccepts()) return false;
    eng::SwipeRecognizer::Swipe(pDirection);
    return true;
}

bool GameDriver::Fight() {
    game::UIManager* ui = game::UIManager::Instance();
    game::PanelGame* panel = ui ? ui->GetUI<game::PanelGame>() : nullptr;
    if (!panel || !panel->IsOpened()) return false;
    if (Shown(panel->mBtnFight.Get())) return ClickButton(panel->mBtnFight.Get());
    if (Shown(panel->mBtnFight2.Get())) return ClickButton(panel->mBtnFight2.Get());
    return false;
}

bool GameDriver::Click(const std::string& pPath) {
    eng::GameObject* go = FindUi(pPath);
    return go && go->IsActiveInHierarchy() && ClickButton(go->GetComponent<eng::Button>());
}

bool GameDriver::Type(const std::string& pPath, const std::string& pText) {
    eng::GameObject* go = FindUi(pPath);
    eng::InputField* field = go ? go->GetComponent<eng::InputField>() : nullptr;
    if (!field || !field->IsActiveAndEnabled()) return false;
    field->SetText("");
    field->TypeText(pText);
    return true;
}

bool GameDriver::PressResult() {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) return false;
    if (game::PanelWin* win = ui->GetUI<game::PanelWin>(); win && win->IsOpened())
        return ClickButton(win->mBtnContinue.Get());
    if (game::PanelLose* lose = ui->GetUI<game::PanelLose>(); lose && lose->IsOpened())
        return ClickButton(lose->mBtnRetry.Get());
    return false;
}

std::string GameDriver::Phase() {
    game::GameLogic* game = Game();
    if (!game || game->IsEnd || !game->mUIGame) return "";
    if (!game->FightStarted()) return "board";
    game::Door* door = game->mDoor.Get();
    return door && door->IsEnabled() ? "march to the door" : "battle";
}

int GameDriver::FriendAlive() {
    game::ArmyManager* army = game::ArmyManager::Instance();
    return army ? army->SoldierCount() : 0;
}

int GameDriver::EnemyAlive() {
    game::EnemyManager* enemy = game::EnemyManager::Instance();
    return enemy ? enemy->SoldierCount() : 0;
}

int GameDriver::FriendPoints() {
    game::ArmyManager* army = game::ArmyManager::Instance();
    return army ? army->GetArmyPoint() : 0;
}

int GameDriver::EnemyPoints() {
    game::EnemyManager* enemy = game::EnemyManager::Instance();
    return enemy ? enemy->GetArmyPoint() : 0;
}

nlohmann::ordered_json GameDriver::BoardJson() {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    game::BlockSlider* board = Board();
    const game::BoardModel model = board ? board->Model() : game::BoardModel();
    for (int r = 0; r < game::BoardModel::SIDE; ++r) {
        nlohmann::ordered_json row = nlohmann::ordered_json::array();
        for (int c = 0; c < game::BoardModel::SIDE; ++c) {
            const auto& cell = model.At(game::BlockCoord{r, c});
            if (cell)
                row.push_back({{"type", cell->SoldierType}, {"weapon", cell->WeaponType}, {"grade", cell->Grade}});
            else
                row.push_back(nullptr);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

nlohmann::ordered_json GameDriver::SoldiersJson(const game::GroupManager* pGroup) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (!pGroup) return list;
    for (const auto& ref : pGroup->mSoldierList) {
        const game::SoldierUnit* s = ref.Get();
        if (!s || s->IsDead()) continue;
        const glm::vec3 at = s->GetTransform().GetPosition();
        // Centimetres keep the line short and say enough to find a soldier nobody reaches.
        auto cm = [](float pValue) { return std::round(static_cast<double>(pValue) * 100.0) / 100.0; };
        list.push_back({{"type", s->UnitType},
                        {"grade", s->Grade},
                        {"hp", s->mCurHp},
                        {"state", s->CurrentState},
                        {"shown", s->GetGameObject().IsActiveInHierarchy()},
                        {"at", {cm(at.x), cm(at.y), cm(at.z)}}});
    }
    return list;
}

nlohmann::ordered_json GameDriver::Dump() {
    nlohmann::json panels = nlohmann::json::array();
    if (game::UIManager* ui = game::UIManager::Instance())
        for (game::BasePanel* p : ui->OpenedPanels())
            if (p->IsOpened()) panels.push_back(p->ClassName());
    nlohmann::ordered_json out;
    out["board"] = BoardJson();
    out["friend_points"] = FriendPoints();
    out["enemy_points"] = EnemyPoints();
    out["friend_alive"] = FriendAlive();
    out["enemy_alive"] = EnemyAlive();
    out["panels"] = std::move(panels);
    out["friends"] = SoldiersJson(game::ArmyManager::Instance());
    out["enemies"] = SoldiersJson(game::EnemyManager::Instance());
    return out;
}
