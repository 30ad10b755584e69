#pragma once
// The platform's GL: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0 (WebGL2) in a
// browser. The renderer uses only calls both have. Shaders are written without a version line:
// GlProgram puts this platform's in front of them.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace render {

// The web's window is the page's canvas: there is no display server to look for, and the context
// is OpenGL ES.
#ifdef __EMSCRIPTEN__
inline constexpr bool IN_BROWSER = true;
// ES has no default precision for floats in fragment shaders.
inline constexpr const char* SHADER_PREAMBLE = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr bool IN_BROWSER = false;
inline constexpr const char* SHADER_PREAMBLE = "#version 330 core\n";
#endif

}  // namespace render
