// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/address_editor.h"

#include <algorithm>

#include "addresses/address_delete.h"
#include "addresses/append_address.h"
#include "addresses/editor_screen.h"
#include "addresses/form_entry.h"
#include "addresses/search.h"
#include "console/message_boxes.h"
#include "console/messages.h"
#include "help/help_window.h"
#include "notepad/notepad.h"
#include "platform/dos_error.h"
#include "printing/single_address_print.h"
#include "records/record_scan.h"
#include "screens/orderly_exit.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// What comes after a key: the next inner pass, a redraw of the whole screen
// first (the outer pass), or the end of the editor.
enum class Next { kInnerPass, kOuterPass, kLeave };

// The editor's state for one call; the file, the address on screen and its
// number belong to the program state.
struct Editor {
  Editor(Platform& p, ProgramState& s)
      : platform(p),
        state(s),
        console(p.console),
        file(s.address_file),
        record(s.working_record),
        current(s.record_position) {}

  Platform& platform;
  ProgramState& state;
  Console& console;
  AddressFile& file;
  AddressRecord& record;
  // The 1-based number of the address on screen, 0 before the first is
  // shown. It changes only together with the record buffer (Show), so that
  // whatever the file's position, the address on screen is written back to
  // record current - 1.
  std::uint32_t& current;
  FormCursor cursor;
  SearchState search;  // what the last Alt+S of this call looked for

  bool OnFirst() const { return current <= 1; }
  bool OnLast() const { return current >= file.RecordCount(); }
  void Save() { SaveCurrentAddress(console, file, record, current); }
  // Reads record `index` (0 when below) into the buffer: the address on screen from now on.
  void Show(std::int64_t index) {
    index = std::max<std::int64_t>(index, 0);
    ReadRecordAt(file, record, static_cast<int>(index));
    current = static_cast<std::uint32_t>(index + 1);
  }
};

Next Help(Editor& e) {
  ShowHelp(e.platform, HelpCode::kEditor);
  return Next::kInnerPass;
}

// The append of a new address typed into the form; the new one is then the current address.
bool AppendFromForm(Editor& e) {
  if (AppendAddress(e.platform, e.file, e.record, e.current, e.state.file_name) != AppendOutcome::kWritten)
    return false;
  e.current = static_cast<std::uint32_t>(e.file.RecordCount());
  return true;
}

// The address on screen is not written first: a completed new address takes its
// place, an abandoned one gives it back unchanged.
Next Append(Editor& e) {
  // The addresses written so far reach the disk first: a close that fails ends
  // the program before the user types a new one. A file that cannot be opened
  // again is refused by the append.
  ReopenAfterWrites(e.file);
  AppendFromForm(e);
  return Next::kOuterPass;
}

Next OpenNotepad(Editor& e) {
  Notepad(e.platform, e.state.start_directory);
  return Next::kInnerPass;
}

// The search works on a copy of the number: until the address it found is
// read, the one on screen keeps its own.
Next Search(Editor& e) {
  e.Save();
  e.search = SearchState{};
  std::uint32_t found = e.current;
  SearchAddress(e.platform, e.file, found, e.search);
  e.Show(e.search.field != 0 ? static_cast<std::int64_t>(found) - 1 : 0);
  return Next::kInnerPass;
}

Next SearchNext(Editor& e) {
  e.Save();
  std::uint32_t found = e.current;
  SearchNextAddress(e.platform, e.file, found, e.search);
  e.Show(static_cast<std::int64_t>(found) - 1);
  return Next::kInnerPass;
}

// The whole-file print reads the editor's own open file.
Next Print(Editor& e) {
  PrintSingleAddress(e.platform, e.file, e.record, e.state.printer_kind);
  return Next::kInnerPass;
}

Next Delete(Editor& e) {
  return DeleteCurrentAddress(e.platform, e.file, e.record, e.current) == DeleteOutcome::kFileEmptied
             ? Next::kLeave
             : Next::kOuterPass;
}

// "n" or Esc goes back to editing; "j" writes the address back and ends the
// program; every other key is ignored.
Next AskToEndProgram(Editor& e) {
  AlertBox(e.console, cp437(message::kEndProgram));
  HighBeep(e.console);
  for (;;) {
    const std::uint8_t answer = ReadAnswerKey(e.console);
    if (answer == 'n' || answer == kEscByte) return Next::kOuterPass;
    if (answer == 'j') {
      e.Save();
      OrderlyExit(e.platform, e.file);
    }
  }
}

Next Leave(Editor& e) {
  e.Save();
  CloseOrThrow(e.file);
  return Next::kLeave;
}

Next FieldUp(Editor& e) {
  e.cursor.field = FieldAbove(e.cursor.field);
  return Next::kInnerPass;
}

Next FieldDown(Editor& e) {
  e.cursor.field = FieldBelow(e.cursor.field);
  return Next::kInnerPass;
}

Next FirstAddress(Editor& e) {
  e.cursor.field = 1;
  e.Save();
  e.Show(0);
  LowBeep(e.console);
  return Next::kInnerPass;
}

