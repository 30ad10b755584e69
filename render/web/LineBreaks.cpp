#include "render/LineBreaks.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace render {
namespace {

// Asks the page's line breaker (Unicode's rules: the npm `linebreak` package's class, as
// Module.LineBreaker or, bundled as linebreak.js, globalThis.GridLegionLineBreaker) where lines may end. Marks out[i] 1 where a line may end after code point i, 2 where it
// must; returns 0 when the page has no breaker. The call is synchronous: no promise is involved.
// clang-format off
EM_JS(int, gl_line_breaks, (const unsigned* text, int count, unsigned char* out), {
    var Breaker = Module["LineBreaker"] || globalThis["GridLegionLineBreaker"];
    if (!Breaker) return 0;
    var s = "";
    var ofUnit = [];  // code point index of each UTF-16 unit that starts one
    for (var i = 0; i < count; ++i) {
        ofUnit[s.length] = i;
        s += String.fromCodePoint(HEAPU32[(text >> 2) + i]);
    }
    ofUnit[s.length] = count;
    var breaker = new Breaker(s), b;
    while ((b = breaker.nextBreak())) {
        var next = ofUnit[b.position];
        if (next !== undefined && next > 0) HEAPU8[out + next - 1] = b.required ? 2 : 1;
    }
    return 1;
});
// clang-format on

}  // namespace

std::vector<bool> LineBreakOpportunities(const std::vector<char32_t>& pText) {
    std::vector<bool> out(pText.size(), false);
    if (pText.empty()) return out;
    const std::vector<unsigned> text(pText.begin(), pText.end());
    std::vector<unsigned char> breaks(text.size(), 0);
    if (!gl_line_breaks(text.data(), static_cast<int>(text.size()), breaks.data())) {
        static bool warned = false;
        if (!warned) eng::Log::Warning("No line breaker in the page: lines wrap at spaces only");
        warned = true;
        for (size_t i = 0; i < text.size(); ++i) breaks[i] = text[i] == U' ';
    }
    for (size_t i = 0; i < breaks.size(); ++i) out[i] = breaks[i] != 0;
    out.back() = true;
    return out;
}

}  // namespace render
