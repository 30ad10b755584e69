# The web build's libraries: those built for the web by scripts/web-libs.sh (found below
# GL_WEB_PREFIX), and the header-only ones taken from the build machine's own packages. The
# machine's /usr/include cannot be searched as a whole (its C library headers are not the web's),
# so each header-only library is reached through a folder of links holding only it.
if(NOT GL_WEB_PREFIX OR NOT EXISTS "${GL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GL_WEB_PREFIX must name the web libraries' prefix (run scripts/build-web.sh)")
endif()

set(gl_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${gl_host_headers} ${gl_host_headers}/stb)
foreach(dir glm nlohmann spdlog fmt CLI)
  file(CREATE_LINK /usr/include/${dir} ${gl_host_headers}/${dir} SYMBOLIC)
endforeach()
foreach(h stb_image.h stb_image_write.h)
  file(CREATE_LINK /usr/include/stb/${h} ${gl_host_headers}/stb/${h} SYMBOLIC)
endforeach()

function(gl_web_interface name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${W_INCLUDES})
  target_link_libraries(${name} INTERFACE ${W_LIBS})
  target_compile_definitions(${name} INTERFACE ${W_DEFINES})
endfunction()

set(P ${GL_WEB_PREFIX})
gl_web_interface(glm::glm INCLUDES ${gl_host_headers})
gl_web_interface(nlohmann_json::nlohmann_json INCLUDES ${gl_host_headers})
# spdlog and fmt both header-only: nothing of the machine's compiled copies is linked.
gl_web_interface(spdlog::spdlog INCLUDES ${gl_host_headers} DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
gl_web_interface(CLI11::CLI11 INCLUDES ${gl_host_headers})
gl_web_interface(PkgConfig::STB INCLUDES ${gl_host_headers}/stb)
gl_web_interface(SQLite::SQLite3 INCLUDES ${P}/include LIBS ${P}/lib/libsqlite3.a)
gl_web_interface(PkgConfig::BULLET INCLUDES ${P}/include/bullet
  LIBS ${P}/lib/libBulletDynamics.a ${P}/lib/libBulletCollision.a ${P}/lib/libLinearMath.a)
gl_web_interface(SDL2::SDL2 INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2.a)
gl_web_interface(SDL2_ttf::SDL2_ttf INCLUDES ${P}/include/SDL2
  LIBS ${P}/lib/libSDL2_ttf.a ${P}/lib/libfreetype.a)
gl_web_interface(SDL2_mixer::SDL2_mixer INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2_mixer.a)
gl_web_interface(Threads::Threads LIBS -pthread)
if(GL_BUILD_BENCH)
  gl_web_interface(benchmark::benchmark INCLUDES ${P}/include LIBS ${P}/lib/libbenchmark.a)
  gl_web_interface(benchmark::benchmark_main LIBS ${P}/lib/libbenchmark_main.a)
endif()

# What only one platform links: the network and the render layer's font and line-break services.
set(GL_PLATFORM_NET_DEPS "")
set(GL_RENDER_PLATFORM_DEPS "")
