/*
 * Finds font files through fontconfig, either by family and weight or by a character and language.
 * Each lookup builds a pattern of what it wants and hands it to one shared matcher, with a
 * callback that inspects the closest match. The matcher destroys the pattern on every path and
 * returns the file's path, or an empty string when nothing is accepted.
 */
#include "render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

namespace render {
namespace {

// The best face for pPattern (which this takes), with pAccept to judge it; empty when none is.
template <typename Accept>
std::string BestFile(FcPattern* pPattern, Accept pAccept) {
    std::string file;
    if (!pPattern) return file;
    if (FcInit()) {
        // FcFontMatch expects both substitutions first: the configuration's rules, then defaults
        // for whatever the pattern leaves unset.
        FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
        FcDefaultSubstitute(pPattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pPattern, &result)) {
            FcChar8* path = nullptr;
            // The path string belongs to the match, so it is copied into file before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path && pAccept(match))
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
    }
    FcPatternDestroy(pPattern);
    return file;
}

}  // namespace

std::string FontLookup::Family(const std::string& pFamily, bool pBold, bool& pExact) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(pFamily.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, pBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    pExact = false;
    return BestFile(pattern, [&](FcPattern* pMatch) {
        FcChar8* family = nullptr;
        // A font can list several family names, so each is compared, ignoring case. A substitute
        // font is still accepted and only leaves pExact false.
        for (int i = 0; FcPatternGetString(pMatch, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(family), pFamily.c_str()) == 0) pExact = true;
        return true;
    });
}

std::string FontLookup::Covering(char32_t pCode, const std::string& pLanguage) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    if (!pattern || !wanted) {
        if (pattern) FcPatternDestroy(pattern);
        if (wanted) FcCharSetDestroy(wanted);
        return {};
    }
    FcCharSetAddChar(wanted, pCode);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);  // the pattern holds its own reference
    // The language only steers the match; a face is accepted for having the glyph, even if it
    // lacks the language.
    if (!pLanguage.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(pLanguage.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    // The closest match need not have the glyph (fontconfig always answers something): check it.
    return BestFile(pattern, [&](FcPattern* pMatch) {
        FcCharSet* has = nullptr;
        return FcPatternGetCharSet(pMatch, FC_CHARSET, 0, &has) == FcResultMatch && has &&
               FcCharSetHasChar(has, pCode);
    });
}

}  // namespace render
