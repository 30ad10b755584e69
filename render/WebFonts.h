#pragma once

namespace render {

// Where the web build's fonts lie in its file system. The two Latin faces are packed with the
// program; the page writes the CJK face before the program starts, when the language needs it.
inline constexpr const char* WEB_FONT_REGULAR = "/fonts/DejaVuSans.ttf";
inline constexpr const char* WEB_FONT_BOLD = "/fonts/DejaVuSans-Bold.ttf";
inline constexpr const char* WEB_FONT_CJK = "/fonts/cjk.ttf";

}  // namespace render
