// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/file_manager.h"

#include "console/console.h"
#include "console/dos_error_text.h"
#include "console/field_edit.h"
#include "console/key_names.h"
#include "console/message_boxes.h"
#include "filemanager/directory_scan.h"
#include "filemanager/file_manager_commands.h"
#include "filemanager/file_manager_keys.h"
#include "filemanager/file_manager_navigation.h"
#include "filemanager/file_manager_screen.h"
#include "help/help_window.h"
#include "platform/dos_file_system.h"
#include "text/cp437.h"

namespace brevanto {

// Runs the file manager as a loop around one session, which holds the list, page, bar row and mode
// that the key commands work on. Each key yields a next step: stay in the key loop, or have Build
// read the directory again, on the kept page or from page 1. Build scans and sorts before it
// draws, since the status line and the last page depend on the new count. The loop ends on Esc, on
// F10 when a directory is being chosen, or on Return over an address file in loading mode.
FileManagerSession::FileManagerSession(Platform& p) : platform(p) {}

namespace {

constexpr std::string_view kEmptyListText = " Keine Dateien  oder  Unterverzeichnisse vorhanden !    ";

// Reads the current directory into the list and shows it on the session's page
// (kept unless it now lies behind the last page), with the bar on row 1.
void Build(FileManagerSession& s) {
  Console& console = s.platform.console;
  DosFileSystem& files = s.platform.files;
  ContentsFrame(console);
  s.insert_mode = false;
  std::int64_t directory_bytes = 0, file_bytes = 0;
  ScanDirectories(files, s.list, directory_bytes);
  // Taken before files are appended, as it is the border between the two sorts. With 3 directories
  // and 5 files, rows 1 to 3 are sorted here and rows 4 to 8 later, so directories stay in front.
  const int directories = EntryCount(s.list);
  SortEntries(s.list, directories + 1, 1);
  if (s.mode != FileManagerMode::kFcopy) {
    if (s.mode == FileManagerMode::kDateien) ScanAllFiles(files, s.list, file_bytes);
    else ScanAddressFiles(files, s.list, file_bytes);
    s.count = EntryCount(s.list);
    SortEntries(s.list, s.count + 1, directories + 1);
  } else {
    s.count = directories;
    // With directories only, the status line shows a byte total of 0.
    directory_bytes = 0;
  }
  std::uint64_t free_space = 0;
  // A drive that cannot tell its free space shows 0 and can still be browsed.
  if (files.FreeSpace(free_space) != 0) free_space = 0;
  DrawStatus(console, s.count, directory_bytes + file_bytes, s.date, free_space);
  // The notice waits for one key, whose value is dropped; the empty page is then drawn as usual.
  if (ListIsEmpty(s.list)) {
    LowBeep(console);
    DosErrorBox(console);
    console.WriteAt(13, 9, kEmptyListText);
    ParkCursor(console);
    ReadRawKey(console);
  }
  if (s.page > LastPage(s.count)) s.page = LastPage(s.count);
  s.row = 1;
  DrawPage(console, s.list, s.page, files.CurrentDirectory());
  // Old row 0: DrawPage has just drawn every row without a bar, so none needs restoring.
  DrawBar(console, s.list, s.page, s.row, 0);
}

// Return on the highlighted row: a directory is entered (a failure is
// reported), and the list is read again from page 1.
NextStep EnterDirectory(FileManagerSession& s, std::string name) {
  // List names are padded, for example "DATEN" to 8 characters, and the blanks must go before the
  // name is used as a path. The parameter is a copy, so the caller's name keeps them.
  const int code = s.platform.files.ChangeDirectory(StripBlanks(name));
  if (code != 0) ReportDosError(s.platform.console, code, [&] { ParkCursor(s.platform.console); });
  return NextStep::kBuildFromFirstPage;
}

// The command of an extended key, or kKeyLoop for keys without one.
NextStep RunExtendedKey(FileManagerSession& s, std::uint8_t scan) {
  // Moves and help leave the switch and need no new scan; the other commands decide themselves
  // whether the list must be read again.
  switch (scan) {
    case kScanDown: MoveDown(s); break;
    case kScanUp: MoveUp(s); break;
    case kScanPgUp: PageUp(s); break;
    case kScanPgDn: PageDown(s); break;
    case kScanHome: MoveHome(s); break;
    case kScanEnd: MoveEnd(s); break;
    case kScanF1: ShowHelp(s.platform, HelpCode::kFileManager); break;
    case kScanAltA: return NewDirectoryCommand(s);
    case kScanAltC: return CopyCommand(s);
    case kScanAltD: return DriveChangeCommand(s);
    case kScanAltU: return RenameCommand(s);
    case kScanAltL: return DeleteCommand(s);
    case kScanShiftF1: return CommandMenuCommand(s);
    default: break;
  }
  return NextStep::kKeyLoop;
}

}  // namespace

// Return stores the highlighted name even when the loop goes on, so name is a choice only when the
// result is kAddressFile or kDirectoryChosen; after Esc it may hold a directory visited earlier.
FileManagerResult FileManager(Platform& platform, std::string& name, FileManagerMode mode) {
  Console& console = platform.console;
  FileManagerSession s(platform);
  s.mode = mode;
  s.date = platform.clock.Today();
  NextStep step = NextStep::kBuildFromFirstPage;
  while (true) {
    if (step == NextStep::kBuildFromFirstPage) s.page = 1;
    if (step != NextStep::kKeyLoop) Build(s);
    // Reset before the key is read, so that ignored keys and each continue below leave the list as
    // it is.
    step = NextStep::kKeyLoop;
    ParkCursor(console);
    const RawKey key = ReadRawKey(console);
    if (key.IsChar(kEscByte)) return FileManagerResult::kEsc;
    if (key.IsScan(kScanF10)) {
      // In the other modes F10 does nothing.
      if (s.mode != FileManagerMode::kFcopy) continue;
      name = platform.files.CurrentDirectory();
      return FileManagerResult::kDirectoryChosen;
    }
    if (key.IsChar(kReturnByte)) {
      const DirEntry& entry = s.Highlighted();
      name = entry.name.str();
      // The end row has an empty kind, so Return on it matches neither branch.
      if (entry.IsDirectory()) step = EnterDirectory(s, name);
      else if (s.mode == FileManagerMode::kLaden && entry.IsAddressFile()) return FileManagerResult::kAddressFile;
      continue;
    }
    if (key.extended) step = RunExtendedKey(s, key.code);
  }
}

}  // namespace brevanto
