# The web program: gridlegion.js (loader), gridlegion.wasm, gridlegion.data (the data assets and the
# bundled Latin fonts, preloaded into the program's file system) and gridlegion.worker.js (the
# network thread's worker). The page (web/) loads them; node runs the same files headless.
set(GL_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where the DejaVu fonts to bundle lie")
# SDL's audio and timers call these JS helpers, which emcc does not keep by itself. Their names
# start with '$': a file keeps them away from the shell.
set(library_funcs ${CMAKE_CURRENT_BINARY_DIR}/library-funcs.json)
file(WRITE ${library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(web_link_options
  -sENVIRONMENT=web,worker,node
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
  # Two workers ready before main: the sounds are made on one while the window opens (main waits
  # for them soon after), the network thread takes the other. A worker made later would start only
  # once main has handed control back to the page.
  -sPTHREAD_POOL_SIZE=2
  "-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,addRunDependency,removeRunDependency,UTF8ToString,stringToUTF8,lengthBytesUTF8"
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}
  --closure 0
  "SHELL:--extern-pre-js ${PROJECT_SOURCE_DIR}/app/web/node-files.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${GL_WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${GL_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
target_link_options(gridlegion PRIVATE ${web_link_options})
set_property(TARGET gridlegion APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/app/web/node-files.js ${PROJECT_SOURCE_DIR}/assets/GameConfig.json
  ${PROJECT_SOURCE_DIR}/assets/LanguageConfig.json ${PROJECT_SOURCE_DIR}/assets/settings.json)
