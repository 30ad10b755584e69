# Run at build time (cmake -P): writes OUTPUT, a C++ source that returns the build identifier.
#   In a git checkout of this project: VERSION+COMMIT (12 hex digits), plus ".dirty" when the
#   work tree has uncommitted changes, then ".DIGEST" of the changed and untracked sources, so two
#   builds of differently changed trees of one commit differ too.
#   Anywhere else (a source tarball, no git): VERSION+src.DIGEST, a digest of the source files.
# Saved data keys a "first launch of this build" on the identifier, so two builds of different code
# must never share one. OUTPUT is rewritten only when the identifier changes, so a build of an
# unchanged tree recompiles nothing.
# Inputs: SOURCE_DIR, VERSION, OUTPUT.

# What the identifier digests: the folders and files a build is made from.
set(GL_SOURCE_DIRS app engine game platform render assets cmake)
# A build made inside the source tree must not feed its own outputs back in.
set(GL_BUILD_OUTPUTS "(^|/)(CMakeFiles|generated)/")

# SHA-256 (12 hex digits) of each file's name and contents, in the order given; a file that is
# not there (deleted) counts by its name.
function(gl_digest_files pOut)
  set(all "")
  foreach(f ${ARGN})
    if(EXISTS "${SOURCE_DIR}/${f}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${f}")
      file(SHA256 "${SOURCE_DIR}/${f}" h)
    else()
      set(h "deleted")
    endif()
    string(APPEND all "${f} ${h}\n")
  endforeach()
  string(SHA256 digest "${all}")
  string(SUBSTRING "${digest}" 0 12 digest)
  set(${pOut} "${digest}" PARENT_SCOPE)
endfunction()

# The changed (against the commit) and untracked, not ignored, files of the sources.
function(gl_git_changed_sources pOut)
  set(git ${GIT_EXECUTABLE} --no-optional-locks -c core.quotePath=false -C ${SOURCE_DIR})
  execute_process(COMMAND ${git} diff --name-only HEAD -- ${GL_SOURCE_DIRS} CMakeLists.txt
                  OUTPUT_VARIABLE changed ERROR_QUIET)
  execute_process(COMMAND ${git} ls-files --others --exclude-standard -- ${GL_SOURCE_DIRS} CMakeLists.txt
                  OUTPUT_VARIABLE untracked ERROR_QUIET)
  string(REPLACE "\n" ";" files "${changed}${untracked}")
  list(FILTER files EXCLUDE REGEX "^$")
  list(FILTER files EXCLUDE REGEX "${GL_BUILD_OUTPUTS}")
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  set(${pOut} "${files}" PARENT_SCOPE)
endfunction()

function(gl_git_build_id pOut)
  set(${pOut} "" PARENT_SCOPE)
  find_program(GIT_EXECUTABLE git)
  if(NOT GIT_EXECUTABLE)
    return()
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT rc EQUAL 0)
    return()
  endif()
  # A tarball unpacked inside some other repository must not take that repository's commit.
  file(REAL_PATH "${top}" top)
  file(REAL_PATH "${SOURCE_DIR}" src)
  if(NOT top STREQUAL src)
    return()
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT rc EQUAL 0 OR commit STREQUAL "")
    return()
  endif()
  # --no-optional-locks: a build must never take the index lock from a git command running beside it.
  # Only the sources count: a build folder, a screenshot or an editor's file beside them changes no build.
  execute_process(COMMAND ${GIT_EXECUTABLE} --no-optional-locks -C ${SOURCE_DIR} status --porcelain --
                          ${GL_SOURCE_DIRS} CMakeLists.txt
                  OUTPUT_VARIABLE changes RESULT_VARIABLE rc ERROR_QUIET)
  set(id "${VERSION}+${commit}")
  if(NOT rc EQUAL 0 OR NOT changes STREQUAL "")
    gl_git_changed_sources(files)
    gl_digest_files(digest ${files})
    string(APPEND id ".dirty.${digest}")
  endif()
  set(${pOut} "${id}" PARENT_SCOPE)
endfunction()

function(gl_source_build_id pOut)
  set(patterns "")
  foreach(dir ${GL_SOURCE_DIRS})
    foreach(ext cpp h json txt cmake png ttf wav ogg)
      list(APPEND patterns ${SOURCE_DIR}/${dir}/*.${ext})
    endforeach()
  endforeach()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${patterns})
  list(FILTER files EXCLUDE REGEX "${GL_BUILD_OUTPUTS}")
  list(APPEND files CMakeLists.txt)
  list(SORT files)
  gl_digest_files(digest ${files})
  set(${pOut} "${VERSION}+src.${digest}" PARENT_SCOPE)
endfunction()

gl_git_build_id(id)
if(id STREQUAL "")
  gl_source_build_id(id)
endif()

set(text "// Made at build time by cmake/BuildId.cmake; do not edit.\n#include \"BuildIdentity.h\"\n\nconst char* BuildIdentifier() { return \"${id}\"; }\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
