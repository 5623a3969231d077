// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/main_screen.h"

#include <string>

#include "console/frame.h"
#include "records/address_file.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Texts of the main screen that name the product and its makers; fictitious.
constexpr const char* kProductTitle = "BREVANTO  Die Adressverwaltung";
constexpr const char* kMakerLine = "  Brevanto-Werkstatt   ";  // 23 characters
// Eight lines at column 61, each a blank and at most 17 characters (columns 61 to 78).
constexpr const char* kMakerBox[8] = {
    " Brevanto Software", " Werkstatt für", " Adressen & Post", " Postfach 10 01",
    " 00000 Musterstadt", " Telefon",       " 0000 / 00 00 00", " Fax 0000 / 00 01",
};
// Paired by index with kMakerBox; no text goes to rows 10 and 13.
constexpr int kMakerBoxRows[8] = {6, 7, 8, 9, 11, 12, 14, 15};
constexpr const char* kCreditLine = "  Neufassung für Linux-Terminals";

// Counts bytes, so the text must already be CP437, where an umlaut takes one byte; in UTF-8 it
// would take two and the result would come out a column short. A text longer than the width is
// returned uncut.
std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

struct FormLabel {
  int row, column;
  const char* text;
};
// Thirteen labels serve 14 fields: "Bemerkungen" in row 19 stands for both remarks, rows 19 and
// 20. The labels end in column 17, right before the fields at column 18.
constexpr FormLabel kFormLabels[] = {
    {7, 2, " Titel.........."}, {8, 2, " Name..........."}, {9, 2, " Vorname........"}, {10, 3, "Strasse........"},
    {11, 3, "PLZ............"}, {12, 3, "Ort............"}, {13, 3, "Telefon privat."}, {14, 3, "Geboren am....."},
    {15, 3, "Firma.........."}, {16, 3, "Beruf.........."}, {17, 3, "Fax / BTX......"}, {18, 3, "Telefon Firma.."},
    {19, 3, "Bemerkungen...."},
};

struct MenuTitle {
  int column;
  const char* text;
  int hot_offset;  // position of the hot letter within the text
};
// Offset 0 is the leading blank. " Drucken " uses offset 2, the "r", because "D" is already the
// hot letter of " Dateien ".
constexpr MenuTitle kMenuTitles[] = {
    {3, " Dateien ", 1}, {21, " Bearbeiten ", 1}, {38, " Drucken ", 2}, {54, " Passwort ", 1}, {71, " Quit ", 1},
};

// The name sits inside the divider of row 5, so it has to be written after that line is drawn.
void WriteFileName(Console& console, std::string_view file_name) {
  console.SetColours(kYellow, kBlue);
  console.GotoCell(28, 5);
  console.WriteText("> ");
  console.WriteField(file_name, 12);
  console.WriteText(" <");
}

// Only the key needs a column; the explanation continues where the key's text ends.
void WriteKeyHint(Console& console, int column, const char* key, const char* text) {
  console.SetColours(kLightRed, kBlue);
  console.WriteAt(column, 23, key);
  console.SetColours(kYellow, kBlue);
  console.WriteText(text);
}

// Draws in the colours the caller has set. Rows 3 and 5 get only their end pieces here;
// DrawMainScreen adds the lines between them.
void DrawFrame(Console& console) {
  DrawDoubleFrame(console, 1, 1, 80, 24);
  for (int row : {3, 5, 22}) {
    console.WriteAt(1, row, cp437("╟"));
    console.WriteAt(80, row, cp437("╢"));
  }
  console.WriteAt(2, 22, Repeat(cp437("─"), 78));
  for (int row = 6; row <= 21; ++row) console.WriteAt(60, row, cp437("│"));
  console.WriteAt(60, 5, cp437("┬"));
  // Has to follow the line across row 22, which would otherwise overwrite the junction.
  console.WriteAt(60, 22, cp437("┴"));
}

void DrawMenuTitles(Console& console) {
  for (const auto& title : kMenuTitles) {
    std::string text = cp437(title.text);
    console.SetColours(kYellow, kBlue);
    console.WriteAt(title.column, 2, text);
    console.SetColours(kLightRed, kBlue);
    // Written over the yellow title, so only this one cell turns red: for " Drucken " that is
    // column 38 + 2 = 40.
    console.WriteAt(title.column + title.hot_offset, 2, std::string(1, text[title.hot_offset]));
  }
}

}  // namespace

