// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace brevanto {

// Where the interpreter's commands talk to the user: its terminal, or a script
// in tests. Texts are UTF-8.
class CommandIo {
 public:
  virtual ~CommandIo() = default;
  // Writes text as it stands ("\n" ends a line) and shows it at once.
  virtual void Write(std::string_view text) = 0;
  // The answer to a question: one character typed (letters as typed), or 0
  // when the input has ended or the run was interrupted.
  virtual char ReadAnswer() = 0;
  // Whether the user broke the run off (Ctrl+C) or it was told to end.
  virtual bool Interrupted() = 0;
};

// Asks a J/N question until it is answered: true for "j" or "J", false for "n"
// or "N" and when no answer can be had. The answer is shown after the question.
bool AskYesNo(CommandIo& io, std::string_view question);

// The interpreter's own terminal: output to standard output, answers from
// standard input. On a terminal an answer is one key, read without waiting for
// Return; otherwise the first character of the next line that has one.
// SIGINT, SIGTERM, SIGHUP and SIGQUIT (Ctrl+\) do not end the process: they
// mark the run as interrupted, so that the command can end cleanly (no
// half-written files, no core that would hold the addresses).
class TerminalCommandIo : public CommandIo {
 public:
  TerminalCommandIo();
  void Write(std::string_view text) override;
  char ReadAnswer() override;
  bool Interrupted() override;
};

}  // namespace brevanto
