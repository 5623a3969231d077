// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/fastcopy.h"

#include <string>

#include "console/console.h"
#include "console/field_edit.h"
#include "filemanager/file_copy.h"
#include "filemanager/file_manager.h"
#include "platform/dos_file_system.h"
#include "text/cp437.h"

namespace brevanto {

void FastCopy(Platform& platform, std::string_view name, std::string_view path) {
  Console& console = platform.console;
  const std::string remembered = platform.files.CurrentDirectory();
  console.SetColours(kWhite, kRed);
  console.WriteAt(6, 1, cp437(">> Bitte das Zielverzeichnis auswählen und mit F10 Fastcopy starten <<"));

  std::string chosen;
  if (FileManager(platform, chosen, FileManagerMode::kFcopy) == FileManagerResult::kEsc) return;

  // The copy keeps the file's own name, without a path the user may have typed
  // with it when the file was made.
  const std::size_t name_start = name.find_last_of("\\:");
  std::string target = chosen;
  if (target.empty() || target.back() != '\\') target += '\\';
  target += name.substr(name_start == std::string_view::npos ? 0 : name_start + 1);
  std::string source(path);
  StripBlanks(target);
  StripBlanks(source);
  CopyFile(platform, source, target);
  // Back to where the user was; a directory that has gone meanwhile leaves
  // the chosen one current, which the file manager then shows.
  (void)platform.files.ChangeDirectory(remembered);
}

}  // namespace brevanto
