// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/command_line.h"

#include <gtest/gtest.h>

#include "command/archive_names.h"
#include "command/command_interpreter.h"
#include "support/scripted_command_io.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

using Strings = std::vector<std::string>;

TEST(SplitCommandLine, NameParametersAndSwitches) {
  struct Case {
    const char* line;
    const char* name;
    Strings parameters, switches;
  };
  // The command name and the switches come out in upper case, the parameters as typed. A slash
  // ends the word before it even without a blank: "a:/S/p" gives the parameter a: and the switches
  // S and P. Letters behind one slash stay together, so "/sp" is the single switch SP.
  const Case cases[] = {
      {"backup C:\\*.qmd a: /s", "BACKUP", {"C:\\*.qmd", "a:"}, {"S"}},
      {"restore a: C:\\*.qmd /s/p", "RESTORE", {"a:", "C:\\*.qmd"}, {"S", "P"}},
      {"Restore a:/S/p C:\\*.qmd", "RESTORE", {"a:", "C:\\*.qmd"}, {"S", "P"}},
      {"  backup\tC:\\KUNDEN  b: ", "BACKUP", {"C:\\KUNDEN", "b:"}, {}},
      {"backup /sp x", "BACKUP", {"x"}, {"SP"}},
      {"", "", {}, {}},
      {"   ", "", {}, {}},
  };
  for (const Case& c : cases) {
    DosCommand command = SplitCommandLine(c.line);
    EXPECT_EQ(command.name, c.name) << c.line;
    EXPECT_EQ(command.parameters, c.parameters) << c.line;
    EXPECT_EQ(command.switches, c.switches) << c.line;
  }
}

TEST(SplitCommandLine, UnknownSwitches) {
  // The second argument lists the allowed letters, not a word. That is why the switch "/sp" in the
  // last check is unknown although its text equals the list.
  EXPECT_EQ(UnknownSwitch(SplitCommandLine("restore a: c: /s/p"), "SP"), std::nullopt);
  EXPECT_EQ(UnknownSwitch(SplitCommandLine("backup a: c: /s/p"), "S"), "P");
  EXPECT_EQ(UnknownSwitch(SplitCommandLine("backup a: c: /sp"), "SP"), "SP");
}

TEST(CommandLineFromArguments, SlashCAndTheRest) {
  // The first argument must begin with /C, in either case. Text attached to it starts the line,
  // and the other arguments follow with one blank between them: "/Cbackup" and "x" give "backup
  // x". No value means that the arguments are not a call of this form.
  const std::pair<Strings, std::optional<std::string>> cases[] = {
      {{"/C", "backup C:\\*.qmd a: /s"}, "backup C:\\*.qmd a: /s"},
      {{"/c", "backup", "C:\\*.qmd", "a:", "/s"}, "backup C:\\*.qmd a: /s"},
      {{"/Cbackup", "x"}, "backup x"},
      {{"/C"}, ""},
      {{}, std::nullopt},
      {{"backup", "x"}, std::nullopt},
      {{"/K", "backup"}, std::nullopt},
  };
  // An empty argument list is one of the cases, so its first element must not be read for the
  // message.
  for (const auto& [arguments, line] : cases) {
    EXPECT_EQ(CommandLineFromArguments(arguments), line) << (arguments.empty() ? "(none)" : arguments[0]);
  }
}

TEST(EntryComponents, PathsThatStayInsideTheTarget) {
  // Both kinds of slash separate; empty parts and "." drop out, so "a/./b//c" gives a, b, c. A
  // ".." refuses the name even where it would stay inside, as in "a/..", while "..." is an
  // ordinary name. A leading slash is refused, and so is a name of which no component remains.
  const std::pair<const char*, std::optional<Strings>> cases[] = {
      {"PRIVAT.QMD", Strings{"PRIVAT.QMD"}},
      {"KUNDEN/firma.qmd", Strings{"KUNDEN", "firma.qmd"}},
      {"KUNDEN\\firma.qmd", Strings{"KUNDEN", "firma.qmd"}},
      {"a/./b//c", Strings{"a", "b", "c"}},
      {"...", Strings{"..."}},
      {"../evil.qmd", std::nullopt},
      {"a/../../evil.qmd", std::nullopt},
      {"a/..", std::nullopt},
      {"..\\evil.qmd", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"\\evil.qmd", std::nullopt},
      {"C:evil.qmd", std::nullopt},
      {"c:\\evil.qmd", std::nullopt},
      {"./C:evil.qmd", std::nullopt},  // the drive of the first component that counts
      {".//c:\\evil.qmd", std::nullopt},
      {"a/c:x.qmd", Strings{"a", "c:x.qmd"}},
      {"", std::nullopt},
      {"./", std::nullopt},
  };
  for (const auto& [name, components] : cases) EXPECT_EQ(EntryComponents(name), components) << name;
}

