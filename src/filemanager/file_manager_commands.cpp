// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/file_manager_commands.h"

#include <cstdint>

#include "addresses/new_address_file.h"
#include "console/dos_error_text.h"
#include "console/field_edit.h"
#include "console/key_names.h"
#include "console/message_boxes.h"
#include "console/messages.h"
#include "filemanager/entry_list_view.h"
#include "filemanager/file_copy.h"
#include "filemanager/file_manager_dialogs.h"
#include "filemanager/file_manager_keys.h"
#include "platform/dos_error.h"
#include "platform/dos_file_system.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Runs the file manager's commands. Each one takes its operand from the highlighted row, the name
// box or a single key, calls the file system, and answers with the NextStep that tells the caller
// whether to read the next key or to build the list again. Report stays silent on kOk, so a result
// code can be passed to it unchecked. Cancelling still asks for a new build, because by then a box
// covers part of the list.
void Report(FileManagerSession& s, int code) {
  Console& console = s.platform.console;
  if (code != dos::kOk) ReportDosError(console, code, [&] { ParkCursor(console); });
}

// The name box with the input, edited until a key ends it; returns that key's
// name (Esc abandons, every other one confirms).
KeyName NameInput(FileManagerSession& s, std::string& input) {
  NameDialog(s.platform.console);
  return ReadNameInput(s.platform.console, input, s.insert_mode);
}

// True for the keys that answer a deletion question with "keep it".
bool KeepsIt(const RawKey& key) { return key.IsChar('n') || key.IsChar('N') || key.IsChar(kEscByte); }

// The drive number of a typed letter for the capacity test: A to H, anything
// else the current drive (0).
int DriveNumberOf(char letter) {
  // Drive numbers count from 1, so 'c' gives 3. A letter such as 'k' falls through to 0: the
  // capacity test then looks at the current drive, and only the later change to "k:" judges the
  // letter.
  if (letter >= 'a' && letter <= 'h') return letter - 'a' + 1;
  if (letter >= 'A' && letter <= 'H') return letter - 'A' + 1;
  return 0;
}

}  // namespace

std::string AddressFileName(std::string_view typed) {
  // The name starts behind the last backslash or colon, so a dot in a directory name is no
  // extension: in "C:\A.B\NEU.TXT" the search starts at 7, finds the dot at 10 and gives
  // "C:\A.B\NEU.QMD".
  const std::size_t name_start =
      typed.find_last_of("\\:") == std::string_view::npos ? 0 : typed.find_last_of("\\:") + 1;
  const std::size_t dot = typed.find('.', name_start);
  return std::string(typed.substr(0, dot == std::string_view::npos ? typed.size() : dot)) + ".QMD";
}

NextStep NewDirectoryCommand(FileManagerSession& s) {
  // Twelve blanks give the input the length of a full DOS name: eight characters, the dot and
  // three more.
  std::string input(12, ' ');
  if (NameInput(s, input) == KeyName::kEsc) return NextStep::kBuildFromFirstPage;
  Report(s, s.platform.files.MakeDirectory(StripBlanks(input)));
  return NextStep::kBuildFromFirstPage;
}

NextStep CopyCommand(FileManagerSession& s) {
  // OnEntry must be asked first, since Highlighted is an entry only when the bar stands on one.
  // Nothing has been drawn yet, so the key loop can simply go on.
  if (!s.OnEntry() || s.Highlighted().IsDirectory()) return NextStep::kKeyLoop;
  std::string source = s.Highlighted().name.str();
  // The input starts as the listed name, while source keeps the old name unaffected by the
  // editing.
  std::string input = source;
  if (NameInput(s, input) == KeyName::kEsc) return NextStep::kBuildOnSamePage;
  CopyFile(s.platform, StripBlanks(source), StripBlanks(input));
  return NextStep::kBuildOnSamePage;
}

