/*
 * Keeps one process-wide flag, true until a caller sets it, behind two accessors.
 */
#include "engine/core/Presentation.h"

namespace eng {
namespace {

bool& Shown() {
    static bool sShown = true;
    return sShown;
}

}  // namespace

bool Presentation::IsShown() { return Shown(); }
void Presentation::SetShown(bool pShown) { Shown() = pShown; }

}  // namespace eng
