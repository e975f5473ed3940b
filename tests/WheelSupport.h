// Playing the wheel of a booted game scene from a test: drag across the
// places that spell a word, as a player's finger would.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/headless/TestDriver.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"

namespace testsupport {

// Drags across the places whose letters spell the word as the preview reads
// it, then runs one frame; a wheel that cannot spell it fails the test.
inline void SpellOnWheel(engine::TestDriver& driver, const std::string& word) {
    const auto& positions = Pan::instance->PlacePositions();
    const auto places = PlacesSpelling(TextPreview::instance->word, word);
    ASSERT_TRUE(places) << "wheel " << TextPreview::instance->word << " cannot spell " << word;
    std::vector<engine::Vec3> path;
    for (size_t p : *places) path.push_back(positions[p]);
    driver.DragWorld(path, 3);
    driver.Frame();
}

}  // namespace testsupport
