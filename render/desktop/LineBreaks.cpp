/*
 * Turns the linebreak library's verdicts into one flag per code point, true where a line may end
 * after it.
 */
#include "render/LineBreaks.h"

#include <linebreak.h>

#include <mutex>

namespace render {

std::vector<bool> LineBreakOpportunities(const std::vector<char32_t>& pText) {
    static std::once_flag once;
    std::call_once(once, init_linebreak);
    std::vector<bool> out(pText.size(), false);
    if (pText.empty()) return out;
    const std::vector<utf32_t> text(pText.begin(), pText.end());
    std::vector<char> breaks(text.size());
    set_linebreaks_utf32(text.data(), text.size(), nullptr, breaks.data());
    for (size_t i = 0; i < breaks.size(); ++i)
        out[i] = breaks[i] == LINEBREAK_ALLOWBREAK || breaks[i] == LINEBREAK_MUSTBREAK;
    // The end of the text counts as a break whatever the library answered; back() relies on the
    // empty-text return above.
    out.back() = true;
    return out;
}

}  // namespace render
