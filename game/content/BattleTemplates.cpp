#include "game/content/BattleTemplates.h"

namespace game {

void BattleTemplates::Register() {}

}  // namespace game
