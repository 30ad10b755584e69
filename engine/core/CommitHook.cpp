/*
 * Holds the listener in an atomic, loaded once per commit so a concurrent Set(nullptr) cannot null
 * it between test and call.
 */
#include "engine/core/CommitHook.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<CommitHook::Listener> gListener{nullptr};
}

void CommitHook::Set(Listener pListener) { gListener.store(pListener); }

void CommitHook::Committed() {
    if (const Listener listener = gListener.load()) listener();
}

}  // namespace eng
