/*
 * Lets scripts and bots play and inspect the running game through its singletons and interface
 * objects. Each call looks its target up afresh and keeps nothing between calls, so a scene change
 * cannot leave a stale pointer here. Actions first check that their panel is open, their element
 * is active or the board is ready, and report false otherwise. Queries fall back to null, false,
 * zero or empty text when their object is absent, and Dump gathers them into one JSON object. The
 * GameManager must already exist, since Game() uses its instance untested.
 */
#include "GameDriver.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SwipeRecognizer.h"
#include "game/battle/ArmyManager.h"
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

// Takes null so that callers can pass a lookup's result straight in; otherwise the answer is the
// button's own.
bool ClickButton(eng::Button* pButton) { return pButton && pButton->Click(); }

// The path is resolved from the UIManager's own transform, so it begins with a panel's name. Being
// found says nothing about being visible: callers test activity themselves.
eng::GameObject* FindUi(const std::string& pPath) {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) return nullptr;
    eng::Transform* t = ui->GetGameObject().GetTransform().Find(pPath);
    return t ? &t->GetGameObject() : nullptr;
}

// The panel of that class while it is open, else null.
template <class Panel>
Panel* OpenPanel() {
    game::UIManager* ui = game::UIManager::Instance();
    Panel* panel = ui ? ui->GetUI<Panel>() : nullptr;
    // The UIManager can hand out a panel that is not open; it counts as absent here, so no caller
    // acts on a closed panel.
    return panel && panel->IsOpened() ? panel : nullptr;
}

}  // namespace

game::GameLogic* GameDriver::Game() {
    game::GameLogic* game = game::GameManager::Instance()->CurGame.Get();
    // CurGame can still refer to a controller that has been destroyed, so the pointer alone does
    // not prove a level exists.
    return game && !game->IsDestroyed() ? game : nullptr;
}

game::BlockSlider* GameDriver::Board() {
    game::GameLogic* game = Game();
    return game ? game->Board() : nullptr;
}

bool GameDriver::BoardAccepts() {
    game::BlockSlider* board = Board();
    return board && board->AcceptsSwipe();
}

bool GameDriver::BoardSettling() {
    game::BlockSlider* board = Board();
    return board && board->IsSettling();
}

bool GameDriver::IsShown(const std::string& pPath) {
    eng::GameObject* go = FindUi(pPath);
    // Activity is taken through the hierarchy, so an element that is itself active under an
    // inactive parent is not shown.
    return go && go->IsActiveInHierarchy();
}

bool GameDriver::IsMainPanelOpen() { return OpenPanel<game::PanelMain>() != nullptr; }

bool GameDriver::IsFightShown() {
    const game::PanelGame* panel = OpenPanel<game::PanelGame>();
    return panel && panel->ShownFightButton();
}

bool GameDriver::IsStuckTipShown() {
    const game::PanelGame* panel = OpenPanel<game::PanelGame>();
    return panel && panel->IsStuckTipShown();
}

bool GameDriver::Tap() {
    const game::PanelMain* panel = OpenPanel<game::PanelMain>();
    return panel && ClickButton(panel->StartButton());
}

// The swipe goes through the recognizer, not to the board directly, so other listeners get it as
// well. The board is asked first, so true means it was ready when the swipe was sent.
bool GameDriver::Swipe(eng::SwipeDirection pDirection) {
    if (!BoardAccepts()) return false;
    eng::SwipeRecognizer::Swipe(pDirection);
    return true;
}

bool GameDriver::Fight() {
    const game::PanelGame* panel = OpenPanel<game::PanelGame>();
    return panel && ClickButton(panel->ShownFightButton());
}

bool GameDriver::Click(const std::string& pPath) {
    eng::GameObject* go = FindUi(pPath);
    // An inactive element is refused before its button is looked for; an element without a Button
    // gives null, hence false.
    return go && go->IsActiveInHierarchy() && ClickButton(go->GetComponent<eng::Button>());
}

bool GameDriver::Type(const std::string& pPath, const std::string& pText) {
    eng::GameObject* go = FindUi(pPath);
    eng::InputField* field = go ? go->GetComponent<eng::InputField>() : nullptr;
    if (!field || !field->IsActiveAndEnabled()) return false;
    // Cleared first, because typing adds to what the field holds.
    field->SetText("");
    field->TypeText(pText);
    return true;
}

// The win panel has precedence: while it is open its button decides the answer, and the lose panel
// is not tried.
bool GameDriver::PressResult() {
    if (const game::PanelWin* win = OpenPanel<game::PanelWin>()) return ClickButton(win->ContinueButton());
    if (const game::PanelLose* lose = OpenPanel<game::PanelLose>()) return ClickButton(lose->RetryButton());
    return false;
}

std::string GameDriver::Phase() {
    const game::GameLogic* game = Game();
    // Tested before the fight, so a level that has ended gives empty text even though its fight
    // had started.
    if (!game || !game->InPlay()) return "";
    if (!game->FightStarted()) return "board";
    return game->MarchingToDoor() ? "march to the door" : "battle";
}

int GameDriver::FriendAlive() {
    game::ArmyManager* army = game::ArmyManager::Instance();
    // Zero stands both for an army with nobody left and for no army manager at all; Phase() helps
    // tell them apart.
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
    // Without a board a default model stands in, so the result keeps its SIDE rows of SIDE entries
    // and readers need no special case.
    const game::BoardModel model = board ? board->Model() : game::BoardModel();
    for (int r = 0; r < game::BoardModel::SIDE; ++r) {
        nlohmann::ordered_json row = nlohmann::ordered_json::array();
        for (int c = 0; c < game::BoardModel::SIDE; ++c) {
            const auto& cell = model.At(game::BlockCoord{r, c});
            // An empty cell becomes null instead of being left out, so an entry's row and column
            // are its place on the board.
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
    for (const game::SoldierUnit* s : pGroup->LivingSoldiers()) {
        const glm::vec3 at = s->GetTransform().GetPosition();
        // Centimetres keep the line short and say enough to find a soldier nobody reaches.
        auto cm = [](float pValue) { return std::round(static_cast<double>(pValue) * 100.0) / 100.0; };
        // Rounding is done in double: 1.2345 becomes 123.45, then 123, then 1.23, whereas a float
        // would print with a long tail of digits. Pairs that start with a string make a JSON
        // object, while the three bare numbers of "at" make an array.
        list.push_back({{"type", s->UnitType},
                        {"grade", s->Grade},
                        {"hp", s->CurHp()},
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
    // An ordered object keeps insertion order, so the order of these assignments is the order of
    // the keys in the output.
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
