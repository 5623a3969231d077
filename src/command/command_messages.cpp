// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/command_messages.h"

#include <cerrno>

#include "command/command_line.h"
#include "console/dos_error_text.h"
#include "platform/dos_error.h"
#include "platform/dos_file_system.h"
#include "platform/dos_names.h"
#include "text/cp437.h"

namespace brevanto {

std::string ErrorReason(int dos_code) {
  std::string text = Utf8FromCp437(DosErrorText(dos_code));
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string HostErrorReason(int host_errno) { return ErrorReason(DosErrorFromErrno(host_errno)); }

int HostErrnoOf(int dos_code) {
  const int error = ErrnoForDosError(dos_code);
  return error > 0 ? error : EIO;
}

int HostErrnoOf(const DosFile& file, int dos_code) {
  return file.LastHostError() > 0 ? file.LastHostError() : HostErrnoOf(dos_code);
}

std::string FileCount(long count) { return std::to_string(count) + (count == 1 ? " Datei" : " Dateien"); }

std::string ShownPath(const std::string& cp437_path) { return Utf8FromCp437(cp437_path); }

std::string ShownName(std::string_view name) {
  std::string cp437;
  for (std::size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    if (lead < 0x80) {
      cp437 += static_cast<char>(lead);  // control bytes included: they show as glyphs
      ++i;
      continue;
    }
    std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
    std::size_t end = i + 1;
    while (end < name.size() && end < i + length && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    if (end - i != length) length = 1;  // no whole sequence: this byte alone is shown as "?"
    auto character = HostNameToCp437(name.substr(i, length));
    cp437 += character && character->size() == 1 ? *character : std::string("?");
    i += length;
  }
  return Utf8FromCp437(cp437);
}

std::optional<std::string> ParameterProblem(const DosCommand& command, std::string_view allowed_switches) {
  if (auto unknown = UnknownSwitch(command, allowed_switches)) return "Ungültiger Parameter - /" + ShownPath(*unknown);
  if (command.parameters.size() < 2) return "Zu wenig Parameter";
  if (command.parameters.size() > 2) return "Zu viele Parameter - " + ShownPath(command.parameters[2]);
  return std::nullopt;
}

}  // namespace brevanto
