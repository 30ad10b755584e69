# The tests of what has a web side of its own, built for WebAssembly and run under node by ctest:
# the line breaks (the page's breaker, here the npm package from web/node_modules) and the text
# layout around them. GoogleTest is built from the machine's own copy of its sources.
set(GL_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
add_library(web_gtest STATIC ${GL_GTEST_SOURCE}/src/gtest-all.cc ${GL_GTEST_SOURCE}/src/gtest_main.cc)
target_include_directories(web_gtest SYSTEM PUBLIC ${GL_GTEST_SOURCE}/include PRIVATE ${GL_GTEST_SOURCE})

enable_testing()
add_executable(web_test_text ${PROJECT_SOURCE_DIR}/tests/render/TextTest.cpp)
target_link_libraries(web_test_text PRIVATE render web_gtest)
# The fonts where the web build keeps them: the Latin faces as packed, the CJK face where the
# page writes it.
set(GL_WEB_CJK_FONT /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf CACHE FILEPATH "The CJK face")
set(web_test_fonts
  "SHELL:--preload-file ${GL_WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${GL_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
if(EXISTS ${GL_WEB_CJK_FONT})
  list(APPEND web_test_fonts "SHELL:--preload-file ${GL_WEB_CJK_FONT}@/fonts/cjk.ttf")
endif()
target_link_options(web_test_text PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  ${web_test_fonts}
  "SHELL:--extern-pre-js ${PROJECT_SOURCE_DIR}/app/web/node-files.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/tests/render/web/node-linebreak.js")
add_test(NAME web_test_text COMMAND node --no-experimental-fetch $<TARGET_FILE:web_test_text>)
set_tests_properties(web_test_text PROPERTIES ENVIRONMENT "NODE_PATH=${PROJECT_SOURCE_DIR}/web/node_modules")
