# The page: build-web/ostrevine.html with its .js, .wasm and .data (the data
# tables and the font, preloaded where files::shareDirectory() looks: the
# page's working folder is /, so <bin>/../share/ostrevine is /share/ostrevine).
set(OV_WEB_OUT "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Where the page goes")
# What SDL's own emscripten port would add: without it sound fails at start.
# In a file, as the names' '$' does not survive the command line's quoting.
set(OV_WEB_LIBRARY_FUNCS "${CMAKE_BINARY_DIR}/library-funcs.json")
file(WRITE "${OV_WEB_LIBRARY_FUNCS}" [=[["$autoResumeAudioContext", "$dynCall"]]=])
set(OV_WEB_BOLD_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set_target_properties(ostrevine PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${OV_WEB_OUT}")
target_link_options(ostrevine PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${OV_WEB_LIBRARY_FUNCS}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/share/ostrevine/data"
  "SHELL:--preload-file ${OV_FONT_FILE}@/share/ostrevine/fonts/${OV_FONT_NAME}"
  # The headings' bold face, read from its system path.
  "SHELL:--preload-file ${OV_WEB_BOLD_FONT}@${OV_WEB_BOLD_FONT}")
set_property(TARGET ostrevine APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/data" "${CMAKE_SOURCE_DIR}/web/page.js"
  "${CMAKE_SOURCE_DIR}/web/shell.html")
target_sources(ostrevine PRIVATE "${CMAKE_SOURCE_DIR}/web/stb_implementations.c")
