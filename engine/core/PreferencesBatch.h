#pragma once
#include "engine/core/Preferences.h"

namespace eng {

// The saves made while it lives become one commit when it goes (Preferences::BeginBatch).
class PreferencesBatch {
public:
    PreferencesBatch() { Preferences::BeginBatch(); }
    ~PreferencesBatch() { Preferences::EndBatch(); }
    PreferencesBatch(const PreferencesBatch&) = delete;
    PreferencesBatch& operator=(const PreferencesBatch&) = delete;
};

}  // namespace eng
