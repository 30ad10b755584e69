#include "render/FontLookup.h"

#include <SDL_ttf.h>
#include <sys/stat.h>

#include "render/WebFonts.h"

namespace render {
namespace {

bool IsFile(const char* pPath) {
    struct stat st {};
    return ::stat(pPath, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// The web build carries DejaVu Sans in its own file system; there is no other family to ask for.
std::string FontLookup::Family(const std::string& pFamily, bool pBold, bool& pExact) {
    const char* path = pBold ? WEB_FONT_BOLD : WEB_FONT_REGULAR;
    pExact = pFamily == "DejaVu Sans";
    return IsFile(path) ? path : std::string();
}

// The CJK face is large and most players never need it: the page fetches it only for a language
// that needs it and puts it in place before the game starts.
std::string FontLookup::Covering(char32_t pCode, const std::string&) {
    if (!IsFile(WEB_FONT_CJK) || (!TTF_WasInit() && TTF_Init() != 0)) return {};
    TTF_Font* face = TTF_OpenFont(WEB_FONT_CJK, 12);
    const bool has = face && TTF_GlyphIsProvided32(face, pCode);
    if (face) TTF_CloseFont(face);
    return has ? WEB_FONT_CJK : std::string();
}

}  // namespace render
