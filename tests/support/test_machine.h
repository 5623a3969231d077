// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/platform.h"
#include "records/program_state.h"
#include "support/fakes.h"
#include "support/faulty_file_system.h"
#include "support/recording_command_runner.h"
#include "support/recording_printer.h"
#include "support/screen.h"
#include "support/temp_drive.h"

namespace brevanto {

// What a run of the program (or of one command) came to.
struct RunOutcome {
  bool exited = false;  // a ProgramExit or an end signal (EndRequested) ended the run
  int exit_code = -1;
  int end_signal = 0;            // the signal of an EndRequested end, or 0
  std::string end_note;          // its line for standard error
  bool waiting_for_key = false;  // the key script ran out: the program waits for a key
  std::string screen;            // the screen at the end, for failure messages
};

// The whole program on fakes: a console with scripted keys, a fake clock,
// recorded tones, a recording printer port, a command interpreter that records
// its command lines, end signals the test sends (`signals`), and drive C: on a
// fresh temporary directory (current drive,
// current directory C:\) behind a file system that can inject faults. Type keys
// into `keys`, run, then look at the screen, the files and the printer's bytes.
//
// Password digests are made at the cheapest cost, so that tests stay fast.
class TestMachine {
 public:
  // The password of the password file Start() writes.
  static constexpr std::string_view kPassword = "TEST";

  // extra_drives: further drive letters, each on its own empty temporary
  // directory ("A" gives a floppy with a disk in it).
  explicit TestMachine(std::string_view extra_drives = "");

  // Start-up and the main loop, until the program ends or waits for a key the
  // script does not have. `current_directory` stands for the DOS current directory.
  // Without a current_directory the file system's current directory is used.
  // Logs in on its own: writes the password file with kPassword into the start
  // directory (replacing any there; bypassing the injected faults) and types
  // kPassword and Return before the scripted keys. The tones of start-up and login
  // are then forgotten, so `sound` holds what the main loop did.
  RunOutcome Start(std::vector<std::string> arguments = {}, std::string current_directory = "");
  // Start-up and the main loop exactly as scripted: the keys begin at the login,
  // and the password file is whatever the test put into the drive.
  RunOutcome StartAtLogin(std::vector<std::string> arguments = {}, std::string current_directory = "");
  // Runs one piece of the program (a command, a dialog) the same way.
  RunOutcome Run(const std::function<void()>& body);

  // Called before every pass of the main loop when set (for checks of what
  // each pass begins with).
  std::function<void()> before_each_pass;

  std::string Row(int row) const { return RowText(console, row); }
  std::string Text(int column, int row, int length) const { return TextAt(console, column, row, length); }
  std::string Screen() const { return ScreenDump(console); }

  FakeClock clock;
  ScriptedKeys keys{clock};
  FakeEndSignals signals;  // signals.Raise(SIGHUP), signals.RaiseWhenKeysRunOut(keys, SIGHUP)
  HeadlessDisplay display;
  RecordingSound sound{clock};
  Console console{display, keys, clock, sound};
  TempDrive drive;  // host files: drive.WriteFile("A.QMD", ...), drive.ReadFile(...)
  FaultyFileSystem files{drive.fs()};
  RecordingPrinter printer;         // printer.bytes(), printer.SetStatus(...), printer.FailWrite(n)
  RecordingCommandRunner commands;  // commands.command_lines(), commands.FailToStart(code)
  Platform platform{console, clock, files, printer, commands};
  ProgramState state{files};

 private:
  RunOutcome StartUpAndRun(const std::vector<std::string>& arguments, const std::string& current_directory,
                           bool forget_start_up_tones);
};

// gtest helpers: the outcome in a failure message.
std::ostream& operator<<(std::ostream& out, const RunOutcome& outcome);

}  // namespace brevanto
