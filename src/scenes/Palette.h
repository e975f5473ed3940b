// Colours and sizes of the game's look, in one place.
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
inline constexpr Color kWheelLetterSelected = Color::Hex(0xFFB547);
inline constexpr Color kLine = Color::Hex(0xFFB547, 0.95f);
inline constexpr Color kText = Color::Hex(0xFFFFFF);
inline constexpr Color kTextDark = Color::Hex(0x2B2B3A);
inline constexpr Color kButton = Color::Hex(0x5BC0EB);
inline constexpr Color kButtonDark = Color::Hex(0x1F2A4D, 0.85f);
inline constexpr Color kCoin = Color::Hex(0xFFD23F);
inline constexpr Color kPreviewDefault = Color::Hex(0xFFB547);
inline constexpr Color kPreviewAnswer = Color::Hex(0x4CAF50);
inline constexpr Color kPreviewExist = Color::Hex(0x5BC0EB);
inline constexpr Color kPreviewWrong = Color::Hex(0xE5484D);
inline constexpr Color kPreviewValid = Color::Hex(0x9B5DE5);
inline constexpr Color kTextMuted = Color::Hex(0x6B7280);
inline constexpr Color kCard = Color::Hex(0xFFFFFF);
inline constexpr Color kShade = Color::Hex(0x0B1026, 0.72f);
inline constexpr Color kCover = Color::Hex(0x141A33);  // letterbox bars
inline constexpr Color kPickBoxArmed = Color::Hex(0xFFD23F);  // the armed pick box and the cells it invites
inline constexpr Color kFocusRing = Color::Hex(0xFF8A00);  // the keyboard's focus
inline constexpr Color kToast = Color::Hex(0x111827, 0.9f);
}  // namespace palette