NextStep DriveChangeCommand(FileManagerSession& s) {
  Console& console = s.platform.console;
  DosFileSystem& files = s.platform.files;
  DriveLetterDialog(console);
  console.SetColours(kWhite, kGreen);
  // The "A" shown beforehand is the answer that Return accepts.
  console.WriteAt(59, 8, "A");
  console.GotoCell(59, 8);
  const RawKey key = ReadRawKey(console);
  console.WriteAt(59, 8, std::string(1, key.extended ? ' ' : static_cast<char>(key.code)));
  if (key.IsChar(kEscByte)) return NextStep::kBuildFromFirstPage;
  // An extended key has a scan code and no letter, so it is refused before a drive is accessed.
  if (key.extended) {
    Report(s, dos::kInvalidDrive);
    return NextStep::kBuildFromFirstPage;
  }
  const char letter = key.IsChar(kReturnByte) ? 'a' : static_cast<char>(key.code);
  // Noted before the drive is accessed, so that the failure branch can go back there.
  const std::string remembered = files.CurrentDirectory();
  std::uint64_t capacity = 0;
  int code = dos::kOk;
  // The capacity is read before the change, so a drive that fails here does not become current.
  if (files.DriveCapacity(DriveNumberOf(letter), capacity) != dos::kOk) {
    LowBeep(console);
    // From here on code tells whether the way back worked; Report shows it only after Esc has
    // closed the no-disk message.
    code = files.ChangeDirectory(remembered);
    DosErrorBox(console);
    console.WriteAt(13, 9, cp437(message::kNoDisk));
    ParkCursor(console);
    WaitForEsc(console);
  } else {
    code = files.ChangeDirectory(std::string(1, letter) + ":");
  }
  Report(s, code);
  return NextStep::kBuildFromFirstPage;
}

NextStep RenameCommand(FileManagerSession& s) {
  if (!s.OnEntry()) return NextStep::kKeyLoop;
  std::string source = s.Highlighted().name.str();
  std::string input = source;
  if (NameInput(s, input) == KeyName::kEsc) return NextStep::kBuildOnSamePage;
  // The blanks go first, because AddressFileName cuts only from the dot onwards: "NEU     .TXT"
  // becomes "NEU.TXT" and then "NEU.QMD".
  StripBlanks(input);
  if (s.Highlighted().IsAddressFile()) input = AddressFileName(input);
  Report(s, s.platform.files.Rename(StripBlanks(source), input));
  return NextStep::kBuildOnSamePage;
}

NextStep DeleteCommand(FileManagerSession& s) {
  if (!s.OnEntry()) return NextStep::kKeyLoop;
  Console& console = s.platform.console;
  DosFileSystem& files = s.platform.files;
  std::string source = s.Highlighted().name.str();
  StripBlanks(source);
  // Files and directories need different calls, and each has its own question box.
  if (!s.Highlighted().IsDirectory()) {
    DosErrorBox(console);
    console.WriteAt(13, 9, cp437(" Datei oder Verzeichnis wirklich löschen ? (J/N/ESC/<┘)"));
    ParkCursor(console);
    if (!KeepsIt(ReadRawKey(console))) Report(s, files.Erase(source));
  } else {
    DeleteDirDialog(console);
    if (!KeepsIt(ReadRawKey(console))) Report(s, files.RemoveDirectory(source));
  }
  // The list may now be shorter and the old page gone; page 1 always exists.
  return NextStep::kBuildFromFirstPage;
}

NextStep CommandMenuCommand(FileManagerSession& s) {
  while (true) {
    NextStep step = NextStep::kBuildOnSamePage;
    // Esc in the menu returns 0 and takes the default case, which keeps the step set above.
    switch (CommandMenu(s.platform.console)) {
      case 1: step = DeleteCommand(s); break;
      case 2: step = RenameCommand(s); break;
      case 3:
        if (s.Highlighted().IsDirectory()) continue;  // the menu again, marker on its first item
        step = CopyCommand(s);
        break;
      case 4: step = DriveChangeCommand(s); break;
      case 5: step = NewDirectoryCommand(s); break;
      default: break;
    }
    // A command that did nothing still wipes the menu.
    return step == NextStep::kKeyLoop ? NextStep::kBuildOnSamePage : step;
  }
}

}  // namespace brevanto
