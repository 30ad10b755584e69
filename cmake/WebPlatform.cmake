# Compile and link options of the web build (emscripten). The game has a few catch sites, so C++
# exceptions are on; the network thread needs shared memory, so everything is built with -pthread
# (the page must then be served cross-origin isolated). The main loop is turned inside out, so no
# ASYNCIFY is needed.
add_compile_options(-fexceptions -pthread)
add_link_options(-fexceptions -pthread)
# The physics' SSE paths run on WebAssembly's SIMD (every current browser has it): the same code,
# so the same sums in the same order, as on the desktop.
add_compile_options(-msimd128 -msse2)
add_link_options(-msimd128)
# Where the program finds its data assets: packed into its file system at this path.
set(GL_PACKED_ASSETS /assets)
# This standard library has the coroutine types only in their pre-standard header.
add_compile_options(-Wno-deprecated-experimental-coroutine)
