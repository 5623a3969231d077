// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/file_copy.h"

#include <array>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/dos_error_text.h"
#include "console/message_boxes.h"
#include "filemanager/entry_list_view.h"
#include "filemanager/file_manager_keys.h"
#include "platform/dos_error.h"
#include "platform/dos_file_system.h"
#include "platform/file_identity.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr std::size_t kCopyBufferSize = 10000;
constexpr std::string_view kOverwriteQuestion = "Die Datei existiert schon !!!  Datei überschreiben J/N ?";
constexpr std::string_view kOntoItself = " Eine Datei kann nicht auf sich selbst kopiert werden ! ";

// The overwrite question: true for "j"/"J", false for "n"/"N"; other keys,
// Esc and extended keys included, are no answer.
bool ConfirmOverwrite(Console& console) {
  LowBeep(console);
  DosErrorBox(console);
  console.WriteAt(13, 9, cp437(kOverwriteQuestion));
  ParkCursor(console);
  while (true) {
    const RawKey key = ReadRawKey(console);
    if (key.IsChar('j') || key.IsChar('J')) return true;
    if (key.IsChar('n') || key.IsChar('N')) return false;
  }
}

// Moves the bytes of one open file into another; returns 0 or the code of the
// read or write that failed (a short write without a code counts as a write fault).
int CopyContents(DosFile& from, DosFile& to) {
  auto buffer = std::make_unique<std::array<char, kCopyBufferSize>>();
  while (true) {
    std::size_t read = 0, written = 0;
    if (int code = from.Read(buffer->data(), buffer->size(), read)) return code;
    if (read == 0) return dos::kOk;
    const int code = to.Write(buffer->data(), read, written);
    if (code != dos::kOk) return code;
    if (written != read) return dos::kWriteFault;
  }
}

}  // namespace

void CopyFile(Platform& platform, std::string_view source, std::string_view target) {
  Console& console = platform.console;
  DosFileSystem& files = platform.files;
  auto park = [&] { ParkCursor(console); };
  if (NameSameFile(files, source, target)) {
    ReportDosMessage(console, cp437(kOntoItself), park);
    return;
  }
  if (FileExists(files, target) && !ConfirmOverwrite(console)) return;
  InfoBox(console, cp437("  Die Datei          "));
  PlainBox(console, cp437(" wird kopiert !!     "));

  std::unique_ptr<DosFile> from, to;
  if (files.Open(source, OpenMode::kRead, from) != dos::kOk) {
    LowBeep(console);
    return;
  }
  int code = files.Create(target, to);
  if (code != dos::kOk) {
    (void)from->Close();  // the source was only read
    ReportDosError(console, code, park);
    return;
  }
  code = CopyContents(*from, *to);
  (void)from->Close();  // the source was only read
  const int close_code = to->Close();
  if (code == dos::kOk) code = close_code;
  if (code != dos::kOk) {
    // No incomplete copy is left that looks like a whole one; the error that
    // stopped the copy is the one reported.
    (void)files.Erase(target);
    ReportDosError(console, code, park);
  }
}

}  // namespace brevanto
