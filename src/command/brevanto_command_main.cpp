// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-command: the command interpreter the program runs for BACKUP and
// RESTORE ("brevanto-command /C backup C:\*.qmd a: /s").
#include <langinfo.h>
#include <clocale>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/command_interpreter.h"
#include "command/command_io.h"
#include "host/host_file_system.h"
#include "platform/program_options.h"

namespace brevanto {

namespace {

constexpr std::string_view kUsage =
    "Aufruf: brevanto-command /C BEFEHLSZEILE\n"
    "Befehlsinterpreter von BREVANTO für die Datensicherung. Bekannte Befehle:\n"
    "\n"
    "  BACKUP QUELLE ZIEL [/S]       Dateien (z. B. C:\\*.QMD) in BACKUP.ZIP im\n"
    "                                Hauptverzeichnis des Ziellaufwerks sichern;\n"
    "                                /S mit Unterverzeichnissen\n"
    "  RESTORE QUELLE ZIEL [/S] [/P] Dateien aus BACKUP.ZIP zurückschreiben;\n"
    "                                /P fragt vor dem Überschreiben geänderter Dateien\n"
    "  -h, --help                    diese Hilfe zeigen\n"
    "  --version                     Programmname und Version zeigen\n"
    "\n"
    "Laufwerke: BREVANTO_DRIVE_A ... BREVANTO_DRIVE_Z. Beispiel:\n"
    "  brevanto-command /C \"backup C:\\*.qmd a: /s\"\n";

// "/C" and the command line are words; the options stand before them.
const CommandLineRules kRules{"brevanto-command", kUsage, {}, true, false};

}  // namespace

int Main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv, kRules);
  if (std::optional<int> answered = AnswerHelpOrVersion(line, kRules)) return *answered;
  if (line.problem) return RefuseCommandLine(line, kRules);
  // An archive beyond the file size limit (ulimit -f) is a failed write, which
  // drops the work file and keeps the old backup, not a kill that leaves it behind.
  std::signal(SIGXFSZ, SIG_IGN);
  // Only the character type matters (libarchive's name conversions); messages
  // and numbers stay those of the C locale.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  const std::vector<std::string>& arguments = line.words;
  TerminalCommandIo io;
  auto files = HostFileSystem::FromEnvironment();
  return RunInterpreter(arguments, *files, io);
}

}  // namespace brevanto

// The entry point stays global; the program itself is brevanto::Main.
int main(int argc, char** argv) { return brevanto::Main(argc, argv); }
