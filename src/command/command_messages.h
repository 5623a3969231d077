// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace brevanto {

struct DosCommand;
class DosFile;

// Exit codes of BACKUP and RESTORE, as DOS gives them.
namespace command_exit {
inline constexpr int kDone = 0;
inline constexpr int kNothingFound = 1;
inline constexpr int kSomeLeftOut = 2;  // some files were not saved or restored
inline constexpr int kInterrupted = 3;  // Ctrl+C
inline constexpr int kFailed = 4;       // an error ended the command
}  // namespace command_exit

// The German text of a DOS error code for a message line: DosErrorText
// without its padding, in UTF-8.
std::string ErrorReason(int dos_code);
// The same for a host errno.
std::string HostErrorReason(int host_errno);
// The host errno behind a failed DOS call: for a file, its own last one where
// it has one; else the errno the code stands for (EIO for none in particular).
int HostErrnoOf(int dos_code);
int HostErrnoOf(const DosFile& file, int dos_code);
// "1 Datei", "3 Dateien".
std::string FileCount(long count);
// A DOS path (CP437) for a message line (UTF-8).
std::string ShownPath(const std::string& cp437_path);
// A name from outside (an archive entry's name, UTF-8 or not) or the library's
// text about it, for a message line: what the program's screen would show of
// it. Characters with a CP437 form stay, control characters (ESC, CR, BS, DEL)
// become their CP437 glyphs (the ESC as "←"), and the rest (C1 controls,
// characters without a CP437 form, bytes that are no UTF-8) "?". So nothing of
// a name can steer the terminal it is shown on.
std::string ShownName(std::string_view name);

// The message against a command line of BACKUP or RESTORE that does not have
// exactly two parameters and only the allowed switches ("SP"); nullopt when it has.
std::optional<std::string> ParameterProblem(const DosCommand& command, std::string_view allowed_switches);

}  // namespace brevanto
