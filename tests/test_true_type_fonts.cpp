// The shipped fonts as the window and the page draw them: a text is drawn
// as wide as it is measured (wrapping and fitting rely on it), kerned,
// aligned line by line, and a missing file is survived.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/soft/TrueTypeFonts.h"

namespace {

using engine::AlphaImage;
using engine::TextAlign;
using engine::TrueTypeFonts;

const std::filesystem::path kFonts = std::filesystem::path(WORDGAME_SOURCE_DIR) / "assets" / "fonts";

// The first and last columns with any coverage; -1 when none.
std::pair<int, int> InkColumns(const AlphaImage& image, int fromRow, int toRow) {
    int first = -1, last = -1;
    for (int x = 0; x < image.w; ++x)
        for (int y = fromRow; y < toRow; ++y)
            if (image.cover[static_cast<size_t>(y * image.w + x)] > 0) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST(TrueTypeFonts, TextIsDrawnAsWideAsItIsMeasuredKernedAndAlignedByLine) {
    TrueTypeFonts fonts(kFonts / "Quicksand-Bold.ttf", kFonts / "Quicksand-Medium.ttf");
    ASSERT_TRUE(fonts.ok());
    for (const bool bold : {false, true})
        for (const int px : {11, 24, 64})
            for (const std::string text : {"LEVEL 4", "Your choice is kept for the next game.", "AVATAR", "W"}) {
                AlphaImage image;
                ASSERT_TRUE(fonts.RenderText(text, px, bold, TextAlign::Center, image));
                const float measured = fonts.TextWidth(text, static_cast<float>(px), bold);
                EXPECT_EQ(image.w, static_cast<int>(std::ceil(measured))) << text << " at " << px;
                EXPECT_EQ(image.h, fonts.Metrics(px, bold).height) << text << " at " << px;
                // The ink starts and ends within a glyph's bearing of the box.
                const auto [first, last] = InkColumns(image, 0, image.h);
                EXPECT_LE(first, px / 5 + 1) << text << " at " << px;
                EXPECT_GE(last, image.w - 1 - px / 5 - 1) << text << " at " << px;
            }
    // Widths scale with the size; pairs the font kerns come closer.
    EXPECT_FLOAT_EQ(fonts.TextWidth("Daily gift", 40, false), 2 * fonts.TextWidth("Daily gift", 20, false));
    EXPECT_LT(fonts.TextWidth("AV", 64, true), fonts.TextWidth("A", 64, true) + fonts.TextWidth("V", 64, true) - 2);
    EXPECT_LT(fonts.TextWidth("To", 64, false), fonts.TextWidth("T", 64, false) + fonts.TextWidth("o", 64, false) - 2);

    const engine::FaceMetrics m = fonts.Metrics(40, true);
    EXPECT_GT(m.capHeight, 0);
    EXPECT_LT(m.capHeight, m.ascent);
    EXPECT_LT(m.ascent, m.height);

    // Two lines: as wide as the wider one, the short one placed by the alignment.
    const std::string twoLines = "I\nWIDE LINE";
    EXPECT_FLOAT_EQ(fonts.TextWidth(twoLines, 30, true), fonts.TextWidth("WIDE LINE", 30, true));
    const int oneLine = fonts.Metrics(30, true).height;
    int leftInk = 0, rightInk = 0, centreInk = 0;
    for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        AlphaImage image;
        ASSERT_TRUE(fonts.RenderText(twoLines, 30, true, align, image));
        EXPECT_GT(image.h, oneLine + oneLine / 2);
        const int ink = InkColumns(image, 0, oneLine * 2 / 3).first;  // the capital I of the first line
        (align == TextAlign::Left ? leftInk : align == TextAlign::Right ? rightInk : centreInk) = ink;
    }
    EXPECT_LT(leftInk, 8);
    EXPECT_NEAR(centreInk, fonts.TextWidth(twoLines, 30, true) / 2 - 4, 6);
    EXPECT_GT(rightInk, static_cast<int>(fonts.TextWidth(twoLines, 30, true)) - 16);
}

TEST(TrueTypeFonts, AMissingWeightFallsBackToTheOtherAndNoFontMeasuresAnEstimate) {
    TrueTypeFonts regularOnly(kFonts / "NoSuch-Bold.ttf", kFonts / "Quicksand-Medium.ttf");
    EXPECT_TRUE(regularOnly.ok());
    AlphaImage bold, regular;
    ASSERT_TRUE(regularOnly.RenderText("PLAY", 20, true, TextAlign::Center, bold));
    ASSERT_TRUE(regularOnly.RenderText("PLAY", 20, false, TextAlign::Center, regular));
    EXPECT_EQ(bold.cover, regular.cover);
    EXPECT_FLOAT_EQ(regularOnly.TextWidth("PLAY", 20, true), regularOnly.TextWidth("PLAY", 20, false));

    TrueTypeFonts none(kFonts / "NoSuch-Bold.ttf", kFonts / "NoSuch-Medium.ttf");
    EXPECT_FALSE(none.ok());
    AlphaImage image;
    EXPECT_FALSE(none.RenderText("PLAY", 20, false, TextAlign::Center, image));
    EXPECT_FLOAT_EQ(none.TextWidth("PLAY", 20, false), 4 * 0.6f * 20);
    EXPECT_EQ(none.Metrics(20, false).height, 0);
}

}  // namespace
