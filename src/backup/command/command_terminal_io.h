#pragma once
#include "backup/command/command_io.h"

// The interpreter's own terminal: output to standard output, answers from
// standard input. On a terminal an answer is one key, read without waiting for
// Return; otherwise the first character of the next line that has one.
// SIGINT, SIGTERM and SIGHUP do not end the process: they mark the run as
// interrupted, so that the command can end cleanly (no half-written files).
class TerminalCommandIo : public CommandIo {
 public:
  TerminalCommandIo();
  void Write(std::string_view text) override;
  char ReadAnswer() override;
  bool Interrupted() override;
};
