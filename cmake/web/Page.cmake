# The game in the page: the renderer and sound of the desktop, with the browser's own window,
# frame loop, storage and vibration (src/app/web/), and the page around it (src/app/web/page/).
set(page_folder "${CMAKE_BINARY_DIR}/site")
set(page_sources "${src}/app/web/page")
if(NOT EXISTS "${RUBBLE_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${RUBBLE_WEB_DEPS}/lib/libSDL2_mixer.a")
  message(FATAL_ERROR "RUBBLE_WEB_DEPS (${RUBBLE_WEB_DEPS}) holds no SDL2 or SDL2_mixer: run scripts/build-web-deps.sh")
endif()

file(GLOB renderer_sources CONFIGURE_DEPENDS ${src}/app/desktop/*.cpp)
# The desktop's window, its blocking frame loop and its screenshots stay on the desktop.
list(FILTER renderer_sources EXCLUDE REGEX ".*/(Window|DesktopLoop|FrameHandover|FramePacer|FrameTimes|Screenshot)\\.cpp$")
file(GLOB browser_sources CONFIGURE_DEPENDS ${src}/app/web/*.cpp)

add_executable(rubble ${src}/app/main.cpp ${src}/app/Game.cpp ${renderer_sources} ${browser_sources})
# By their paths: emscripten reads -lSDL2 and -lSDL2_mixer as asking for its own downloaded ports.
target_link_libraries(rubble PRIVATE rubble_web_core ${RUBBLE_WEB_DEPS}/lib/libSDL2_mixer.a
                                     ${RUBBLE_WEB_DEPS}/lib/libSDL2.a)
target_include_directories(rubble SYSTEM PRIVATE ${RUBBLE_WEB_DEPS}/include/SDL2 /usr/include/stb)
target_compile_definitions(rubble PRIVATE RUBBLE_CONTENT_DIR="/content" RUBBLE_INSTALLED_CONTENT="")
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${RUBBLE_ROOT}/content/*)
# SDL's audio asks for these from the page's runtime; in a file, out of the shell's and ninja's way.
set(runtime_functions "${CMAKE_BINARY_DIR}/runtime-functions.json")
file(WRITE "${runtime_functions}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(rubble PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${runtime_functions}"
  "SHELL:--preload-file ${RUBBLE_ROOT}/content@/content" "SHELL:--preload-file ${font}@${font}")
set_target_properties(rubble PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_folder} SUFFIX ".js"
                      LINK_DEPENDS "${font};${content_files}")

set(page_files index.html rubble-page.js manifest.webmanifest)
set(page_outputs)
foreach(file IN LISTS page_files)
  add_custom_command(OUTPUT ${page_folder}/${file} DEPENDS ${page_sources}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${page_sources}/${file} ${page_folder}/${file})
  list(APPEND page_outputs ${page_folder}/${file})
endforeach()
foreach(size 192 512)
  add_custom_command(OUTPUT ${page_folder}/icon-${size}.png DEPENDS ${page_sources}/make-icon.py
                     COMMAND python3 ${page_sources}/make-icon.py ${size} ${page_folder}/icon-${size}.png)
  list(APPEND page_outputs ${page_folder}/icon-${size}.png)
endforeach()
add_custom_target(rubble_page ALL DEPENDS ${page_outputs})
