// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/key_names.h"

#include <ostream>

namespace brevanto {

namespace {

// Translates between key names, their texts and extended scan codes through a single table,
// searched from the top so that the first matching row wins. KeyNameText goes from name to text,
// which the stream operator prints. ExtendedKeyName goes from scan code to name.
struct KeyNameEntry {
  KeyName key;
  std::string_view text;
  int scan_code;  // the extended key that carries this name; 0 for none
};

// kCtrlUp and kCtrlDown carry the scan codes of Ctrl+PgUp and Ctrl+PgDn, not of the cursor keys.
// LineInput dereferences the lookup for its end keys unchecked, so up, down, F1, PgUp and PgDn
// must keep their rows and codes.
constexpr KeyNameEntry kKeyNames[] = {
    {KeyName::kEsc, "esc", 0},
    {KeyName::kReturn, "return", 0},
    {KeyName::kBack, "back", 0},
    {KeyName::kUp, "up", kScanUp},
    {KeyName::kDown, "down", kScanDown},
    {KeyName::kLeft, "left", kScanLeft},
    {KeyName::kRight, "right", kScanRight},
    {KeyName::kPgUp, "pgup", kScanPgUp},
    {KeyName::kPgDown, "pgdown", kScanPgDn},
    {KeyName::kCtrlUp, "ctrlup", kScanCtrlPgUp},
    {KeyName::kCtrlDown, "ctrldown", kScanCtrlPgDn},
    {KeyName::kF1, "f1", kScanF1},
    {KeyName::kF2, "f2", kScanF2},
    {KeyName::kF3, "f3", kScanF3},
    {KeyName::kF4, "f4", kScanF4},
    {KeyName::kF5, "f5", kScanF5},
    {KeyName::kF6, "f6", kScanF6},
    {KeyName::kF7, "f7", kScanF7},
    {KeyName::kF8, "f8", kScanF8},
    {KeyName::kF9, "f9", kScanF9},
    {KeyName::kF10, "f10", kScanF10},
    {KeyName::kShiftF3, "sf3", kScanShiftF3},
    {KeyName::kShiftF4, "sf4", kScanShiftF4},
    {KeyName::kAltX, "altx", kScanAltX},
    {KeyName::kAltQ, "altq", kScanAltQ},
    {KeyName::kAltN, "altn", kScanAltN},
    {KeyName::kAltM, "altm", kScanAltM},
    {KeyName::kAltP, "altp", kScanAltP},
    {KeyName::kAltD, "altd", kScanAltD},
    {KeyName::kAltE, "alte", kScanAltE},
    {KeyName::kAltS, "alts", kScanAltS},
    {KeyName::kAltW, "altw", kScanAltW},
    {KeyName::kAltL, "altl", kScanAltL},
    {KeyName::kAltR, "altr", kScanAltR},
    {KeyName::kAltB, "altb", kScanAltB},
    {KeyName::kDel, "del", kScanDel},
    {KeyName::kInsertOn, "ins1", 0},
    {KeyName::kInsertOff, "ins0", 0},
};

}  // namespace

std::string_view KeyNameText(KeyName key) {
  for (const auto& entry : kKeyNames)
    if (entry.key == key) return entry.text;
  return "?";
}

std::ostream& operator<<(std::ostream& out, KeyName key) { return out << KeyNameText(key); }

std::optional<KeyName> ExtendedKeyName(std::uint8_t scan_code) {
  // Without the test for 0, a scan code of 0 would match the first row and come back as kEsc.
  for (const auto& entry : kKeyNames)
    if (entry.scan_code != 0 && entry.scan_code == scan_code) return entry.key;
  return std::nullopt;
}

}  // namespace brevanto
