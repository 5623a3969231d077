#include "filemanager/file_manager_dialogs.h"

#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/key_names.h"
#include "console/message_boxes.h"
#include "filemanager/file_manager_keys.h"

namespace {

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

void SmallBox(Console& console, std::string_view first, std::string_view second) {
  static const std::string top = cp437(" ╔" + Repeat("═", 24) + "╗ "), bottom = cp437(" ╚" + Repeat("═", 24) + "╝ "),
                           side = cp437(" ║" + std::string(24, ' ') + "║ ");
  console.SetColours(kBlack, kGreen);
  console.WriteAt(42, 6, top);
  console.WriteAt(42, 7, side);
  console.WriteAt(42, 8, side);
  console.WriteAt(42, 9, bottom);
  console.WriteAt(44, 7, cp437(first));
  console.WriteAt(44, 8, cp437(second));
  DrawShadow(console, 70, 7, 9, 45, 71);
  console.HideCursorAt(78, 2, kBlue);
}

constexpr int kMenuFirstRow = 3;
constexpr int kMenuLastRow = 7;
constexpr int kMarkerColumn = 26;

void DrawCommandMenu(Console& console) {
  static const std::string vertical = cp437("║"), horizontal = Repeat(cp437("═"), 24);
  static constexpr std::string_view kItems[] = {"  Datei/Verz löschen    ", "  Datei/Verz umbenennen ",
                                                "  Datei kopieren        ", "  Laufwerkswechsel      ",
                                                "  Verzeichnis anlegen   "};
  console.SetColours(kBlack, kGreen);
  for (int row = kMenuFirstRow; row <= kMenuLastRow; ++row) {
    console.WriteAt(25, row, vertical);
    console.WriteAt(50, row, vertical);
  }
  console.WriteAt(26, 2, horizontal);
  console.WriteAt(26, 8, horizontal);
  console.WriteAt(25, 2, cp437("╔"));
  console.WriteAt(50, 2, cp437("╗"));
  console.WriteAt(25, 8, cp437("╚"));
  console.WriteAt(50, 8, cp437("╝"));
  console.WriteAt(31, 2, "Hilfs-Auswahl");
  DrawShadow(console, 51, 3, 8, 27, 52);
  console.SetColours(kBlack, kGreen);
  for (int i = 0; i < 5; ++i) console.WriteAt(26, kMenuFirstRow + i, cp437(kItems[i]));
  console.HideCursorAt(46, 5, kGreen);
  console.SetColours(kBlack, kGreen);
}

}  // namespace

void DriveLetterDialog(Console& console) { SmallBox(console, " Laufwerksbuchstabe:    ", " A / B / ...            "); }

void DeleteDirDialog(Console& console) { SmallBox(console, " Verzeichnis wirklich   ", " löschen (N/ESC/J/<┘) ? "); }

int CommandMenu(Console& console) {
  static const std::string marker = cp437("»");
  DrawCommandMenu(console);
  int m = kMenuFirstRow;
  while (true) {
    console.WriteAt(kMarkerColumn, m, marker);
    console.GotoCell(46, 5);
    const RawKey key = ReadRawKey(console);
    if (key.IsScan(kScanDown) || key.IsScan(kScanUp)) {
      console.WriteAt(kMarkerColumn, m, " ");
      if (key.IsScan(kScanDown)) m = m == kMenuLastRow ? kMenuFirstRow : m + 1;
      else m = m == kMenuFirstRow ? kMenuLastRow : m - 1;
    } else if (key.IsChar(kEscByte)) {
      return 0;
    } else if (key.IsChar(kReturnByte)) {
      return m - 2;
    }
  }
}
