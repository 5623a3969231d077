// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/drive_dialog.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr int kLeft = 42;   // the blank margin left of the frame
constexpr int kRight = 79;  // and right of it
constexpr int kInner = 34;  // columns 44 to 77

// Builds one row of 38 columns: a blank, the corner, 34 fills, the other corner and a blank, so a
// row starting at column 42 ends at 79. The fill is a string because a box character takes several
// bytes in UTF-8 until cp437 converts the row.
std::string FrameRow(std::string_view left, std::string_view fill, std::string_view right) {
  std::string row(1, ' ');
  row += left;
  for (int i = 0; i < kInner; ++i) row += fill;
  row += right;
  row += ' ';
  return cp437(row);
}

void DriveDialog(Console& console, std::string_view question) {
  console.SetColours(kBlack, kGreen);
  console.WriteAt(kLeft, 6, FrameRow("╔", "═", "╗"));
  for (int row = 7; row <= 8; ++row) {
    console.WriteAt(kLeft, row, cp437(" ║"));
    console.WriteAt(kRight - 1, row, cp437("║ "));
  }
  console.WriteAt(kLeft, 9, FrameRow("╚", "═", "╝"));
  // This text and the next are 34 characters long, so they cover columns 44 to 77 exactly and
  // overwrite whatever stood there.
  console.WriteAt(kLeft + 2, 7, cp437(question));
  console.WriteAt(kLeft + 2, 8, cp437(" Diskettenlaufwerk A oder B:      "));
  console.HideCursorAt(78, 2, kBlue);
}

}  // namespace

void TargetDriveDialog(Console& console) { DriveDialog(console, " Bitte das Ziellaufwerk eingeben: "); }

void SourceDriveDialog(Console& console) { DriveDialog(console, " Bitte das Quellaufwerk eingeben: "); }

}  // namespace brevanto
