// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace brevanto {

// Raw key bytes as the keyboard delivers them: a character, or kExtendedKey
// followed at the next read by the PC scan code of an extended key.
inline constexpr std::uint8_t kExtendedKey = 0;
inline constexpr std::uint8_t kBackspaceByte = 8;
inline constexpr std::uint8_t kReturnByte = 13;
inline constexpr std::uint8_t kEscByte = 27;
inline constexpr std::uint8_t kSpaceByte = 32;
// Characters the readers type into a field: 32 to 254.
constexpr bool IsPrintableByte(std::uint8_t byte) { return byte >= 32 && byte <= 254; }

// PC scan codes of the extended keys the program knows.
enum ScanCode : std::uint8_t {
  kScanAltQ = 16,
  kScanAltW = 17,
  kScanAltE = 18,
  kScanAltR = 19,
  kScanAltP = 25,
  kScanAltS = 31,
  kScanAltD = 32,
  kScanAltL = 38,
  kScanAltX = 45,
  kScanAltB = 48,
  kScanAltN = 49,
  kScanAltM = 50,
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF3 = 61,
  kScanF4 = 62,
  kScanF5 = 63,
  kScanF6 = 64,
  kScanF7 = 65,
  kScanF8 = 66,
  kScanF9 = 67,
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanShiftF3 = 86,
  kScanShiftF4 = 87,
  kScanCtrlPgDn = 118,
  kScanCtrlPgUp = 132,
};

// What the shared key readers (menu bar, FieldEdit, LineInput) return: the key
// that ended the read. Each reader's contract says which of these it returns.
enum class KeyName : std::uint8_t {
  kEsc,
  kReturn,
  kBack,
  kUp,
  kDown,
  kLeft,
  kRight,
  kPgUp,
  kPgDown,
  kCtrlUp,
  kCtrlDown,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kShiftF3,
  kShiftF4,
  kAltX,
  kAltQ,
  kAltN,
  kAltM,
  kAltP,
  kAltD,
  kAltE,
  kAltS,
  kAltW,
  kAltL,
  kAltR,
  kAltB,
  // FieldEdit's "the text changed, redraw it": after Del and after a character
  // typed in insert mode.
  kDel,
  // FieldEdit after Ins: the new insert state.
  kInsertOn,
  kInsertOff,
};

// The key's short lower-case text ("esc", "pgdown", "sf3", "ins1" for
// kInsertOn, ...): what an input ended by the key stands for (LineInput's
// callers) and how test messages and traces name the key.
std::string_view KeyNameText(KeyName key);

// Writes KeyNameText(key), so that test failures name the key.
std::ostream& operator<<(std::ostream& out, KeyName key);

// The key name of an extended key by its scan code, from the one table the
// readers share; none for scan codes without a name (Home, End, Ins, whose
// meaning depends on the reader, and unknown keys). Each reader decides which
// of these names it returns.
std::optional<KeyName> ExtendedKeyName(std::uint8_t scan_code);

}  // namespace brevanto
