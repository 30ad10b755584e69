# Where `cmake --install` puts things. Paths are relative to the prefix, so the installed tree
# works under any prefix and keeps working when moved: the program finds its data by the fixed
# relative path from its own folder to the data folder.
include(GNUInstallDirs)
option(GL_DEBIAN_LAYOUT
  "Lay the install out as a Debian package does: the program in games/, its data in share/games/gridlegion, copyright and changelog.gz as documentation"
  OFF)
if(GL_DEBIAN_LAYOUT)
  set(GL_INSTALL_BINDIR games)
  set(GL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/gridlegion)
else()
  set(GL_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(GL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/gridlegion)
endif()
set(GL_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/gridlegion)
file(RELATIVE_PATH GL_ASSETS_FROM_BINARY /prefix/${GL_INSTALL_BINDIR} /prefix/${GL_INSTALL_DATADIR}/assets)
