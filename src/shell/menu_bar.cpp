#include "shell/menu_bar.h"

#include <array>

#include "platform/text/cp437.h"
#include "console/frame.h"
#include "console/message_boxes.h"

namespace {

constexpr std::array<MenuDefinition, kMenuCount> kMenus = {{
    {" Dateien ", 3, 2, 5,
     {" Öffnen           F3", " Neu Öffnen      ^F3", " Datei - Manager  F2", " Datensicherung   F4",
      " Rücksicherung    F5"}},
    {" Bearbeiten ", 21, 14, 5,
     {" Datei editieren F10", " Datei erweitern  F9", " Datei sortieren  F6", " Fastcopy        ^F4",
      " Daten-Export     F7"}},
    {" Drucken ", 38, 30, 3, {" Listendruck      F8", " Normaldruck        ", " Etikettendruck     ", "", ""}},
    {" Passwort ", 54, 44, 2, {" Passwort ändern    ", " Änderungsdatum     ", "", "", ""}},
    {" Quit ", 71, 51, 2, {" Programm beenden   ", " Hilfe            F1", "", "", ""}},
}};

// Results of the extended keys that end the menu (scan code, result).
struct ScanResult {
  int scan_code;
  const char* result;
};
constexpr ScanResult kScanResults[] = {
    {60, "f2"}, {61, "f3"}, {62, "f4"}, {63, "f5"}, {64, "f6"}, {65, "f7"}, {66, "f8"}, {67, "f9"}, {68, "f10"},
    {86, "sf3"}, {87, "sf4"}, {45, "altx"}, {16, "altx"}, {25, "altp"}, {19, "altr"}, {48, "altb"}, {32, "altd"},
    {49, "altn"}, {75, "left"}, {77, "right"},
};
constexpr int kScanF1 = 59, kScanUp = 72, kScanDown = 80;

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

std::string MenuBar(Console& console, int menu_number) {
  const MenuDefinition& menu = Menu(menu_number);
  console.SetColours(kBlack, kGreen);
  console.WriteAt(menu.title_column, 2, cp437(menu.title));
  int highlighted = 1;
  std::string result = "1";
  for (;;) {
    DrawMenuBox(console, menu, highlighted);
    std::uint8_t key = console.NextKeyByte();
    if (key == 27) return "esc";
    if (key == 13) return result;
    if (key != 0) continue;
    int scan = console.NextKeyByte();
    if (scan == kScanF1) return "f1" + std::to_string(highlighted);
    for (const auto& entry : kScanResults)
      if (entry.scan_code == scan) return entry.result;
    if (scan == kScanUp) {
      highlighted = highlighted == 1 ? menu.item_count : highlighted - 1;
      result = std::to_string(highlighted);
    } else if (scan == kScanDown) {
      highlighted = highlighted == menu.item_count ? 1 : highlighted + 1;
      result = std::to_string(highlighted);
    }
  }
}
