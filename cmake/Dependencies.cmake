# Each library with the oldest version whose features the code uses, so a too-old system fails
# here with the library's name instead of later with a missing function.
find_package(PkgConfig REQUIRED)
find_package(glm 0.9.9 REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(spdlog 1.8 REQUIRED CONFIG)
find_package(CLI11 2.0 REQUIRED CONFIG)
find_package(SQLite3 3.16 REQUIRED)  # pragma_table_info() as a table
find_package(CURL 7.87 REQUIRED)     # CURLOPT_PROTOCOLS_STR, CURLOPT_QUICK_EXIT
find_package(Threads REQUIRED)
# The physics room's speed work reads Bullet's object layout (engine/physics/BulletLayout.h), which
# was measured on this Bullet and no other: another version is an upgrade to make on purpose, by
# measuring the layout again, not one to take without a word.
set(GL_BULLET_VERSION 3.24)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet=${GL_BULLET_VERSION})
if(GL_BUILD_TESTS)
  find_package(GTest 1.10 REQUIRED CONFIG)  # GTEST_SKIP
endif()
if(GL_BUILD_BENCH)
  find_package(benchmark 1.5 REQUIRED CONFIG)
endif()
if(GL_BUILD_RENDER)
  find_package(SDL2 2.0.18 REQUIRED CONFIG)
  find_package(SDL2_ttf 2.0.18 REQUIRED CONFIG)   # TTF_GlyphIsProvided32
  find_package(SDL2_mixer 2.6 REQUIRED CONFIG)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy>=1.5)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)  # only calls every release has
  pkg_check_modules(UNIBREAK REQUIRED IMPORTED_TARGET libunibreak>=1.1)    # set_linebreaks_utf32
endif()

# What only this platform links: the network and the render layer's GL, font and line-break services.
set(GL_PLATFORM_NET_DEPS CURL::libcurl)
if(GL_BUILD_RENDER)
  set(GL_RENDER_PLATFORM_DEPS PkgConfig::EPOXY PkgConfig::FONTCONFIG PkgConfig::UNIBREAK)
endif()
