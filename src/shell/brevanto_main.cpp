// SPDX-License-Identifier: GPL-3.0-or-later
// The program: wires the real platform (terminal, clock, drives) to the core and
// turns the program's ends into exit codes.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "host/host_end_signals.h"
#include "host/host_file_system.h"
#include "host/host_printer_port.h"
#include "host/pty_command_runner.h"
#include "host/system_clock.h"
#include "host/terminal.h"
#include "host/working_directory.h"
#include "platform/end_signals.h"
#include "platform/io_error.h"
#include "platform/locale_text.h"
#include "platform/platform.h"
#include "platform/program_exit.h"
#include "platform/program_options.h"
#include "records/program_state.h"
#include "shell/main_loop.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr std::string_view kUsage =
    "Aufruf: brevanto [--dir VERZEICHNIS] [/L | /D]\n"
    "Adressverwaltung im Textbildschirm (80 x 25 Zeichen): Adressdateien (*.QMD)\n"
    "bearbeiten, suchen, sortieren, drucken und exportieren.\n"
    "\n"
    "  /L, /l      Laserdrucker (PCL)\n"
    "  /D, /d      Tintenstrahldrucker (PCL)\n"
    "              ohne Angabe oder mit jeder anderen: Nadeldrucker\n"
    "  --dir VERZEICHNIS\n"
    "              das Arbeitsverzeichnis (sonst das aktuelle Verzeichnis, wenn\n"
    "              dort die Passwortdatei liegt, sonst $BREVANTO_DIR oder ~/brevanto)\n"
    "  -h, --help  diese Hilfe zeigen\n"
    "  --version   Programmname und Version zeigen\n"
    "\n"
    "Im Arbeitsverzeichnis liegen die Passwortdatei BREVANTO.CFG (von\n"
    "brevanto-setup angelegt) und der Notizblock NOTIZ.BLK. Einstellungen: BREVANTO_DRIVE_A ... BREVANTO_DRIVE_Z "
    "(Laufwerke),\n"
    "BREVANTO_PRINTER (Drucker), BREVANTO_SOUND=off (ohne Töne), COMSPEC\n"
    "(Befehlsinterpreter). Mehr dazu: man brevanto\n";

// The rows the program wrote last, up to the cursor, as they stood on the PC
// screen when the program ended: printed again after the terminal is restored,
// in the terminal's character set.
void PrintScreenText(const Console& console, const Terminal& terminal) {
  for (int row = 1; row < console.CursorRow(); ++row) {
    std::string bytes;
    for (int column = 1; column <= kScreenColumns; ++column) bytes += static_cast<char>(console.CharAt(column, row));
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    std::printf("%s\n", terminal.TextForTerminal(Utf8FromCp437(bytes)).c_str());
  }
}

// A German line on standard error, in the terminal's character set.
void Tell(const Terminal& terminal, const std::string& line) {
  std::fprintf(stderr, "%s\n", terminal.TextForTerminal(line).c_str());
}

// Besides -h, --help, --version and --dir only the printer kind, the first
// word: any word is one ("-x" too gives the dot-matrix printer).
const CommandLineRules kRules{"brevanto", kUsage, {{"dir", 0, true}}, true, true};

// Changes into the working directory: the one --dir names, else the current
// one or the default working directory, whichever holds the password file.
// False (after saying why) when the directory cannot be entered.
bool EnterWorkingDirectory(const CommandLine& line, const std::string& default_directory,
                           WorkingDirectoryChoice& choice) {
  char cwd[PATH_MAX];
  const std::string current = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
  choice = ChooseWorkingDirectory(line.Value("dir"), current, default_directory);
  if (choice.directory == current || chdir(choice.directory.c_str()) == 0) return true;
  const std::string reason = std::strerror(errno);
  std::fprintf(stderr, "%s\n",
               InLocaleCharacters("brevanto: Ins Arbeitsverzeichnis " + ShownOptionWord(choice.directory) +
                                  " geht es nicht: " + reason)
                   .c_str());
  return false;
}

}  // namespace

int Main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv, kRules);
  if (std::optional<int> answered = AnswerHelpOrVersion(line, kRules)) return *answered;
  if (line.problem) return RefuseCommandLine(line, kRules);
  const std::string default_directory = DefaultWorkingDirectory();
  WorkingDirectoryChoice working;
  if (!EnterWorkingDirectory(line, default_directory, working)) return 1;
  // A write beyond the file size limit (ulimit -f) fails with EFBIG and is
  // reported, instead of killing the program with the terminal left raw.
  std::signal(SIGXFSZ, SIG_IGN);
  // A write to a pipe nobody reads any more (a printer command that ended, a
  // standard error that went with the session) fails with EPIPE and is
  // reported, instead of killing the program before it has saved.
  std::signal(SIGPIPE, SIG_IGN);
  // Hang-up, termination and quit end the program in order at its next key
  // wait (EndRequested). Installed before the terminal is opened, so that the
  // terminal library leaves these signals alone.
  HostEndSignals end_signals;
  std::unique_ptr<Terminal> terminal;
  try {
    TerminalOptions options = TerminalOptionsFromEnvironment();
    options.rescue_on_signals = false;
    terminal = Terminal::Open(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", InLocaleCharacters(std::string("brevanto: ") + error.what()).c_str());
    return 1;
  }
  SystemClock clock;
  auto files = HostFileSystem::FromEnvironment();
  // Opened once for the whole run, in the start directory (BREVANTO_PRINTER).
  auto printer = HostPrinterPort::OpenFromEnvironment();
  Console console(*terminal, *terminal, clock, *terminal, 0x07);
  console.ListenForEnd(end_signals);
  // After an end signal the terminal may be gone: it is given back without
  // waiting for it.
  auto restore_terminal = [&] {
    if (console.EndingOn() != 0) terminal->RestoreAfterEnd();
    else terminal->Restore();
  };
  auto commands = PtyCommandRunner::FromEnvironment();
  Platform platform{console, clock, *files, *printer, *commands};
  ProgramState state(*files);
  try {
    StartUp(platform, state, line.words.empty() ? nullptr : line.words.front().c_str(), files->CurrentDirectory());
    RunMainLoop(platform, state);
  } catch (const ProgramExit& exit) {
    terminal->Restore();
    if (exit.keep_screen_text) PrintScreenText(console, *terminal);
    if (exit.password_file_missing) Tell(*terminal, NoPasswordFileHint(working, default_directory));
    return exit.code;
  } catch (const EndRequested& end) {
    restore_terminal();
    if (!end.note.empty()) Tell(*terminal, "brevanto: " + end.note);
    // A print the signal came into ends now, not after the port's waits.
    const std::string left = printer->EndAtOnce(end.signal_number);
    for (std::size_t at = 0, end_of_line; at < left.size(); at = end_of_line + 1) {
      end_of_line = left.find('\n', at);
      if (end_of_line == std::string::npos) end_of_line = left.size();
      Tell(*terminal, "brevanto: " + left.substr(at, end_of_line - at));
    }
    return end.ExitCode();
  } catch (const IoError& error) {
    restore_terminal();
    Tell(*terminal, IoErrorReport(error));
    return kIoErrorExitCode;
  } catch (const std::exception& error) {
    restore_terminal();
    Tell(*terminal, std::string("brevanto: unerwarteter Fehler: ") + error.what());
    return 3;
  }
}

}  // namespace brevanto

// The entry point stays global; the program itself is brevanto::Main.
int main(int argc, char** argv) { return brevanto::Main(argc, argv); }
