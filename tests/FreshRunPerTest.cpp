// Every game test runs in a game run of its own (GameRun): it starts with an
// empty store in memory, the store wrapper's defaults, the built-in
// configuration and services and a fresh GameState, and what it installs or
// leaves behind ends with it. An exception that escapes game code fails the
// test (FailOnEscapes.h).
#include <gtest/gtest.h>

#include <memory>

#include "FailOnEscapes.h"
#include "game/flow/GameRun.h"

namespace {

class FreshRunPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { run_ = std::make_unique<GameRun>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { run_.reset(); }
    std::unique_ptr<GameRun> run_;
};

// Appended before main runs the tests.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRunPerTest);
    return testsupport::FailTestsOnEscapes();
}();

}  // namespace