TEST(ArchiveNames, DosNamesAndKeys) {
  EXPECT_EQ(DosPathOf({"KUNDEN", "firma.qmd"}), "\\KUNDEN\\FIRMA.QMD");
  // A name that does not fit 8.3 gets an alias: without the blank and in upper case its first six
  // letters are MEINEA, then ~1 and the extension follow.
  EXPECT_EQ(DosPathOf({"Meine Adressen.qmd"}), "\\MEINEA~1.QMD");
  EXPECT_EQ(NameKey("Kunden"), NameKey("KUNDEN"));
  // Keys ignore case beyond ASCII too, so a directory or file with an umlaut is found in either
  // spelling.
  EXPECT_EQ(NameKey("grün.qmd"), NameKey("GRÜN.QMD"));
  EXPECT_NE(NameKey("KUNDEN"), NameKey("KUNDE"));
}

TEST(RunInterpreter, OnlyBackupAndRestoreAreKnown) {
  // Only A: is set up beside C:, so B: serves as the drive that is not ready. A: holds no archive,
  // which the last case relies on.
  TempDrive drive("A");
  struct Case {
    Strings arguments;
    int exit_code;
    const char* message;
  };
  // Wrong parameters and drives that cannot be used end with 4. An unknown command, a call without
  // /C and a drive without a backup end with 1.
  const Case cases[] = {
      {{"/C", "dir a:"}, 1, "Befehl oder Dateiname nicht gefunden: DIR"},
      {{"/C", "format a:"}, 1, "Befehl oder Dateiname nicht gefunden: FORMAT"},
      {{"backup", "C:\\*.qmd", "a:"}, 1, "Aufruf: brevanto-command /C"},
      {{"/C", ""}, 0, ""},
      {{"/C", "backup C:\\*.qmd"}, 4, "Zu wenig Parameter"},
      {{"/C", "backup C:\\*.qmd a: b:"}, 4, "Zu viele Parameter - b:"},
      {{"/C", "backup C:\\*.qmd a: /x"}, 4, "Ungültiger Parameter - /X"},
      {{"/C", "backup C:\\*.qmd c: /s"}, 4, "Quell- und Ziellaufwerk dürfen nicht gleich sein"},
      {{"/C", "backup C:\\*.qmd a:\\x /s"}, 4, "Ungültiges Ziellaufwerk - a:\\x"},
      {{"/C", "backup C:\\*.qmd b: /s"}, 4, "Laufwerk B: nicht bereit"},
      {{"/C", "backup C:\\FEHLT\\*.qmd a: /s"}, 4, "Quelle C:\\FEHLT\\*.qmd: Pfad nicht gefunden"},
      {{"/C", "restore a: C:\\*.qmd /s/p/q"}, 4, "Ungültiger Parameter - /Q"},
      {{"/C", "restore C:\\*.qmd a:"}, 4, "Ungültiges Quellaufwerk - C:\\*.qmd"},
      {{"/C", "restore b: C:\\*.qmd /s/p"}, 4, "Laufwerk B: nicht bereit"},
      {{"/C", "restore a: C:\\*.qmd /s/p"}, 1, "Keine Sicherung auf Laufwerk A: gefunden (A:\\BACKUP.ZIP)."},
  };
  for (const Case& c : cases) {
    ScriptedCommandIo io;
    EXPECT_EQ(RunInterpreter(c.arguments, drive.fs(), io), c.exit_code) << c.arguments.back();
    EXPECT_NE(io.output.find(c.message), std::string::npos) << c.arguments.back() << "\n" << io.output;
  }
  // All cases share one drive, so a file left behind by any of them would show here.
  EXPECT_TRUE(drive.List().empty()) << "nothing was written";
}

}  // namespace

}  // namespace brevanto
