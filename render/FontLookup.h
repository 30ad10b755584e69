#pragma once
#include <string>

namespace render {

// Font files as the system's fontconfig answers for them, so the game finds the fonts wherever a
// distribution keeps them and honours what the user has configured.
class FontLookup {
public:
    // The file of pFamily's regular or bold face, or fontconfig's substitute for it when the family
    // is not installed (pExact then false). Empty when fontconfig has no font at all.
    static std::string Family(const std::string& pFamily, bool pBold, bool& pExact);
    // The file of a face that has a glyph for pCode, preferring faces made for pLanguage (an
    // RFC 3066 tag such as "zh-cn"). Empty when no installed face has it.
    static std::string Covering(char32_t pCode, const std::string& pLanguage);
};

}  // namespace render
