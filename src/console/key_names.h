#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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
  kScanAltQ = 16, kScanAltW = 17, kScanAltE = 18, kScanAltR = 19, kScanAltP = 25,
  kScanAltS = 31, kScanAltD = 32, kScanAltL = 38, kScanAltX = 45, kScanAltB = 48,
  kScanAltN = 49, kScanAltM = 50,
  kScanF1 = 59, kScanF2 = 60, kScanF3 = 61, kScanF4 = 62, kScanF5 = 63, kScanF6 = 64,
  kScanF7 = 65, kScanF8 = 66, kScanF9 = 67, kScanF10 = 68,
  kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
  kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
  kScanShiftF3 = 86, kScanShiftF4 = 87,
  kScanCtrlPgDn = 118, kScanCtrlPgUp = 132,
};

// What the shared key readers (menu bar, FieldEdit, LineInput) return: a short
// lower-case text naming the key that ended the read. Callers compare it with
// the literals below.
using KeyName = std::string;

namespace key {
inline constexpr std::string_view kEsc = "esc";
inline constexpr std::string_view kReturn = "return";
inline constexpr std::string_view kBack = "back";
inline constexpr std::string_view kUp = "up";
inline constexpr std::string_view kDown = "down";
inline constexpr std::string_view kLeft = "left";
inline constexpr std::string_view kRight = "right";
inline constexpr std::string_view kPgUp = "pgup";
inline constexpr std::string_view kPgDown = "pgdown";
inline constexpr std::string_view kCtrlUp = "ctrlup";
inline constexpr std::string_view kCtrlDown = "ctrldown";
inline constexpr std::string_view kF1 = "f1";
inline constexpr std::string_view kF10 = "f10";
inline constexpr std::string_view kShiftF3 = "sf3";
inline constexpr std::string_view kShiftF4 = "sf4";
inline constexpr std::string_view kAltX = "altx";
inline constexpr std::string_view kAltQ = "altq";
inline constexpr std::string_view kAltN = "altn";
inline constexpr std::string_view kAltM = "altm";
inline constexpr std::string_view kAltP = "altp";
inline constexpr std::string_view kAltD = "altd";
inline constexpr std::string_view kAltE = "alte";
inline constexpr std::string_view kAltS = "alts";
inline constexpr std::string_view kAltW = "altw";
inline constexpr std::string_view kAltL = "altl";
inline constexpr std::string_view kAltR = "altr";
inline constexpr std::string_view kAltB = "altb";
// FieldEdit's "the text changed, redraw it": after Del and after a character
// typed in insert mode.
inline constexpr std::string_view kDel = "del";
// FieldEdit after Ins: the new insert state.
inline constexpr std::string_view kInsertOn = "ins1";
inline constexpr std::string_view kInsertOff = "ins0";
}  // namespace key

// The key name of an extended key by its scan code, from the one table the
// readers share ("f2".."f9" included); empty for scan codes without a name
// (Home, End, Ins, whose meaning depends on the reader, and unknown keys).
// Each reader decides which of these names it returns.
std::string_view ExtendedKeyName(std::uint8_t scan_code);
