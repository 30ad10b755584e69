# A folder's web/ subfolder holds the browser's side of a seam and its desktop/ subfolder the
# desktop's: each build takes its own and leaves the other's out.
function(gl_platform_sources pList)
  if(EMSCRIPTEN)
    list(FILTER ${pList} EXCLUDE REGEX "/desktop/[^/]*\\.cpp$")
  else()
    list(FILTER ${pList} EXCLUDE REGEX "/web/[^/]*\\.cpp$")
  endif()
  set(${pList} ${${pList}} PARENT_SCOPE)
endfunction()

# gl_add_layer(NAME DEPS ... [PRIVATE_DEPS ...]): a static library of every .cpp below the folder
# NAME. Private dependencies are the layer's own business: the layers above do not see their headers.
function(gl_add_layer name)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  gl_platform_sources(sources)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  if(L_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${L_PRIVATE_DEPS})
  endif()
endfunction()
