#pragma once

namespace eng {

// Makes sure the pointer state, the keyboard focus and swipe listeners are dropped on Runtime::Reset.
void EnsureUIResetHook();

}  // namespace eng
