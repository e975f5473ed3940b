// In the test programs an exception that escapes game code fails the running
// test: the engine's guard still logs it and lets the frame go on, but no
// test can pass over a thrown fault. Each test program turns it on before its
// tests run (FreshRunPerTest.cpp, test_engine.cpp); a test of the guard
// itself lets escapes pass with LetEscapesPass.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/Guard.h"

namespace testsupport {

inline void FailTheTest(const std::string& report) { ADD_FAILURE() << "an exception escaped: " << report; }

inline bool FailTestsOnEscapes() {
    engine::SetEscapeHandler(&FailTheTest);
    return true;
}

// While it lives, escapes are logged only, as in the game.
struct LetEscapesPass {
    LetEscapesPass() : before(engine::SetEscapeHandler(nullptr)) {}
    ~LetEscapesPass() { engine::SetEscapeHandler(before); }
    engine::EscapeHandler before;
};

}  // namespace testsupport
