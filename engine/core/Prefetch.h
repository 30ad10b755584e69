#pragma once

namespace eng {

// Asks the memory for pLines cache lines from pAt on, for a loop that will read them shortly: with
// thousands of records a pass waits on memory more than it works. Inlined by force, here and in
// any function that only calls it: a call that only prefetches writes nothing, so the compiler
// counts it as doing nothing and drops it.
[[gnu::always_inline]] inline void PrefetchLines(const void* pAt, int pLines) {
    for (int line = 0; line < pLines; ++line) __builtin_prefetch(static_cast<const char*>(pAt) + line * 64);
}

}  // namespace eng
