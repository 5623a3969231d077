// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/new_address_file.h"

#include "console/field_edit.h"
#include "console/message_boxes.h"
#include "platform/dos_error.h"
#include "platform/dos_file_system.h"
#include "platform/record_file.h"
#include "records/address_file.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The input covers 31 cells, 35 to 65, inside the box's inner columns 34 to 67.
constexpr int kFirstColumn = 35;
constexpr int kLastColumn = 65;
constexpr int kRow = 8;

void Refuse(Console& console, const char* text) { AlertAndWait(console, cp437(text)); }

// A name is taken when a file of it opens, or when any directory entry has it
// (a file that cannot be opened must not be replaced by the new one).
bool NameTaken(DosFileSystem& fs, const std::string& name) {
  RecordFile existing(fs, 1);
  existing.Bind(name);
  if (existing.Open(OpenMode::kRead) == dos::kOk) return true;
  DosDirEntry entry;
  // Only a found entry counts as taken. With any other result the name passes as free, and a path
  // that cannot be used shows up when Create fails.
  return LookupEntry(fs, name, entry) == dos::kOk;
}

}  // namespace

// FieldEdit also returns for editing keys such as Del, so the loop writes the changed text again
// and re-enters the editor where the cursor stood. After Del it starts one column further right,
// the same rule as in EditFormField.
KeyName ReadNameInput(Console& console, std::string& text, bool& insert_mode) {
  int column = kFirstColumn;
  console.SetColours(kWhite, kGreen);
  for (;;) {
    console.WriteAt(kFirstColumn, kRow, text);
    KeyName key = FieldEdit(console, text, kFirstColumn, kLastColumn, column, kRow, insert_mode);
    if (key == KeyName::kDel) {
      column = console.CursorColumn() + 1;
    } else if (key == KeyName::kInsertOn || key == KeyName::kInsertOff || key == KeyName::kBack) {
      column = console.CursorColumn();
    } else {
      return key;
    }
  }
}

void NameDialog(Console& console) {
  console.SetColours(kBlack, kGreen);
  std::string rule;
  // 34 strokes, one for each inner column. With two cells at either side the box spans columns 32
  // to 69. Converting piece by piece keeps one byte per cell, so the edges line up with the blank
  // rows.
  for (int column = 34; column <= 67; ++column) rule += cp437("═");
  console.WriteAt(32, 6, cp437(" ╔") + rule + cp437("╗ "));
  console.WriteAt(32, 7, cp437(" ║") + std::string(34, ' ') + cp437("║ "));
  console.WriteAt(32, 8, cp437(" ║") + std::string(34, ' ') + cp437("║ "));
  console.WriteAt(32, 9, cp437(" ╚") + rule + cp437("╝ "));
  console.WriteAt(34, 7, " Bitte neuen Namen/Pfad eingeben: ");
  console.WriteAt(34, 8, std::string(34, ' '));
  DrawShadow(console, 70, 7, 9, 35, 71);
  console.HideCursorAt(78, 2, kBlue);
}

std::optional<std::string> AskNewAddressFile(Platform& platform) {
  Console& console = platform.console;
  NameDialog(console);
  std::string name(12, ' ');
  bool insert_mode = false;
  // Only Esc abandons here. Return and the other ending keys take the text as it stands, even when
  // nothing was typed.
  if (ReadNameInput(console, name, insert_mode) == KeyName::kEsc) return std::nullopt;
  const std::string file_name = name + ".qmd";
  // Checked before Create, so that an existing file gets its own message and no creation is tried
  // on it.
  if (NameTaken(platform.files, file_name)) {
    Refuse(console, " Datei existiert !!! ");
    return std::nullopt;
  }
  AddressFile created(platform.files);
  created.Bind(file_name);
  if (created.Create() != dos::kOk) {
    Refuse(console, "  Eingabefehler !!!  ");
    return std::nullopt;
  }
  // Only the name goes back to the caller, who opens the new file through an object of its own.
  created.Close();
  return name + ".QMD";
}

}  // namespace brevanto
