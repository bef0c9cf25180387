# The browser build (emcmake): the game and the platform's plain parts compiled unchanged, the
# browser back end in src/platform/web and src/web, and the Data folder the desktop build
# generated, packed beside the program. `make web` drives it.
set(ORVALIS_WEB_DATA "${CMAKE_SOURCE_DIR}/build/Data" CACHE PATH "The generated Data folder")
get_filename_component(ORVALIS_WEB_DATA_PARENT "${ORVALIS_WEB_DATA}" DIRECTORY)
set(ORVALIS_WEB_ICONS "${ORVALIS_WEB_DATA_PARENT}/icons/hicolor" CACHE PATH
    "The program icon the generator drew, by size (the page's favicon)")
# The CP932 tables the desktop build wrote from its system's iconv.
set(ORVALIS_WEB_GENERATED "${CMAKE_SOURCE_DIR}/build/generated" CACHE PATH
    "The desktop build's generated sources")
set(ORVALIS_WEB_FONT "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf" CACHE FILEPATH
    "The TrueType font the page draws its texts with")

# WebAssembly SIMD (every current browser has it): the game's fills, copies and blends vectorise
# as on the desktop (a frame 20 % cheaper in Chromium).
add_compile_options(-Wall -Wextra -O2 -msimd128)

# The desktop back end's parts stay out: the toolkit's text, bitmaps, sound and pads, signals,
# display modes and the X server's key names.
file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX
     ".*/(text_raster_qt|bitmap_codec_qt|sound|gamepad|termination|display_mode|display_randr|key_names_x11)\\.cpp$")
file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_library(orvalis_platform STATIC ${PLATFORM_SOURCES} ${WEB_PLATFORM_SOURCES})
target_include_directories(orvalis_platform PUBLIC src)
target_include_directories(orvalis_platform SYSTEM PRIVATE /usr/include/stb)
target_include_directories(orvalis_platform PRIVATE ${ORVALIS_WEB_GENERATED})

