#pragma once
#include <vector>

namespace render {

// Where a line may end, by Unicode's line breaking rules: after spaces and hyphens, between two
// ideographs, but never before closing punctuation ("。", "」", "!") nor after opening punctuation.
// Element i tells whether a line may end after code point i; the last element is always true.
std::vector<bool> LineBreakOpportunities(const std::vector<char32_t>& pText);

}  // namespace render
