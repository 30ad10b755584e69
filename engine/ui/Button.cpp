/*
 * Passes a click to one listener shared by all buttons, then to the button's own, provided the
 * button is interactable.
 */
#include "engine/ui/Button.h"

namespace eng {
namespace {
std::function<void()>& AnyClick() {
    static std::function<void()> sListener;
    return sListener;
}
}  // namespace

void Button::SetAnyClickListener(std::function<void()> pListener) { AnyClick() = std::move(pListener); }

bool Button::Click() {
    if (!IsInteractable()) return false;
    if (const std::function<void()>& any = AnyClick()) any();
    mOnClick.Invoke();
    return true;
}

}  // namespace eng
