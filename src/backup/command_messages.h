#pragma once
#include <optional>
#include <string>
#include <string_view>

struct DosCommand;

// Exit codes of BACKUP and RESTORE, as DOS gives them.
namespace command_exit {
inline constexpr int kDone = 0;
inline constexpr int kNothingFound = 1;
inline constexpr int kSomeLeftOut = 2;   // some files were not saved or restored
inline constexpr int kInterrupted = 3;   // Ctrl+C
inline constexpr int kFailed = 4;        // an error ended the command
}  // namespace command_exit

// The German text of a DOS error code for a message line: DosErrorText
// without its padding, in UTF-8.
std::string ErrorReason(int dos_code);
// The same for a host errno.
std::string HostErrorReason(int host_errno);
// "1 Datei", "3 Dateien".
std::string FileCount(long count);
// A DOS path (CP437) for a message line (UTF-8).
std::string ShownPath(const std::string& cp437_path);

// The message against a command line of BACKUP or RESTORE that does not have
// exactly two parameters and only the allowed switches ("SP"); nullopt when it has.
std::optional<std::string> ParameterProblem(const DosCommand& command, std::string_view allowed_switches);
