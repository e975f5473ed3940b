# The browser build's program, its page, and the tests run under node.
# Included from CMakeLists.txt when EMSCRIPTEN; the layer libraries are
# defined there already.

# The page: the program as wordgame.js + wordgame.wasm, the game's data and
# fonts packed into wordgame.data (all three built into program/), and the
# page, its manifest, service worker and icons, put together in site/ by
# scripts/web/site.js with content-hashed names and compressed copies.
set(WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(WEB_PROGRAM "${CMAKE_BINARY_DIR}/program")
find_program(WEB_NODE node REQUIRED)

# The data folder (configuration, level records) as one pack
# (scripts/web/pack.js, read by ResourceStore::OpenPack): a file for each
# record cost the page's start a file-system node each. The level records go
# in as one level pack (LevelPack, made by tools/levelpack, run under node),
# a third of their size; the word and meaning tables stay out: the page
# downloads them when the game first reads them (WebMain), as files of their
# own beside the program.
add_executable(levelpack "${CMAKE_SOURCE_DIR}/tools/levelpack/main.cpp")
target_link_libraries(levelpack PRIVATE wordgame_game_flow_parsers)
target_link_options(levelpack PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set_target_properties(levelpack PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
file(GLOB WEB_LEVEL_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/levels/*.json")
set(WEB_LEVEL_PACK "${CMAKE_BINARY_DIR}/packed/levels.pack")
add_custom_command(OUTPUT "${WEB_LEVEL_PACK}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packed"
  COMMAND "${WEB_NODE}" --no-experimental-fetch "$<TARGET_FILE:levelpack>" "${WEB_LEVEL_PACK}" "${CMAKE_SOURCE_DIR}/data/levels"
  DEPENDS levelpack ${WEB_LEVEL_FILES}
  COMMENT "Packing the level records for the page")
file(GLOB_RECURSE WEB_DATA_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*")
set(WEB_DATA_PACK "${CMAKE_BINARY_DIR}/packed/data.pack")
set(WEB_LATER_TABLES words.txt meanings.txt)
set(WEB_LATER_OUTPUTS "")
set(WEB_PACK_WITHOUT --without levels/ --with "levels.pack=${WEB_LEVEL_PACK}")
foreach(table ${WEB_LATER_TABLES})
  list(APPEND WEB_LATER_OUTPUTS "${WEB_PROGRAM}/${table}")
  list(APPEND WEB_PACK_WITHOUT --without ${table})
endforeach()
add_custom_command(OUTPUT "${WEB_DATA_PACK}" ${WEB_LATER_OUTPUTS}
  COMMAND "${WEB_NODE}" "${CMAKE_SOURCE_DIR}/scripts/web/pack.js" "${WEB_DATA_PACK}" "${CMAKE_SOURCE_DIR}/data"
    ${WEB_PACK_WITHOUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${WEB_PROGRAM}"
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_LATER_TABLES} "${WEB_PROGRAM}/"
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}/data"
  DEPENDS ${WEB_DATA_FILES} "${WEB_LEVEL_PACK}" "${CMAKE_SOURCE_DIR}/scripts/web/pack.js"
  COMMENT "Packing data/ for the page")

# The fonts cut down to the characters the game's texts and data use (the
# printable ASCII, the punctuation below and the replacement character;
# fontTools' pyftsubset; without hinting, which stb_truetype never reads),
# with their licence beside them. A letter beyond them would show as the
# font's missing-glyph box.
set(WEB_FONTS "${CMAKE_BINARY_DIR}/packed/fonts")
set(WEB_FONT_RANGES "U+0020-007E,U+00A0,U+2013-2014,U+2018-201E,U+2022,U+2026,U+20AC,U+2122,U+FFFD")
find_program(WEB_PYFTSUBSET pyftsubset)
set(WEB_FONT_OUTPUTS "${WEB_FONTS}/OFL.txt")
set(WEB_FONT_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/assets/fonts/OFL.txt" "${WEB_FONTS}/OFL.txt")
foreach(face Quicksand-Bold Quicksand-Medium)
  set(from "${CMAKE_SOURCE_DIR}/assets/fonts/${face}.ttf")
  list(APPEND WEB_FONT_OUTPUTS "${WEB_FONTS}/${face}.ttf")
  if(WEB_PYFTSUBSET)
    list(APPEND WEB_FONT_COMMANDS COMMAND "${WEB_PYFTSUBSET}" "${from}" "--unicodes=${WEB_FONT_RANGES}"
      --no-hinting --desubroutinize --drop-tables+=GSUB "--output-file=${WEB_FONTS}/${face}.ttf")
  else()
    list(APPEND WEB_FONT_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy "${from}" "${WEB_FONTS}/${face}.ttf")
  endif()
endforeach()
if(NOT WEB_PYFTSUBSET)
  message(WARNING "pyftsubset (Debian's fonttools) is missing: the page gets the fonts whole.")
endif()
add_custom_command(OUTPUT ${WEB_FONT_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${WEB_FONTS}" ${WEB_FONT_COMMANDS}
  DEPENDS "${CMAKE_SOURCE_DIR}/assets/fonts/Quicksand-Bold.ttf" "${CMAKE_SOURCE_DIR}/assets/fonts/Quicksand-Medium.ttf"
    "${CMAKE_SOURCE_DIR}/assets/fonts/OFL.txt"
  COMMENT "Fonts for the page")
# The pictures re-encoded smaller by zopflipng, or else optipng, where one is
# installed (the same pixels).
file(GLOB_RECURSE WEB_SPRITE_FILES CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/assets/sprites"
  "${CMAKE_SOURCE_DIR}/assets/sprites/*.png")
set(WEB_SPRITES "${CMAKE_BINARY_DIR}/packed/sprites")
find_program(WEB_ZOPFLIPNG zopflipng)
find_program(WEB_OPTIPNG optipng)
set(WEB_SPRITE_OUTPUTS "")
foreach(sprite ${WEB_SPRITE_FILES})
  set(from "${CMAKE_SOURCE_DIR}/assets/sprites/${sprite}")
  set(to "${WEB_SPRITES}/${sprite}")
  get_filename_component(to_dir "${to}" DIRECTORY)
  if(WEB_ZOPFLIPNG)
    set(steps COMMAND ${CMAKE_COMMAND} -E make_directory "${to_dir}" COMMAND "${WEB_ZOPFLIPNG}" -y "${from}" "${to}")
  else()
    set(steps COMMAND ${CMAKE_COMMAND} -E copy "${from}" "${to}")
    if(WEB_OPTIPNG)
      list(APPEND steps COMMAND "${WEB_OPTIPNG}" -quiet -o5 -strip all "${to}")
    endif()
  endif()
  add_custom_command(OUTPUT "${to}" ${steps} DEPENDS "${from}")
  list(APPEND WEB_SPRITE_OUTPUTS "${to}")
endforeach()
add_custom_target(web_packed DEPENDS "${WEB_DATA_PACK}" ${WEB_FONT_OUTPUTS} ${WEB_SPRITE_OUTPUTS})
file(GLOB_RECURSE WEB_BACKEND_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/engine/web/*.cpp")
if(WEB_BACKEND_SOURCES)
  add_library(engine_web STATIC ${WEB_BACKEND_SOURCES})
  target_link_libraries(engine_web PUBLIC engine)
  target_include_directories(engine_web SYSTEM PRIVATE "${WEB_HOST_HEADERS}")

  add_executable(wordgame ${APP_SOURCES})
  target_link_libraries(wordgame PRIVATE layer_app wordgame_scenes wordgame_app_parsers engine_web)
  set_target_properties(wordgame PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${WEB_PROGRAM}")
  add_dependencies(wordgame web_packed)
  set_property(TARGET wordgame APPEND PROPERTY LINK_DEPENDS "${WEB_DATA_PACK}" ${WEB_FONT_OUTPUTS} ${WEB_SPRITE_OUTPUTS})
  # -Oz: Binaryen's smallest code for the page, a little smaller than -Os.
  target_link_options(wordgame PRIVATE -Oz
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['ccall']"
    "--preload-file=${WEB_DATA_PACK}@/game/data.pack"
    "--preload-file=${WEB_FONTS}@/game/assets/fonts"
    "--preload-file=${WEB_SPRITES}@/game/assets/sprites")
  set(WEB_PAGE_SOURCES "${CMAKE_SOURCE_DIR}/src/app/web/index.html" "${CMAKE_SOURCE_DIR}/src/app/web/manifest.webmanifest"
    "${CMAKE_SOURCE_DIR}/src/app/web/sw.js" "${CMAKE_SOURCE_DIR}/scripts/web/site.js"
    "${CMAKE_SOURCE_DIR}/packaging/icons/wordgame-192.png" "${CMAKE_SOURCE_DIR}/packaging/icons/wordgame-512.png"
    "${CMAKE_SOURCE_DIR}/packaging/icons/wordgame-maskable-192.png")
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/site-sizes.json"
    COMMAND "${WEB_NODE}" "${CMAKE_SOURCE_DIR}/scripts/web/site.js" "${WEB_SITE}" "${WEB_PROGRAM}"
      "${CMAKE_SOURCE_DIR}/src/app/web" "${CMAKE_SOURCE_DIR}/packaging/icons"
    DEPENDS wordgame ${WEB_PAGE_SOURCES} ${WEB_LATER_OUTPUTS}
    COMMENT "The page in ${WEB_SITE}")
  add_custom_target(wordgame_site ALL DEPENDS "${CMAKE_BINARY_DIR}/site-sizes.json")
endif()

# The browser test's yardstick: an empty program that paints its canvas
# once, on a page like the game's, in empty-page/.
add_executable(empty "${CMAKE_SOURCE_DIR}/scripts/web/empty/EmptyPage.cpp")
set_target_properties(empty PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/empty-page")
target_link_options(empty PRIVATE -sENVIRONMENT=web -sEXIT_RUNTIME=0)
add_custom_target(empty_page
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/scripts/web/empty/index.html"
    "${CMAKE_BINARY_DIR}/empty-page/index.html"
  DEPENDS empty "${CMAKE_SOURCE_DIR}/scripts/web/empty/index.html")

# The unit and game tests, run under node with the host's files reachable
# as they are (NODERAWFS): the source tree's data and temporary folders.
# Linked at -O1, without Binaryen's optimisation of the whole program: at
# the build's -Os that pass took the game tests' link about 55 s of CPU, the
# run it sped up about 20 s.
# GoogleTest's GTEST_ settings come from node's environment
# (tests/web/gtest_environment.js).
set(WEB_TEST_ENVIRONMENT "${CMAKE_SOURCE_DIR}/tests/web/gtest_environment.js")
set(WEB_TEST_LINK -O1 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 "SHELL:--pre-js ${WEB_TEST_ENVIRONMENT}")
set(ENGINE_TEST_SOURCES test_engine test_game_files test_preference_store test_signal
  test_tone_synth test_true_type_fonts test_utf8)
list(TRANSFORM ENGINE_TEST_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/tests/")
list(TRANSFORM ENGINE_TEST_SOURCES APPEND ".cpp")
# Both take node's process id for getpid() (tests/web/ProcessId.cpp).
add_executable(engine_tests ${ENGINE_TEST_SOURCES} "${CMAKE_SOURCE_DIR}/tests/web/ProcessId.cpp")
target_link_libraries(engine_tests PRIVATE engine GTest::gtest GTest::gtest_main)
target_link_options(engine_tests PRIVATE ${WEB_TEST_LINK})

# Left out: these run the built program in a child process or serve HTTP
# on a socket, neither of which WebAssembly under node has. Each is named
# as a skipped test with that reason (tests/web/SkippedOnTheWeb.cpp).
file(GLOB TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
list(REMOVE_ITEM TEST_SOURCES ${ENGINE_TEST_SOURCES})
foreach(left_out test_program test_persistence_e2e test_window_e2e test_remote_config)
  list(REMOVE_ITEM TEST_SOURCES "${CMAKE_SOURCE_DIR}/tests/${left_out}.cpp")
endforeach()
add_executable(wordgame_tests ${TEST_SOURCES} "${CMAKE_SOURCE_DIR}/tests/web/SkippedOnTheWeb.cpp"
  "${CMAKE_SOURCE_DIR}/tests/web/ProcessId.cpp")
target_link_libraries(wordgame_tests PRIVATE wordgame_core GTest::gtest GTest::gtest_main)
target_compile_definitions(wordgame_tests PRIVATE WORDGAME_BINARY="")
target_link_options(wordgame_tests PRIVATE ${WEB_TEST_LINK})
set_property(TARGET engine_tests wordgame_tests APPEND PROPERTY LINK_DEPENDS "${WEB_TEST_ENVIRONMENT}")
# As in the native build.
set_target_properties(engine_tests wordgame_tests PROPERTIES UNITY_BUILD OFF)
wordgame_test_code(engine_tests wordgame_tests)
