# The browser build's program, its page, and the tests run under node.
# Included from CMakeLists.txt when EMSCRIPTEN; the layer libraries are
# defined there already.

# The page: the program as wordgame.js + wordgame.wasm, the game's data and
# fonts packed into wordgame.data, and index.html, all in site/.
set(WEB_SITE "${CMAKE_BINARY_DIR}/site")
file(GLOB_RECURSE WEB_BACKEND_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/engine/web/*.cpp")
if(WEB_BACKEND_SOURCES)
  add_library(engine_web STATIC ${WEB_BACKEND_SOURCES})
  target_link_libraries(engine_web PUBLIC engine)
  target_include_directories(engine_web SYSTEM PRIVATE "${WEB_HOST_HEADERS}")

  add_executable(wordgame ${APP_SOURCES})
  target_link_libraries(wordgame PRIVATE layer_app wordgame_scenes wordgame_app_parsers engine_web)
  set_target_properties(wordgame PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${WEB_SITE}")
  target_link_options(wordgame PRIVATE
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['ccall']"
    "--preload-file=${CMAKE_SOURCE_DIR}/data@/game/data"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets/fonts@/game/assets/fonts"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets/sprites@/game/assets/sprites")
  add_custom_target(wordgame_site ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/src/app/web/index.html" "${WEB_SITE}/index.html"
    DEPENDS wordgame "${CMAKE_SOURCE_DIR}/src/app/web/index.html"
    COMMENT "The page in ${WEB_SITE}")
endif()

# The unit and game tests, run under node with the host's files reachable
# as they are (NODERAWFS): the source tree's data and temporary folders.
set(WEB_TEST_LINK -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set(ENGINE_TEST_SOURCES test_engine test_game_files test_preference_store test_signal
  test_tone_synth test_utf8)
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
