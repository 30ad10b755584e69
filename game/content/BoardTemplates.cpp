#include "game/content/BoardTemplates.h"

namespace game {

void BoardTemplates::Register() {}

}  // namespace game
