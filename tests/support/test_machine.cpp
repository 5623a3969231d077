#include "support/test_machine.h"

#include <ostream>

#include "shell/main_loop.h"
#include "shell/program_exit.h"

TestMachine::TestMachine(std::string_view extra_drives) : drive(extra_drives) {}

RunOutcome TestMachine::Run(const std::function<void()>& body) {
  RunOutcome outcome;
  try {
    body();
  } catch (const ProgramExit& exit) {
    outcome.exited = true;
    outcome.exit_code = exit.code;
  } catch (const KeysExhausted&) {
    outcome.waiting_for_key = true;
  }
  outcome.screen = Screen();
  return outcome;
}

RunOutcome TestMachine::Start(std::vector<std::string> arguments, std::string current_directory) {
  return Run([&] {
    if (current_directory.empty()) current_directory = files.CurrentDirectory();
    StartUp(platform, state, arguments.empty() ? nullptr : arguments[0].c_str(), current_directory);
    RunMainLoop(platform, state);
  });
}

std::ostream& operator<<(std::ostream& out, const RunOutcome& outcome) {
  if (outcome.exited) out << "exited with code " << outcome.exit_code;
  else if (outcome.waiting_for_key) out << "waiting for a key";
  else out << "returned";
  return out << "; screen:\n" << outcome.screen;
}
