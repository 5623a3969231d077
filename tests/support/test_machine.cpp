// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_machine.h"

#include <ostream>

#include "password/password_file.h"
#include "platform/program_exit.h"
#include "shell/main_loop.h"

namespace brevanto {

// Drives the program on fakes and turns the way it stops into a RunOutcome. Start and StartAtLogin
// both lead to StartUpAndRun, which runs start-up and the main loop inside Run; Run catches the
// exceptions that stand for an exit, an end signal or an exhausted key script. Start prepares a
// password file and the login keys first.
TestMachine::TestMachine(std::string_view extra_drives) : drive(extra_drives) {
  state.password_cost = DigestCost::Cheapest();
  console.ListenForEnd(signals);
}

RunOutcome TestMachine::Run(const std::function<void()>& body) {
  RunOutcome outcome;
  try {
    body();
  } catch (const ProgramExit& exit) {
    outcome.exited = true;
    outcome.exit_code = exit.code;
  } catch (const EndRequested& end) {
    outcome.exited = true;
    outcome.exit_code = end.ExitCode();
    outcome.end_signal = end.signal_number;
    outcome.end_note = end.note;
  } catch (const KeysExhausted&) {
    outcome.waiting_for_key = true;
  }
  // Reached after a normal return and after the three caught exceptions; another exception passes
  // through to the test.
  outcome.screen = Screen();
  return outcome;
}

RunOutcome TestMachine::Start(std::vector<std::string> arguments, std::string current_directory) {
  if (current_directory.empty()) current_directory = files.CurrentDirectory();
  std::string directory = current_directory.back() == '\\' ? current_directory : current_directory + '\\';
  WritePasswordFile(drive.fs(), directory + "BREVANTO.CFG", kPassword, state.password_cost);
  keys.PressFirst({kPassword, "Return"});
  return StartUpAndRun(arguments, current_directory, true);
}

RunOutcome TestMachine::StartAtLogin(std::vector<std::string> arguments, std::string current_directory) {
  if (current_directory.empty()) current_directory = files.CurrentDirectory();
  return StartUpAndRun(arguments, current_directory, false);
}

RunOutcome TestMachine::StartUpAndRun(const std::vector<std::string>& arguments, const std::string& current_directory,
                                      bool forget_start_up_tones) {
  return Run([&] {
    StartUp(platform, state, arguments.empty() ? nullptr : arguments[0].c_str(), current_directory);
    // Happens only once StartUp has returned; if it throws, the tones so far are kept.
    if (forget_start_up_tones) sound.tones.clear();
    if (!before_each_pass) {
      RunMainLoop(platform, state);
      return;
    }
    // Left only by an exception, from the check or from the pass.
    for (;;) {  // the main loop with the check before each pass
      before_each_pass();
      MainLoopPass(platform, state);
    }
  });
}

std::ostream& operator<<(std::ostream& out, const RunOutcome& outcome) {
  // Tested first, because an end signal sets exited as well.
  if (outcome.end_signal != 0) out << "ended on signal " << outcome.end_signal << " " << outcome.end_note;
  else if (outcome.exited) out << "exited with code " << outcome.exit_code;
  else if (outcome.waiting_for_key) out << "waiting for a key";
  else out << "returned";
  return out << "; screen:\n" << outcome.screen;
}

}  // namespace brevanto
