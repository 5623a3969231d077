// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_command_runner.h"

#include "console/console.h"
#include "text/cp437.h"

namespace brevanto {

// Records the line even when the start is set to fail; otherwise prints the output in CP437, with
// each newline as a console line break.
int RecordingCommandRunner::Run(Console& console, std::string_view command_line) {
  command_lines_.emplace_back(command_line);
  if (start_error_ != 0) return start_error_;
  for (char c : cp437(output_)) {
    if (c == '\n') console.NewLine();
    else console.WriteChar(c);
  }
  console.Flush();
  return 0;
}

}  // namespace brevanto
