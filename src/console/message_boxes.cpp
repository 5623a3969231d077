// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/message_boxes.h"

#include <optional>
#include <string>

#include "text/cp437.h"

namespace brevanto {

namespace {

// Draws message boxes from constant layouts and supplies the tones and the Esc wait that go with
// them. The public box functions hand DrawBox a layout and their texts. DrawBox paints frame,
// title, text and shadow in that order and parks the cursor last, because the parking leaves a
// colour in which nothing further could be read. AlertAndWait chains tone, box and wait.
struct BoxGeometry {
  // left and right are the first cells of two-cell strings: with left 49 and right 72 the frame
  // lines stand in columns 50 and 72, and columns 49 and 73 are blank margins.
  int left, right, top, bottom;  // L, R, T, B
  int frame_fg, frame_bg, text_fg, text_bg;
  int first_text_row, width;
  std::optional<int> title_column;  // " Information " on the top border
  int park_column, park_row, park_colour;
};

constexpr BoxGeometry kAlert{49, 72, 3, 5, kBlack, kLightRed, kBlack, kLightRed, 4, 20, std::nullopt, 78, 2, kBlue};
constexpr BoxGeometry kNote{49, 73, 4, 7, kBlack, kGreen, kBlack, kGreen, 5, 20, std::nullopt, 78, 2, kBlue};
constexpr BoxGeometry kWideNote{39, 73, 4, 7, kYellow, kMagenta, kBlack, kMagenta, 5, 30, std::nullopt, 78, 2, kBlue};
// The title's 13 characters run from column 35 to 47, which leaves four border cells on either
// side between columns 31 and 51. The cursor parks on the box's own margin, column right + 1 of
// the bottom row.
constexpr BoxGeometry kInfo{29, 52, 8, 10, kBlack, kLightGrey, kBlack, kLightGrey, 9, 20, 35, 53, 10, kLightGrey};
constexpr BoxGeometry kInfoLow{39, 62, 10, 12, kBlack, kLightGrey, kBlack, kLightGrey, 11, 20, 45, 63, 12, kLightGrey};
constexpr BoxGeometry kPlain{39,         62, 10, 12,           kBlack, kLightGrey, kBlack,
                             kLightGrey, 11, 20, std::nullopt, 63,     12,         kLightGrey};

void DrawBox(Console& console, const BoxGeometry& g, std::string_view first, std::optional<std::string_view> second) {
  static const std::string top_left = cp437(" ╔"), top_right = cp437("╗ "), bottom_left = cp437(" ╚"),
                           bottom_right = cp437("╝ "), side_left = cp437(" ║"), side_right = cp437("║ "),
                           horizontal = cp437("═"), title = cp437(" Information ");
  console.SetColours(g.frame_fg, g.frame_bg);
  console.WriteAt(g.left, g.top, top_left);
  console.WriteAt(g.right, g.top, top_right);
  console.WriteAt(g.left, g.bottom, bottom_left);
  console.WriteAt(g.right, g.bottom, bottom_right);
  for (int row = g.top + 1; row < g.bottom; ++row) {
    console.WriteAt(g.left, row, side_left);
    console.WriteAt(g.right, row, side_right);
  }
  for (int column = g.left + 2; column < g.right; ++column) {
    console.WriteAt(column, g.top, horizontal);
    console.WriteAt(column, g.bottom, horizontal);
  }
  // Written after the border run, which would otherwise overwrite it.
  if (g.title_column) console.WriteAt(*g.title_column, g.top, title);
  console.SetColours(g.text_fg, g.text_bg);
  console.GotoCell(g.left + 2, g.first_text_row);
  console.WriteField(first, g.width);
  // A second line needs a layout with two inner rows, such as kNote's 5 and 6; in kAlert it would
  // fall on the bottom border in row 5.
  if (second) {
    console.GotoCell(g.left + 2, g.first_text_row + 1);
    console.WriteField(*second, g.width);
  }
  // For kAlert this shades columns 74 and 75 on rows 4 and 5, then row 6 from column 52 to 75.
  DrawShadow(console, g.right + 2, g.top + 1, g.bottom, g.left + 3, g.right + 3);
  console.HideCursorAt(g.park_column, g.park_row, g.park_colour);
}

}  // namespace

void DrawShadow(Console& console, int side_column, int first_row, int last_row, int bottom_from, int bottom_to) {
  static const std::string shade = cp437("▒"), double_shade = cp437("▒▒");
  console.SetColours(kDarkGrey, kBlack);
  for (int row = first_row; row <= last_row; ++row) console.WriteAt(side_column, row, double_shade);
  for (int column = bottom_from; column <= bottom_to; ++column) console.WriteAt(column, last_row + 1, shade);
}

void AlertBox(Console& console, std::string_view text) { DrawBox(console, kAlert, text, std::nullopt); }
void NoteBox(Console& console, std::string_view first, std::string_view second) {
  DrawBox(console, kNote, first, second);
}
void WideNoteBox(Console& console, std::string_view first, std::string_view second) {
  DrawBox(console, kWideNote, first, second);
}
void InfoBox(Console& console, std::string_view text) { DrawBox(console, kInfo, text, std::nullopt); }
void InfoBoxLow(Console& console, std::string_view text) { DrawBox(console, kInfoLow, text, std::nullopt); }
void PlainBox(Console& console, std::string_view text) { DrawBox(console, kPlain, text, std::nullopt); }

namespace {
void Beep(Console& console, int frequency) {
  console.ToneOn(frequency);
  console.Pause(50);
  console.ToneOff();
}
}  // namespace

void HighBeep(Console& console) { Beep(console, 2000); }
void LowBeep(Console& console) { Beep(console, 1000); }

// Bytes are compared without tracking the extended prefix, so a scan code of 27 ends the wait too.
void WaitForEsc(Console& console) {
  while (console.NextKeyByte() != 27) {}
}

void AlertAndWait(Console& console, std::string_view text) {
  HighBeep(console);
  AlertBox(console, text);
  WaitForEsc(console);
}

}  // namespace brevanto
