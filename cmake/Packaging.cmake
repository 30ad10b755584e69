# `cpack -G DEB` in a build configured with GL_DEBIAN_LAYOUT=ON and CMAKE_INSTALL_PREFIX=/usr makes
# the Debian package; scripts/package.sh does both and checks the result with lintian.
set(CPACK_PACKAGE_NAME gridlegion)
set(CPACK_PACKAGE_VENDOR "The Grid Legion developers")
set(CPACK_PACKAGE_CONTACT "The Grid Legion developers <dev@gridlegion.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "merge soldier blocks, then send the army into battle")
set(CPACK_PACKAGE_DESCRIPTION "Each level opens on a 4 x 4 board of blocks that carry frozen soldiers.
Swiping merges soldiers of the same grade into stronger ones, and a soldier
that meets a weapon block takes it up. When the army looks strong enough, a
press of fight brings both armies to life for a battle under physics.
.
The game runs in a window or headless, with bots and input scripts for
automated runs.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://gridlegion.org/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Found at run time, not linked: the fonts the text is drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
