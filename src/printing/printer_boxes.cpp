#include "printing/printer_boxes.h"

#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/message_boxes.h"

namespace {

constexpr int kLeft = 29, kRight = 54, kTop = 9, kBottom = 12;

void DrawPrinterBox(Console& console, int background, std::string_view first, std::string_view second) {
  static const std::string top = cp437(" ╔══════════════════════╗ "), middle = cp437(" ║                      ║ "),
                           bottom = cp437(" ╚══════════════════════╝ ");
  console.SetColours(kYellow, background);
  console.WriteAt(kLeft, kTop, top);
  for (int row = kTop + 1; row < kBottom; ++row) console.WriteAt(kLeft, row, middle);
  console.WriteAt(kLeft, kBottom, bottom);
  console.WriteAt(kLeft + 2, kTop + 1, first);
  console.WriteAt(kLeft + 2, kTop + 2, second);
  DrawShadow(console, kRight + 1, kTop + 1, kBottom, kLeft + 3, kRight + 2);
  console.HideCursorAt(35, 2, kBlue);
}

}  // namespace

void ShowPrinterNotReady(Console& console) {
  static const std::string first = cp437(" Drucker nicht bereit!"), second = cp437("   Bitte neu anwählen ");
  DrawPrinterBox(console, kRed, first, second);
}

void ShowPrinting(Console& console) {
  static const std::string first = cp437("   Drucke gerade ...  "), second = cp437("   Bitte warten ...   ");
  DrawPrinterBox(console, kMagenta, first, second);
}

void ReportPrinterNotReady(Console& console) {
  ShowPrinterNotReady(console);
  LowBeep(console);
  WaitForEsc(console);
}
