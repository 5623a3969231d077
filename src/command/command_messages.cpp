// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/command_messages.h"

#include <cerrno>

#include "command/command_line.h"
#include "console/dos_error_text.h"
#include "platform/dos_error.h"
#include "platform/dos_file_system.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace brevanto {

namespace {

// How far a "?" for broken UTF-8 at i reaches. A sequence whose lead byte finds
// all the continuation bytes it asks for stands for one character, even when
// it is none (over-long, a surrogate, beyond U+10FFFF): it shows as one "?",
// like a character CP437 lacks, so the name keeps its length on the screen.
// A stray byte, or a lead whose sequence is cut short, is one "?" by itself.
std::size_t BrokenSequenceLength(std::string_view name, std::size_t i) {
  const auto lead = static_cast<unsigned char>(name[i]);
  const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
  if (i + length > name.size()) return 1;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return 1;
  return length;
}

}  // namespace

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
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(name, i, c);
    if (length == 1) {
      cp437 += static_cast<char>(c);  // ASCII, control bytes included: they show as glyphs
    } else if (length != 0) {
      const int byte = Cp437FromCodePoint(c);  // C1 controls have none
      cp437 += byte > 0 ? static_cast<char>(byte) : '?';
    } else {
      cp437 += '?';
    }
    i += length != 0 ? length : BrokenSequenceLength(name, i);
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
