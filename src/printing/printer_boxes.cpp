// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/printer_boxes.h"

#include <string>
#include <string_view>

#include "console/frame.h"
#include "console/message_boxes.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Draws the not-ready and the printing box through one routine, so both cover the same cells and
// the later one replaces the earlier. ReportPrinterNotReady draws its box before it beeps and
// waits for Esc; nothing here restores the screen.
constexpr int kLeft = 29, kRight = 54, kTop = 9, kBottom = 12;

void DrawPrinterBox(Console& console, int background, std::string_view first, std::string_view second) {
  console.SetColours(kYellow, background);
  for (int row = kTop; row <= kBottom; ++row) {
    console.WriteAt(kLeft, row, " ");
    console.WriteAt(kRight, row, " ");
  }
  DrawDoubleFrame(console, kLeft + 1, kTop, kRight - 1, kBottom);
  // The frame runs from column 30 to 53, which leaves 22 cells inside; both texts must be 22
  // characters long to fill them.
  console.WriteAt(kLeft + 2, kTop + 1, first);
  console.WriteAt(kLeft + 2, kTop + 2, second);
  DrawShadow(console, kRight + 1, kTop + 1, kBottom, kLeft + 3, kRight + 2);
  console.HideCursorAt(35, 2, kBlue);
}

}  // namespace

void ShowPrinterNotReady(Console& console) {
  // Converted once and kept; in CP437 the "ä" is one byte and so one cell, where UTF-8 would take
  // two bytes.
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

}  // namespace brevanto