Next LastAddress(Editor& e) {
  if (!e.OnLast()) {
    e.cursor.field = 1;
    e.Save();
    e.Show(e.file.RecordCount() - 1);
  }
  LowBeep(e.console);
  return Next::kInnerPass;
}

// On the first address it is written back and read again.
Next PreviousAddress(Editor& e) {
  e.cursor.field = 1;
  if (e.OnFirst()) LowBeep(e.console);
  e.Save();
  e.Show(static_cast<std::int64_t>(e.current) - 2);
  return Next::kInnerPass;
}

// The next address, after writing this one back. Nothing is written on the last one.
void MoveToNext(Editor& e) {
  e.cursor.field = 1;
  e.Save();
  e.Show(e.current);
}

Next NextAddress(Editor& e) {
  e.cursor.field = 1;
  if (e.OnLast()) LowBeep(e.console);
  else MoveToNext(e);
  return Next::kInnerPass;
}

Next NextField(Editor& e) {
  if (e.cursor.field != kFieldCount) e.cursor.field = FieldBelow(e.cursor.field);
  else if (e.OnLast()) LowBeep(e.console);
  else MoveToNext(e);
  return Next::kInnerPass;
}

struct EditorKey {
  KeyName name;
  Next (*act)(Editor&);
};

// The editor's keys; every other key name the field editor returns does nothing.
constexpr EditorKey kEditorKeys[] = {
    {KeyName::kF1, Help},
    {KeyName::kAltE, Append},
    {KeyName::kAltN, OpenNotepad},
    {KeyName::kAltS, Search},
    {KeyName::kAltW, SearchNext},
    {KeyName::kAltD, Print},
    {KeyName::kAltL, Delete},
    {KeyName::kAltX, AskToEndProgram},
    {KeyName::kAltQ, AskToEndProgram},
    {KeyName::kEsc, Leave},
    {KeyName::kUp, FieldUp},
    {KeyName::kDown, FieldDown},
    {KeyName::kCtrlUp, FirstAddress},
    {KeyName::kCtrlDown, LastAddress},
    {KeyName::kPgUp, PreviousAddress},
    {KeyName::kPgDown, NextAddress},
    {KeyName::kReturn, NextField},
};

Next Act(Editor& e, KeyName key) {
  for (const EditorKey& entry : kEditorKeys)
    if (entry.name == key) return entry.act(e);
  return Next::kInnerPass;
}

// The screen of every pass: the insert indicator, the address, the command
// line and the counter; then one step of the field editor.
KeyName InnerPass(Editor& e) {
  DrawInsertIndicator(e.console, e.cursor.insert, kBlue);
  ShowRecordFields(e.console, e.record);
  DrawEditorCommandLine(e.console);
  DrawEditorStatusLine(e.console, e.current, e.file.RecordCount());
  return EditFormField(e.console, e.record, e.cursor);
}

// Opens the file unless it was handed over open, and finds the first address
// to show; an empty file begins with the form for a new one. False when there
// is nothing to edit.
bool OpenForEditing(Editor& e) {
  e.current = 0;
  if (e.state.file_name.empty() || (!e.file.IsOpen() && e.file.Open() != dos::kOk)) {
    AlertAndWait(e.console, cp437(message::kNoFileChosen));
    return false;
  }
  if (e.file.RecordCount() > 0) {
    e.Show(0);
    return true;
  }
  return AppendFromForm(e);
}

// The end after a signal, as Esc would leave: the address on screen is written
// back (appending and the field editor have already given it back as it
// stands) and the file closed. Nothing is shown: with too little space the
// address is not written, and the end says so.
void WriteBackAtEnd(Editor& e, EndRequested& end) {
  if (e.current > 0 && e.file.IsOpen()) {
    if (HasFreeSpace(e.file.FileSystem(), kRecordSpaceReserve)) {
      e.Save();
    } else {
      end.note = "Die Adresse auf dem Bildschirm ist nicht gespeichert: Speicher zu klein.";
    }
  }
  CloseOrThrow(e.file);
}

}  // namespace

void SaveCurrentAddress(Console& console, AddressFile& file, const AddressRecord& record, std::uint32_t current) {
  const std::int64_t number = current > 0 ? static_cast<std::int64_t>(current) - 1 : 0;
  // Positioned on the record first: standing at the end, WriteRecordAt would append.
  SeekOrThrow(file, number);
  if (!WriteRecordAt(console, file, record, static_cast<std::uint32_t>(number)))
    SeekOrThrow(file, std::min(number + 1, file.RecordCount()));
}

void EditAddressFile(Platform& platform, ProgramState& state) {
  Editor e{platform, state};
  try {
    if (!OpenForEditing(e)) return;
    Next next = Next::kOuterPass;
    while (next != Next::kLeave) {
      if (next == Next::kOuterPass) RedrawMainScreen(e.console, e.record, e.state.file_name);
      next = Act(e, InnerPass(e));
    }
  } catch (EndRequested& end) {
    WriteBackAtEnd(e, end);
    throw;
  }
}

}  // namespace brevanto
