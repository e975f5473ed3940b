// The tests left out of the WebAssembly build, each shown as skipped with
// the reason, so a run under node says what it did not cover.
#ifdef __EMSCRIPTEN__
#include <gtest/gtest.h>

namespace {

constexpr const char* kNoProcesses =
    "runs the built program in a child process (popen, fork, exec); WebAssembly under node has no processes";

TEST(SkippedOnTheWeb, ProgramTests) { GTEST_SKIP() << "tests/test_program.cpp " << kNoProcesses; }
TEST(SkippedOnTheWeb, PersistenceEndToEnd) { GTEST_SKIP() << "tests/test_persistence_e2e.cpp " << kNoProcesses; }
TEST(SkippedOnTheWeb, WindowEndToEnd) {
    GTEST_SKIP() << "tests/test_window_e2e.cpp " << kNoProcesses << ", and opens an SDL window";
}
TEST(SkippedOnTheWeb, RemoteConfiguration) {
    GTEST_SKIP() << "tests/test_remote_config.cpp serves documents from an HTTP server on a socket and fetches them "
                    "with libcurl; neither exists in the browser build";
}

}  // namespace
#endif