file(GLOB GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
add_library(orvalis_game STATIC ${GAME_SOURCES})
target_link_libraries(orvalis_game PUBLIC orvalis_platform)
target_compile_definitions(orvalis_game PRIVATE ORVALIS_DATA_FROM_BIN="../share/orvalis"
                                                ORVALIS_LOCALE_FROM_BIN="../share/locale")

# The texts in other languages, compiled as for the desktop and packed beside the data.
include(po/CMakeLists.txt)

# The font, cut down to the characters a page can show when the subsetter is there (the
# game's own texts are all in it), else whole.
set(WEB_FONT ${CMAKE_BINARY_DIR}/font/ipagp.ttf)
# Debian's own Python, which has the subsetter (python3-fonttools).
find_program(PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PYTHON3 python3)
execute_process(COMMAND ${PYTHON3} -c "import fontTools.subset" RESULT_VARIABLE NO_SUBSETTER
                OUTPUT_QUIET ERROR_QUIET)
if(PYTHON3 AND NO_SUBSETTER EQUAL 0)
  file(GLOB_RECURSE TEXT_SOURCES CONFIGURE_DEPENDS src/game/*.cpp src/game/*.h src/web/*.html
       po/*.po)
  add_custom_command(
    OUTPUT ${WEB_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
    COMMAND ${CMAKE_COMMAND} -E cat ${TEXT_SOURCES} > ${CMAKE_BINARY_DIR}/font/texts.txt
    COMMAND ${PYTHON3} -m fontTools.subset ${ORVALIS_WEB_FONT} --output-file=${WEB_FONT}
            --text-file=${CMAKE_BINARY_DIR}/font/texts.txt
            --unicodes=U+0020-007E,U+00A0-00FF,U+3000-30FF,U+FF00-FFEF
            --layout-features=* --no-hinting
    DEPENDS ${ORVALIS_WEB_FONT} ${TEXT_SOURCES}
    COMMENT "Cutting the font down to the characters the page shows")
else()
  add_custom_command(OUTPUT ${WEB_FONT}
                     COMMAND ${CMAKE_COMMAND} -E copy ${ORVALIS_WEB_FONT} ${WEB_FONT}
                     DEPENDS ${ORVALIS_WEB_FONT})
endif()
add_custom_target(orvalis_web_font DEPENDS ${WEB_FONT})

# The page's icon: the program's own, as the desktop shows it.
set(WEB_ICONS ${CMAKE_BINARY_DIR}/site/favicon.png ${CMAKE_BINARY_DIR}/site/icon-256.png)
add_custom_command(
  OUTPUT ${WEB_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/site
  COMMAND ${CMAKE_COMMAND} -E copy ${ORVALIS_WEB_ICONS}/32x32/apps/org.orvalis.orvalis.png
          ${CMAKE_BINARY_DIR}/site/favicon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${ORVALIS_WEB_ICONS}/256x256/apps/org.orvalis.orvalis.png
          ${CMAKE_BINARY_DIR}/site/icon-256.png
  DEPENDS ${ORVALIS_WEB_ICONS}/32x32/apps/org.orvalis.orvalis.png
          ${ORVALIS_WEB_ICONS}/256x256/apps/org.orvalis.orvalis.png)
add_custom_target(orvalis_web_icons ALL DEPENDS ${WEB_ICONS})

add_executable(orvalis src/web/main.cpp src/web/dialogs_web.cpp)
add_dependencies(orvalis orvalis_web_font orvalis_web_icons orvalis_catalogues)
target_link_libraries(orvalis PRIVATE orvalis_game)
set_target_properties(orvalis PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                                         RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
# Asyncify lets the game wait for a dialog or the next frame in the middle of a tick; it costs
# every function it instruments. Only the paths to a wait are instrumented: those of direct
# calls are found when linking, those through the game's host interface are listed in
# asyncify_add.txt. check_asyncify.py fails the build when a path to a wait is not instrumented.
set(ASYNCIFY_ADD ${CMAKE_SOURCE_DIR}/src/web/asyncify_add.txt)
set(ASYNCIFY_NEVER_WAITS ${CMAKE_SOURCE_DIR}/src/web/asyncify_never_waits.txt)
set_property(TARGET orvalis APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/src/web/shell.html ${CMAKE_SOURCE_DIR}/src/web/page.js
             ${CMAKE_SOURCE_DIR}/src/web/dialogs.js ${WEB_FONT}
             ${ORVALIS_WEB_DATA}/.generated ${ASYNCIFY_ADD} ${ORVALIS_CATALOGUES})
target_link_options(orvalis PRIVATE
  -O2 -msimd128 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_IGNORE_INDIRECT=1
  "-sASYNCIFY_ADD=@${ASYNCIFY_ADD}" --emit-symbol-map
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sMINIFY_HTML=0 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_orvalis_ticks,_orvalis_copied_bytes,_orvalis_menu,_orvalis_menu_state,_orvalis_state_dump,_orvalis_key,_orvalis_focus,_orvalis_modal,_orvalis_dialogs,_orvalis_options_view,_orvalis_options_set,_orvalis_options_press,_orvalis_options_page,_orvalis_options_cell,_orvalis_options_pad_cell,_orvalis_options_key,_orvalis_options_pad,_orvalis_name_view,_orvalis_name_edit,_orvalis_name_pad,_orvalis_name_pick,_orvalis_dialog_pad,_orvalis_text
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/src/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/web/page.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/web/dialogs.js"
  "SHELL:--preload-file ${ORVALIS_WEB_DATA}@/app/share/orvalis/Data"
  "SHELL:--preload-file ${ORVALIS_LOCALE_DIR}@/app/share/locale"
  "SHELL:--preload-file ${WEB_FONT}@/app/share/orvalis/ipagp.ttf")

set(ASYNCIFY_STAMP ${CMAKE_BINARY_DIR}/asyncify.checked)
add_custom_command(
  OUTPUT ${ASYNCIFY_STAMP}
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/src/web/check_asyncify.py
          $<TARGET_FILE_DIR:orvalis>/index.wasm $<TARGET_FILE_DIR:orvalis>/index.html.symbols
          ${ASYNCIFY_ADD} ${ASYNCIFY_NEVER_WAITS} ${ASYNCIFY_STAMP}
  DEPENDS orvalis ${CMAKE_SOURCE_DIR}/src/web/check_asyncify.py ${ASYNCIFY_NEVER_WAITS}
  COMMENT "Checking that every path to a wait is instrumented")
add_custom_target(orvalis_asyncify_check ALL DEPENDS ${ASYNCIFY_STAMP})

# make bench: one combat frame as WebAssembly in node, reading the real Data folder.
add_executable(orvalis_frame_bench EXCLUDE_FROM_ALL bench/frame_bench.cpp)
target_link_libraries(orvalis_frame_bench PRIVATE orvalis_game)
target_link_options(orvalis_frame_bench PRIVATE
  -O2 -sASYNCIFY -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1
  -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
