/*
 * Forwards the flag to a static call, so no particular recogniser is addressed.
 */
#include "game/ui/UICompatibility.h"

#include "engine/ui/SwipeRecognizer.h"

namespace game {

void UICompatibility::SetCompatibility(bool pValue) { eng::SwipeRecognizer::SetInterfaceCompatibility(pValue); }

}  // namespace game
