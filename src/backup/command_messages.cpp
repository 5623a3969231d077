/*
 * Builds message texts for the backup commands, turning DOS code page text into UTF-8 on the way.
 */
#include "backup/command_messages.h"

#include "backup/command_line.h"
#include "console/cp437.h"
#include "filemanager/dos_error_text.h"
#include "platform/dos_error.h"

std::string ErrorReason(int dos_code) {
  std::string text = Utf8FromCp437(DosErrorText(dos_code));
  std::size_t first = text.find_first_not_of(' ');
  // An all-blank text has no first character, and substr with npos would throw.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string HostErrorReason(int host_errno) { return ErrorReason(DosErrorFromErrno(host_errno)); }

std::string FileCount(long count) { return std::to_string(count) + (count == 1 ? " Datei" : " Dateien"); }

std::string ShownPath(const std::string& cp437_path) { return Utf8FromCp437(cp437_path); }

// Switches are checked before the count, so a line with both mistakes is told about the switch. Of
// three or more parameters the third is named.
std::optional<std::string> ParameterProblem(const DosCommand& command, std::string_view allowed_switches) {
  if (auto unknown = UnknownSwitch(command, allowed_switches)) return "Ungültiger Parameter - /" + ShownPath(*unknown);
  if (command.parameters.size() < 2) return "Zu wenig Parameter";
  if (command.parameters.size() > 2) return "Zu viele Parameter - " + ShownPath(command.parameters[2]);
  return std::nullopt;
}
