// SPDX-License-Identifier: GPL-3.0-or-later
// What the real terminal layer sends for main-loop passes: the program's main
// screen and menu bar on a Terminal over a pseudo-terminal (TERM=xterm-256color,
// 80 x 25), keys typed on the other side, every byte that comes out counted.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../tests/support/pty_fixture.h"
#include "console/console.h"
#include "host/host_file_system.h"
#include "host/host_printer_port.h"
#include "host/pty_command_runner.h"
#include "host/system_clock.h"
#include "host/terminal.h"
#include "platform/platform.h"
#include "records/program_state.h"
#include "screens/main_screen.h"
#include "shell/main_loop.h"
#include "shell/menu_bar.h"

namespace brevanto {

namespace {

// The main loop pauses 20 ms per pass; the benchmark measures the terminal
// work, so its clock does not wait (the date and time stay real).
class NoWaitClock final : public Clock {
 public:
  CalendarDate Today() override { return real_.Today(); }
  TimeOfDay Now() override { return real_.Now(); }
  void Sleep(int) override {}

 private:
  SystemClock real_;
};

std::string TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brevanto-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
  return pattern;
}

HostDriveConfig DriveC(const std::string& root) {
  HostDriveConfig config;
  config.roots[2] = root;
  config.start_directory = root;
  return config;
}

// The program as main sets it up, on a pseudo-terminal, with the main screen drawn.
struct ProgramOnPty {
  ProgramOnPty()
      : directory(TemporaryDirectory()),
        terminal(OpenTerminal(pty)),
        files(DriveC(directory)),
        console(*terminal, *terminal, clock, *terminal),
        printer(HostPrinterPort::Open("/dev/null")),
        platform{console, clock, files, *printer, commands},
        state(files) {
    console.DisableBreakKey();
    console.SetBackground(kBlue);
    console.ClearScreen();
    DrawMainScreen(console, state.working_record, state.file_name);
    console.Flush();
    first_screen_bytes = pty.Settle();
    Pass("\033d");  // settle: the menu of the first pass
  }
  ~ProgramOnPty() {
    terminal->Restore();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  static std::unique_ptr<Terminal> OpenTerminal(PtyFixture& pty) {
    TerminalOptions options;
    options.input_fd = options.output_fd = pty.slave();
    options.type = "xterm-256color";
    options.sound = false;
    return Terminal::Open(options);
  }

  // One pass of the main loop, ended by the typed keys: restore, header and
  // menu reach the terminal as one update when the menu bar waits.
  void Pass(const char* keys) {
    pty.Type(keys);
    MainLoopPass(platform, state);
  }

  PtyFixture pty{80, 25};
  std::string directory;
  std::unique_ptr<Terminal> terminal;
  NoWaitClock clock;
  HostFileSystem files;
  Console console;
  std::unique_ptr<HostPrinterPort> printer;
  PtyCommandRunner commands{"/bin/false"};  // never run here
  Platform platform;
  ProgramState state;
  std::size_t first_screen_bytes = 0;
};

// Runs passes with the given keys and reports the bytes sent per pass.
template <void (ProgramOnPty::*kPass)(const char*)>
void RunPasses(benchmark::State& run, const char* keys) {
  ProgramOnPty program;
  const std::size_t before = program.pty.Settle();
  for (auto _ : run) (program.*kPass)(keys);
  const std::size_t sent = program.pty.Settle() - before;
  run.counters["bytes_per_pass"] = static_cast<double>(sent) / static_cast<double>(run.iterations());
  run.counters["first_screen_bytes"] = static_cast<double>(program.first_screen_bytes);
}

// Alt+D: restore slot 0, refresh the header, the same menu again; nothing
// visible changes from one pass to the next.
constexpr const char* kSameMenu = "\033d";
// Down, then Alt+D: the highlight moves to item 2 and, at the next pass, back
// to item 1: two highlight moves per pass, each changing two rows' colours.
constexpr const char* kHighlightMove = "\033[B\033d";
// Cursor right: the next pass opens the next menu (round the five menus).
constexpr const char* kNextMenu = "\033[C";

void BM_MainLoopPass_Unchanged(benchmark::State& run) { RunPasses<&ProgramOnPty::Pass>(run, kSameMenu); }
void BM_MainLoopPass_HighlightMove(benchmark::State& run) { RunPasses<&ProgramOnPty::Pass>(run, kHighlightMove); }
void BM_MainLoopPass_NextMenu(benchmark::State& run) { RunPasses<&ProgramOnPty::Pass>(run, kNextMenu); }

}  // namespace

BENCHMARK(BM_MainLoopPass_Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainLoopPass_HighlightMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainLoopPass_NextMenu)->Unit(benchmark::kMicrosecond);

}  // namespace brevanto