// Works from the back to the front: frame and dividers first, then the texts that lie on them,
// then the form with its record. Later steps overwrite cells of earlier ones, so the order
// matters.
void DrawMainScreen(Console& console, const AddressRecord& record, std::string_view file_name) {
  console.SetColours(kYellow, kBlue);
  DrawFrame(console);
  DrawMenuTitles(console);
  console.SetColours(kYellow, kBlue);
  // Padded to 52 characters the title fills columns 2 to 53, and the maker line follows directly
  // at column 54.
  console.WriteAt(2, 4, PadRight(cp437(std::string("  ") + kProductTitle + "   Version 1.1"), 52));
  console.WriteAt(54, 4, PadRight(cp437(kMakerLine), 23));
  WriteKeyHint(console, 4, "ALT + Buchstabe", " = Menuepunkt");
  WriteKeyHint(console, 35, "ALT + N", " = Notizblock");
  WriteKeyHint(console, 60, "ALT + X", " = Beenden");
  console.SetColours(kYellow, kBlue);
  const std::string thin = Repeat(cp437("─"), 78);
  console.WriteAt(2, 3, thin);
  console.WriteAt(2, 5, thin);
  // Repeats the junction from DrawFrame, which the divider just drawn across row 5 has covered.
  console.WriteAt(60, 5, cp437("┬"));
  WriteFileName(console, file_name);
  console.SetColours(kYellow, kBlue);
  for (int i = 0; i < 8; ++i) console.WriteAt(61, kMakerBoxRows[i], cp437(kMakerBox[i]));
  console.WriteAt(2, 6, std::string(54, ' '));
  // Blanks columns 3 to 59 and so stops just before the vertical line in column 60. The labels
  // come after this, or they would be wiped.
  for (int row = 7; row <= 9; ++row) console.WriteAt(3, row, std::string(57, ' '));
  console.WriteAt(3, 10, std::string(56, ' '));
  for (const auto& label : kFormLabels) console.WriteAt(label.column, label.row, cp437(label.text));
  ShowRecordFields(console, MakeBlankRecord());
  ShowRecordFields(console, record);
  // Saved last, so the slot holds the finished screen with this record and file name. After a
  // restore these may be outdated, and RefreshHeader rewrites the name and the first four fields.
  console.SaveScreen(SnapshotSlot::kMainScreen);
}

void RefreshHeader(Console& console, const AddressRecord& record, std::string_view file_name) {
  WriteFileName(console, file_name);
  console.SetColours(kBlack, kLightGrey);
  // StoredField yields only the characters the length byte counts, so the old text is fully
  // covered only if that byte equals the capacity, as it does after SetField or NormaliseRecord.
  for (int field : {kTitel, kName, kVorname, kStrasse})
    console.WriteAt(18, FieldInfo(field).form_row, StoredField(record, field));
  console.SetBackground(kBlue);
  console.HideCursorAt(69, 2, kBlue);
  console.SetForeground(kYellow);
}

void ShowVersionBox(Console& console) {
  // Each line is 2 + 38 + 2 = 42 characters wide, so the box covers columns 20 to 61.
  const std::string blank_line = cp437(" ║") + std::string(38, ' ') + cp437("║ ");
  console.SetColours(kBlack, kGreen);
  console.WriteAt(20, 7, cp437(" ╔") + Repeat(cp437("═"), 38) + cp437("╗ "));
  console.WriteAt(20, 8, blank_line);
  console.WriteAt(20, 9, cp437(" ║        BREVANTO Version 1.1          ║ "));
  console.WriteAt(20, 10, blank_line);
  // Converted before padding, so that the umlaut counts as one character and the right border
  // stays in line.
  console.WriteAt(20, 11, cp437(" ║") + PadRight(cp437(kCreditLine), 38) + cp437("║ "));
  console.WriteAt(20, 12, blank_line);
  console.WriteAt(20, 13, cp437(" ╚") + Repeat(cp437("═"), 38) + cp437("╝ "));
  // The shadow in black on black: solid black cells.
  console.SetBackground(kBlack);
  const std::string shade = cp437("▒");
  // The shadow lies two columns right of the box and one row below it: columns 62 and 63 beside
  // it, and row 14 from column 22 on beneath it.
  for (int row = 8; row <= 14; ++row) console.WriteAt(62, row, shade + shade);
  for (int column = 22; column <= 63; ++column) console.WriteAt(column, 14, shade);
}

}  // namespace brevanto
