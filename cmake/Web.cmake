# The outside libraries of the WebAssembly build (Emscripten), which has no
# system libraries to find: SQLite and mbedtls are compiled from the pinned
# sources that scripts/web.sh fetches into WORDGAME_WEB_DEPS; the header-only
# libraries (nlohmann-json, stb) and GoogleTest's sources come from the
# Debian packages, reached through folders that hold only them (the whole
# of /usr/include would bring the host's C library headers in).
set(WORDGAME_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "The fetched sources of the web build")
if(NOT EXISTS "${WORDGAME_WEB_DEPS}/sqlite/sqlite3.c" OR NOT EXISTS "${WORDGAME_WEB_DEPS}/mbedtls/library/aes.c")
  message(FATAL_ERROR "The web build's sources are missing in ${WORDGAME_WEB_DEPS}: run `bash scripts/web.sh build`.")
endif()

set(WEB_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${WEB_HOST_HEADERS}")
foreach(dir nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the Debian package (scripts/web.sh does).")
  endif()
  if(NOT EXISTS "${WEB_HOST_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${WEB_HOST_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()

enable_language(C)

# Exceptions on: the code catches them (JSON parsing, the file system).
# WebAssembly's own exception handling, which current browsers and node
# run natively: JavaScript-emulated exceptions route every call that may
# throw through a JavaScript trampoline, which made the start several
# times slower.
add_compile_options(-fwasm-exceptions)
# What libc++ 13 lacks: <coroutine> and floating-point to_chars/from_chars.
set(WEB_SHIMS "${CMAKE_SOURCE_DIR}/src/engine/web/shims")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${WEB_SHIMS}>"
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${WEB_SHIMS}/float_charconv.h>"
  # Clang 14 finds the coroutine machinery in std::experimental and says so.
  "$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>")
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

add_library(web_sqlite STATIC "${WEB_SHIMS}/sqlite_page.c")
set_target_properties(web_sqlite PROPERTIES LINKER_LANGUAGE C)
target_include_directories(web_sqlite SYSTEM PUBLIC "${WORDGAME_WEB_DEPS}/sqlite")
# One thread, no loadable extensions, and none of the parts the store never
# uses (JSON and date functions, UTF-16, tracing, shared cache, blob I/O,
# foreign keys, automatic indexes, EXPLAIN, ALTER, ATTACH, VACUUM, virtual
# tables, ...): about a quarter of the page's WebAssembly. The
# amalgamation's parser stays as it is (sqlite_page.c answers the statements
# left out); the store's tests run on this build under node.
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED SQLITE_DQS=0 SQLITE_MAX_EXPR_DEPTH=0 SQLITE_UNTESTABLE
  SQLITE_OMIT_JSON SQLITE_OMIT_DATETIME_FUNCS SQLITE_OMIT_UTF16 SQLITE_OMIT_COMPLETE SQLITE_OMIT_GET_TABLE
  SQLITE_OMIT_TRACE SQLITE_OMIT_PROGRESS_CALLBACK SQLITE_OMIT_SHARED_CACHE SQLITE_OMIT_DECLTYPE
  SQLITE_OMIT_TCL_VARIABLE SQLITE_OMIT_INCRBLOB SQLITE_OMIT_AUTOMATIC_INDEX SQLITE_OMIT_AUTHORIZATION
  SQLITE_OMIT_FOREIGN_KEY SQLITE_OMIT_AUTOVACUUM SQLITE_OMIT_EXPLAIN SQLITE_OMIT_AUTOINCREMENT SQLITE_OMIT_UPSERT
  SQLITE_OMIT_COMPOUND_SELECT SQLITE_OMIT_GENERATED_COLUMNS SQLITE_OMIT_CAST
  SQLITE_OMIT_HEX_INTEGER SQLITE_OMIT_RETURNING SQLITE_OMIT_LIKE_OPTIMIZATION
  SQLITE_OMIT_OR_OPTIMIZATION SQLITE_OMIT_BETWEEN_OPTIMIZATION SQLITE_OMIT_XFER_OPT
  SQLITE_OMIT_ALTERTABLE SQLITE_OMIT_ANALYZE SQLITE_OMIT_ATTACH
  SQLITE_OMIT_VACUUM SQLITE_OMIT_REINDEX
  SQLITE_OMIT_VIRTUALTABLE SQLITE_OMIT_INTROSPECTION_PRAGMAS SQLITE_OMIT_LOCALTIME SQLITE_OMIT_DESERIALIZE
  SQLITE_OMIT_TRUNCATE_OPTIMIZATION SQLITE_OMIT_SEH)
target_compile_options(web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite)

# Only the pieces behind platform/Crypto: AES, MD5, SHA-1, HMAC and PBKDF2.
set(MBEDTLS_PIECES aes md5 sha1 md md_wrap pkcs5 platform_util cipher cipher_wrap)
set(MBEDTLS_SOURCES "")
foreach(piece ${MBEDTLS_PIECES})
  if(EXISTS "${WORDGAME_WEB_DEPS}/mbedtls/library/${piece}.c")
    list(APPEND MBEDTLS_SOURCES "${WORDGAME_WEB_DEPS}/mbedtls/library/${piece}.c")
  endif()
endforeach()
add_library(web_mbedtls STATIC ${MBEDTLS_SOURCES})
# Its sources are written to be compiled one by one.
set_target_properties(web_mbedtls PROPERTIES UNITY_BUILD OFF)
set_target_properties(web_mbedtls PROPERTIES LINKER_LANGUAGE C)
target_include_directories(web_mbedtls SYSTEM PUBLIC "${WORDGAME_WEB_DEPS}/mbedtls/include")
target_compile_options(web_mbedtls PRIVATE -w)
target_compile_definitions(web_mbedtls PUBLIC WORDGAME_CRYPTO_MBEDTLS=1
  "MBEDTLS_CONFIG_FILE=\"${WEB_SHIMS}/mbedtls_config.h\"")

add_library(web_header_libraries INTERFACE)
target_include_directories(web_header_libraries SYSTEM INTERFACE "${WEB_HOST_HEADERS}")
add_library(nlohmann_json::nlohmann_json ALIAS web_header_libraries)

# GoogleTest from Debian's source package.
set(GTEST_SRC /usr/src/googletest/googletest)
add_library(web_gtest STATIC "${GTEST_SRC}/src/gtest-all.cc")
target_include_directories(web_gtest SYSTEM PUBLIC "${GTEST_SRC}/include" /usr/src/googletest/googlemock/include)
target_include_directories(web_gtest PRIVATE "${GTEST_SRC}")
target_compile_options(web_gtest PRIVATE -w)
add_library(web_gtest_main STATIC "${GTEST_SRC}/src/gtest_main.cc")
target_link_libraries(web_gtest_main PUBLIC web_gtest)
target_compile_options(web_gtest_main PRIVATE -w)
add_library(GTest::gtest ALIAS web_gtest)
add_library(GTest::gtest_main ALIAS web_gtest_main)

set(WORDGAME_CRYPTO web_mbedtls)

# The page is built for size (scripts/web.sh: MinSizeRel), except the
# software renderer's pixel loops, which every frame runs.
file(GLOB WEB_FAST_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/engine/soft/*.cpp")
set_source_files_properties(${WEB_FAST_SOURCES} PROPERTIES COMPILE_OPTIONS "-O3")
