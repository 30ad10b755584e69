#pragma once

namespace eng {

// Asks the memory for pLines cache lines from pAt on, for a loop that will read them shortly: with
// thousands of records a pass waits on memory more than it works.
inline void PrefetchLines(const void* pAt, int pLines) {
    for (int line = 0; line < pLines; ++line) __builtin_prefetch(static_cast<const char*>(pAt) + line * 64);
}

}  // namespace eng
