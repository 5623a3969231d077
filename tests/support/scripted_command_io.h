// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "command/command_io.h"

namespace brevanto {

// The interpreter's terminal in tests: keeps everything written, answers from
// a script (0 once it is used up), and reports an interruption once a given
// number of writes has been made.
class ScriptedCommandIo : public CommandIo {
 public:
  explicit ScriptedCommandIo(std::string_view answers = "") : answers_(answers.begin(), answers.end()) {}
  void Write(std::string_view text) override {
    output += text;
    ++writes_;
  }
  char ReadAnswer() override {
    ++questions;
    if (answers_.empty()) return 0;
    char answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  bool Interrupted() override { return interrupt_after_writes_ >= 0 && writes_ >= interrupt_after_writes_; }
  void InterruptAfterWrites(int writes) { interrupt_after_writes_ = writes; }

  std::string output;
  int questions = 0;

 private:
  std::deque<char> answers_;
  int writes_ = 0;
  int interrupt_after_writes_ = -1;
};

}  // namespace brevanto
