// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_setup.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "console/dos_error_text.h"
#include "console/key_names.h"
#include "host/host_file_system.h"
#include "password/password_file.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Checks a first password and installs it as the password file of a host directory.
// SetupPasswordFrom turns the typed line into CP437 or a German complaint; InstallPasswordFile
// makes the directory, mounts it as drive C: and has WritePasswordFile write the file there. Both
// it and RefusalToReplace look for an existing file through the DOS file system, so names match as
// they do for the program itself.
constexpr std::string_view kPasswordFile = "C:\\BREVANTO.CFG";

// The German text of a DOS error code as one plain line: its padding and the
// runs of blanks that lay it out on the screen taken out.
std::string ErrorText(int code) {
  std::string line;
  // A blank is kept only after a non-blank, so "  Datei   fehlt " becomes "Datei fehlt " here, and
  // at most one blank is left to drop at the end.
  for (char c : Utf8FromCp437(DosErrorText(code)))
    if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

SetupPassword SetupPasswordFrom(std::string_view utf8_line) {
  SetupPassword result;
  std::optional<std::string> text = HostNameToCp437(utf8_line);
  // An empty line passes all three checks and gives an empty password without a problem. A failed
  // conversion makes this false, which keeps the branches below from reading a missing text.
  bool typeable = text && std::all_of(text->begin(), text->end(),
                                      [](char c) { return IsPrintableByte(static_cast<std::uint8_t>(c)); });
  if (!typeable) result.problem = "Das Passwort enthält Zeichen, die BREVANTO nicht eingeben kann.";
  else if (text->find(' ') != std::string::npos) result.problem = "Das Passwort darf keine Leerzeichen enthalten.";
  else if (text->size() > kMaxPlainLength) result.problem = "Das Passwort ist zu lang: höchstens 8 Zeichen.";
  else result.cp437 = std::move(*text);
  // Needed after the move too: a short string keeps its characters inside the object, and moving
  // it may leave them there. The copy in the result is the caller's to wipe.
  if (text) WipeText(*text);
  return result;
}

namespace {

// Drive C: on the directory, as the program sees it when started there.
HostFileSystem FileSystemOn(const std::filesystem::path& root) {
  HostDriveConfig config;
  // The roots count from 0 for A:, so 2 is C:, the drive kPasswordFile names.
  config.roots[2] = root.string();
  config.start_directory = root.string();
  return HostFileSystem(config);
}

// The host path of the password file in the directory: of the one there, or of
// the one a write would make.
std::string HostPathOfPasswordFile(HostFileSystem& fs, const std::filesystem::path& root) {
  std::string host;
  return fs.HostPath(kPasswordFile, host) == dos::kOk ? host : (root / "BREVANTO.CFG").string();
}

bool HasPasswordFile(HostFileSystem& fs) {
  DosDirEntry entry;
  // The lookup allows all attributes, so a hidden file or a directory of that name counts as well.
  return LookupEntry(fs, kPasswordFile, entry) == dos::kOk;
}

std::string RefusalFor(const std::string& existing) {
  return "Es gibt schon eine Passwortdatei: " + existing + ". Sie bleibt unverändert; mit --force wird sie ersetzt.";
}

}  // namespace

std::optional<std::string> RefusalToReplace(const std::string& directory) {
  std::error_code error;
  std::filesystem::path root = std::filesystem::absolute(directory, error);
  // Unlike InstallPasswordFile, this creates nothing: a directory not there yet has no file to
  // protect.
  if (error || !std::filesystem::is_directory(root, error)) return std::nullopt;
  HostFileSystem fs = FileSystemOn(root);
  if (!HasPasswordFile(fs)) return std::nullopt;
  return RefusalFor(HostPathOfPasswordFile(fs, root));
}

SetupOutcome InstallPasswordFile(const std::string& directory, std::string_view password, bool replace,
                                 const DigestCost& cost) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error)
    return {false, "Das Verzeichnis " + directory +
                       " lässt sich nicht anlegen: " + ErrorText(DosErrorFromErrno(error.value()))};
  std::filesystem::path root = std::filesystem::absolute(directory, error);
  if (error || !std::filesystem::is_directory(root, error)) return {false, directory + " ist kein Verzeichnis."};

  HostFileSystem fs = FileSystemOn(root);
  // Taken before the write, since afterwards the file is there in either case and the last message
  // could not tell replaced from created.
  const bool exists = HasPasswordFile(fs);
  const std::string target = HostPathOfPasswordFile(fs, root);
  if (exists && !replace) return {false, RefusalFor(target)};
  int code = WritePasswordFile(fs, kPasswordFile, password, cost);
  if (code != dos::kOk) return {false, "Die Passwortdatei " + target + " wurde nicht geschrieben: " + ErrorText(code)};
  return {true, "Passwortdatei " + target + (exists ? " ersetzt." : " angelegt.")};
}

}  // namespace brevanto
