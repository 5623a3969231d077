// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menu_bar.h"

#include <array>
#include <ostream>

#include "console/frame.h"
#include "console/message_boxes.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr std::array<MenuDefinition, kMenuCount> kMenus = {{
    {" Dateien ",
     3,
     2,
     5,
     {" Öffnen           F3", " Neu Öffnen      ^F3", " Datei - Manager  F2", " Datensicherung   F4",
      " Rücksicherung    F5"}},
    {" Bearbeiten ",
     21,
     14,
     5,
     {" Datei editieren F10", " Datei erweitern  F9", " Datei sortieren  F6", " Fastcopy        ^F4",
      " Daten-Export     F7"}},
    {" Drucken ", 38, 30, 3, {" Listendruck      F8", " Normaldruck        ", " Etikettendruck     ", "", ""}},
    {" Passwort ", 54, 44, 2, {" Passwort ändern    ", " Änderungsdatum     ", "", "", ""}},
    {" Quit ", 71, 51, 2, {" Programm beenden   ", " Hilfe            F1", "", "", ""}},
}};

// The extended keys that end the menu, with their result.
struct ScanResult {
  int scan_code;
  KeyName result;
};
constexpr ScanResult kScanResults[] = {
    {kScanF2, KeyName::kF2},           {kScanF3, KeyName::kF3},           {kScanF4, KeyName::kF4},
    {kScanF5, KeyName::kF5},           {kScanF6, KeyName::kF6},           {kScanF7, KeyName::kF7},
    {kScanF8, KeyName::kF8},           {kScanF9, KeyName::kF9},           {kScanF10, KeyName::kF10},
    {kScanShiftF3, KeyName::kShiftF3}, {kScanShiftF4, KeyName::kShiftF4}, {kScanAltX, KeyName::kAltX},
    {kScanAltQ, KeyName::kAltX},       {kScanAltP, KeyName::kAltP},       {kScanAltR, KeyName::kAltR},
    {kScanAltB, KeyName::kAltB},       {kScanAltD, KeyName::kAltD},       {kScanAltN, KeyName::kAltN},
    {kScanLeft, KeyName::kLeft},       {kScanRight, KeyName::kRight},
};

void DrawMenuBox(Console& console, const MenuDefinition& menu, int highlighted) {
  static const std::string horizontal = Repeat(cp437("═"), 23);
  const int b = menu.box_column;
  const int n = menu.item_count;
  console.SetColours(kBlack, kGreen);
  console.WriteAt(b, 3, cp437(" ╔") + horizontal + cp437("╗ "));
  for (int k = 1; k <= n; ++k) {
    console.SetColours(kBlack, kGreen);
    console.WriteAt(b, 3 + k, cp437(" ║ "));
    if (k == highlighted) console.SetColours(kYellow, kBlack);
    console.WriteText(cp437(menu.items[k - 1]));
    console.SetColours(kBlack, kGreen);
    console.WriteText(cp437("  ║ "));
  }
  console.WriteAt(b, n + 4, cp437(" ╚") + horizontal + cp437("╝ "));
  DrawShadow(console, b + 27, 4, n + 4, b + 2, b + 28);
  console.HideCursorAt(b + 26, 3 + highlighted, kGreen);
}

}  // namespace

const MenuDefinition& Menu(int number) { return kMenus.at(static_cast<std::size_t>(number - 1)); }

std::ostream& operator<<(std::ostream& out, const MenuChoice& choice) {
  if (choice.key == KeyName::kReturn) return out << choice.item;
  out << choice.key;
  if (choice.key == KeyName::kF1) out << choice.item;
  return out;
}

MenuChoice MenuBar(Console& console, int menu_number) {
  const MenuDefinition& menu = Menu(menu_number);
  console.SetColours(kBlack, kGreen);
  console.WriteAt(menu.title_column, 2, cp437(menu.title));
  int highlighted = 1;
  for (;;) {
    DrawMenuBox(console, menu, highlighted);
    std::uint8_t key = console.NextKeyByte();
    if (key == kEscByte) return {KeyName::kEsc, highlighted};
    if (key == kReturnByte) return {KeyName::kReturn, highlighted};
    if (key != kExtendedKey) continue;
    int scan = console.NextKeyByte();
    if (scan == kScanF1) return {KeyName::kF1, highlighted};
    for (const auto& entry : kScanResults)
      if (entry.scan_code == scan) return {entry.result, highlighted};
    if (scan == kScanUp) {
      highlighted = highlighted == 1 ? menu.item_count : highlighted - 1;
    } else if (scan == kScanDown) {
      highlighted = highlighted == menu.item_count ? 1 : highlighted + 1;
    }
  }
}

}  // namespace brevanto
