// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/file_manager_dialogs.h"

#include <string>
#include <string_view>

#include "console/frame.h"
#include "console/key_names.h"
#include "console/message_boxes.h"
#include "filemanager/file_manager_keys.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The box of columns 43 to 68, rows 6 to 9, with a blank column on either side.
void SmallBox(Console& console, std::string_view first, std::string_view second) {
  console.SetColours(kBlack, kGreen);
  // These blanks lie just outside the frame and set it off from the list behind it.
  for (int row = 6; row <= 9; ++row) {
    console.WriteAt(42, row, " ");
    console.WriteAt(69, row, " ");
  }
  DrawDoubleFrame(console, 43, 6, 68, 9);
  // Both texts are 24 characters long and fill the inside, columns 44 to 67, exactly; a shorter
  // one would leave old screen contents standing.
  console.WriteAt(44, 7, cp437(first));
  console.WriteAt(44, 8, cp437(second));
  DrawShadow(console, 70, 7, 9, 45, 71);
  console.HideCursorAt(78, 2, kBlue);
}

constexpr int kMenuFirstRow = 3;
constexpr int kMenuLastRow = 7;
constexpr int kMarkerColumn = 26;

void DrawCommandMenu(Console& console) {
  // The order is fixed: the position of an item gives the number CommandMenu returns, and
  // CommandMenuCommand switches on it.
  static constexpr std::string_view kItems[] = {"  Datei/Verz löschen    ", "  Datei/Verz umbenennen ",
                                                "  Datei kopieren        ", "  Laufwerkswechsel      ",
                                                "  Verzeichnis anlegen   "};
  console.SetColours(kBlack, kGreen);
  DrawDoubleFrame(console, 25, 2, 50, 8);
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

// Keeps the marker's screen row in m and loops until Return or Esc; each key that is neither an
// arrow nor one of these just draws the marker again.
int CommandMenu(Console& console) {
  static const std::string marker = cp437("»");
  DrawCommandMenu(console);
  int m = kMenuFirstRow;
  while (true) {
    console.WriteAt(kMarkerColumn, m, marker);
    // Back to the cell where DrawCommandMenu hid the cursor.
    console.GotoCell(46, 5);
    const RawKey key = ReadRawKey(console);
    if (key.IsScan(kScanDown) || key.IsScan(kScanUp)) {
      // The old marker is wiped while m still names its row.
      console.WriteAt(kMarkerColumn, m, " ");
      // Down on row 7 goes to row 3, and Up on row 3 goes to row 7.
      if (key.IsScan(kScanDown)) m = m == kMenuLastRow ? kMenuFirstRow : m + 1;
      else m = m == kMenuFirstRow ? kMenuLastRow : m - 1;
    } else if (key.IsChar(kEscByte)) {
      return 0;
    } else if (key.IsChar(kReturnByte)) {
      // Rows 3 to 7 become items 1 to 5.
      return m - 2;
    }
  }
}

}  // namespace brevanto
