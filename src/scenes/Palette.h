// Colours and sizes of the game's look, in one place. Every text and glyph
// stands out from the face under it by at least 4.5 : 1 (WCAG contrast
// ratio): white goes on the deeper shades, dark text on the light ones
// (the revealed cells' orange, the coin's yellow, the white cards).
#pragma once
#include "engine/Math.h"

namespace palette {
using engine::Color;
inline constexpr Color kBackgroundTop = Color::Hex(0x2B3A67);
inline constexpr Color kBackgroundBottom = Color::Hex(0x4A2F6B);
inline constexpr Color kPanel = Color::Hex(0xFFFFFF, 0.10f);
inline constexpr Color kCellHidden = Color::Hex(0xFFFFFF, 0.92f);
inline constexpr Color kCellShown = Color::Hex(0xFFB547);
inline constexpr Color kCellFlash = Color::Hex(0xFFF4D6);  // a letter as it is revealed
inline constexpr Color kCellLetter = Color::Hex(0x3A2A14);
inline constexpr Color kWheelDisc = Color::Hex(0xFFFFFF, 0.16f);
inline constexpr Color kWheelLetter = Color::Hex(0xFFFFFF);
inline constexpr Color kWheelLetterSelected = Color::Hex(0xB45309);  // under a white letter
inline constexpr Color kLine = Color::Hex(0xFFB547, 0.95f);
inline constexpr Color kText = Color::Hex(0xFFFFFF);
inline constexpr Color kTextDark = Color::Hex(0x2B2B3A);
inline constexpr Color kButton = Color::Hex(0x1E73BE);
inline constexpr Color kButtonDark = Color::Hex(0x1F2A4D, 0.85f);
inline constexpr Color kCoin = Color::Hex(0xFFD23F);
inline constexpr Color kPreviewDefault = Color::Hex(0xB45309);
inline constexpr Color kPreviewAnswer = Color::Hex(0x2E7D32);
inline constexpr Color kPreviewExist = Color::Hex(0x1E73BE);
inline constexpr Color kPreviewWrong = Color::Hex(0xC62828);
inline constexpr Color kPreviewValid = Color::Hex(0x7B3FC4);
inline constexpr Color kTextMuted = Color::Hex(0x5F6673);      // on white
inline constexpr Color kTextMutedOnDark = Color::Hex(0xAEB6C5);  // on the dark faces
inline constexpr Color kAlertOnDark = Color::Hex(0xFF9E94);      // a red that reads on the background
inline constexpr Color kTabIdle = Color::Hex(0x56657D);          // a tab not chosen
inline constexpr Color kMarkEdge = Color::Hex(0xB45309);         // the edge of an orange mark on a card
inline constexpr Color kCard = Color::Hex(0xFFFFFF);
inline constexpr Color kShade = Color::Hex(0x0B1026, 0.72f);
inline constexpr Color kCover = Color::Hex(0x141A33);  // letterbox bars
inline constexpr Color kPickBoxArmed = Color::Hex(0xFFD23F);  // the armed pick box and the cells it invites
inline constexpr Color kFocusRing = Color::Hex(0x1F2A4D);  // the keyboard's focus, around a button on a card
inline constexpr Color kFocusRingOuter = Color::Hex(0xFFD27A);  // and outside that, seen on dark faces
inline constexpr Color kToast = Color::Hex(0x111827, 0.9f);
// With high contrast the see-through faces are solid: these, or their own
// colour made opaque.
inline constexpr Color kPanelSolid = Color::Hex(0x343F69);      // the board's panel
inline constexpr Color kWheelDiscSolid = Color::Hex(0x3B4675);  // the wheel's disc
inline constexpr Color Solid(Color c) { return c.WithAlpha(1); }
}  // namespace palette
