#include "password/password_setup.h"

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <optional>
#include <system_error>

#include "console/cp437.h"
#include "console/key_names.h"
#include "filemanager/dos_error_text.h"
#include "password/password_file.h"
#include "password/password_record.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "platform/host_file_system.h"

namespace {

constexpr std::string_view kPasswordFile = "C:\\BREVANTO.CFG";

// The German text of a DOS error code, without its padding.
std::string ErrorText(int code) {
  std::string text = Utf8FromCp437(DosErrorText(code));
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

SetupPassword SetupPasswordFrom(std::string_view utf8_line) {
  SetupPassword result;
  std::optional<std::string> text = HostNameToCp437(utf8_line);
  bool typeable = text && std::all_of(text->begin(), text->end(),
                                      [](char c) { return IsPrintableByte(static_cast<std::uint8_t>(c)); });
  if (!typeable)
    result.problem = "Das Passwort enthält Zeichen, die BREVANTO nicht eingeben kann.";
  else if (text->find(' ') != std::string::npos)
    result.problem = "Das Passwort darf keine Leerzeichen enthalten.";
  else if (text->size() > kMaxPlainLength)
    result.problem = "Das Passwort ist zu lang: höchstens 8 Zeichen.";
  else
    result.cp437 = *text;
  return result;
}

namespace {

// Drive C: on the directory, as the program sees it when started there.
HostFileSystem FileSystemOn(const std::filesystem::path& root) {
  HostDriveConfig config;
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

// The host path of the password file in the directory, when there is one.
std::optional<std::string> PasswordFileIn(HostFileSystem& fs, const std::filesystem::path& root) {
  DosDirEntry entry;
  if (LookupEntry(fs, kPasswordFile, entry) != dos::kOk) return std::nullopt;
  return HostPathOfPasswordFile(fs, root);
}

std::string RefusalFor(const std::string& existing) {
  return "Es gibt schon eine Passwortdatei: " + existing + ". Sie bleibt unverändert; mit --force wird sie ersetzt.";
}

}  // namespace

std::optional<std::string> RefusalToReplace(const std::string& directory) {
  std::error_code error;
  std::filesystem::path root = std::filesystem::absolute(directory, error);
  if (error || !std::filesystem::is_directory(root, error)) return std::nullopt;
  HostFileSystem fs = FileSystemOn(root);
  std::optional<std::string> existing = PasswordFileIn(fs, root);
  if (!existing) return std::nullopt;
  return RefusalFor(*existing);
}

SetupOutcome InstallPasswordFile(const std::string& directory, std::string_view password, bool replace,
                                 const DigestCost& cost) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return {false, "Das Verzeichnis " + directory + " lässt sich nicht anlegen: " + error.message()};
  std::filesystem::path root = std::filesystem::absolute(directory, error);
  if (error || !std::filesystem::is_directory(root, error)) return {false, directory + " ist kein Verzeichnis."};

  HostFileSystem fs = FileSystemOn(root);
  std::optional<std::string> existing = PasswordFileIn(fs, root);
  if (existing && !replace) return {false, RefusalFor(*existing)};
  std::string target = existing.value_or(HostPathOfPasswordFile(fs, root));
  int code = WritePasswordFile(fs, kPasswordFile, password, cost);
  if (code != dos::kOk) return {false, "Die Passwortdatei " + target + " wurde nicht geschrieben: " + ErrorText(code)};
  return {true, "Passwortdatei " + target + (existing ? " ersetzt." : " angelegt.")};
}
