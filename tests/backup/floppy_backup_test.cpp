// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/floppy_backup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_error.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

// This text and the next are 56 columns wide, as read from column 13 of row 9, so their blanks at
// both ends count in the comparison.
const std::string kDriveRefused = " Falsches Laufwerk ! Nur Laufwerk A oder B zugelassen ! ";
const std::string kNoDisk = "  Keine Diskette im Laufwerk / Laufwerk nicht bereit !  ";

RunOutcome RunBackup(TestMachine& m) {
  return m.Run([&] { BackupToFloppy(m.platform); });
}
RunOutcome RunRestore(TestMachine& m) {
  return m.Run([&] { RestoreFromFloppy(m.platform); });
}

// Return accepts the A already in the prompt, which reaches the command as a small a. A typed
// letter goes into the command line as typed, while the heading has it as a capital.
TEST(FloppyBackup, CommandLinesAndHeadingsForTheKeysOfTheDrivePrompt) {
  struct Case {
    const char* key;
    const char* backup_line;
    const char* restore_line;
    char heading_drive;
  };
  const Case cases[] = {
      {"Return", "backup C:\\*.qmd a: /s", "restore a: C:\\*.qmd /s/p", 'A'},
      {"a", "backup C:\\*.qmd a: /s", "restore a: C:\\*.qmd /s/p", 'A'},
      {"A", "backup C:\\*.qmd A: /s", "restore A: C:\\*.qmd /s/p", 'A'},
      {"b", "backup C:\\*.qmd b: /s", "restore b: C:\\*.qmd /s/p", 'B'},
      {"B", "backup C:\\*.qmd B: /s", "restore B: C:\\*.qmd /s/p", 'B'},
  };
  for (const Case& c : cases) {
    TestMachine m("AB");
    m.keys.Press(c.key);
    // No key is queued for the end, so the run stops at the final wait, when the command has been
    // given and the heading still stands in row 1.
    RunBackup(m);
    ASSERT_EQ(m.commands.command_lines(), std::vector<std::string>{c.backup_line}) << c.key;
    EXPECT_EQ(m.Text(1, 1, 73), std::string("  ******      Datensicherung  von Laufwerk C: nach Laufwerk ") +
                                    c.heading_drive + ":     ******")
        << c.key;

    // A fresh machine, so that neither the screen nor the recorded commands of the backup are
    // mixed in.
    TestMachine r("AB");
    r.keys.Press(c.key);
    RunRestore(r);
    ASSERT_EQ(r.commands.command_lines(), std::vector<std::string>{c.restore_line}) << c.key;
    EXPECT_EQ(r.Text(1, 1, 77), std::string("  ******      Datenrücksicherung  von Laufwerk ") + c.heading_drive +
                                    ": nach Laufwerk C:     ******")
        << c.key;
  }
}

// Only the letter is taken from the current directory: from D:\KUNDEN the command still names
// D:\*.qmd, with /s for the directories below.
TEST(FloppyBackup, SourceDriveIsTheDriveOfTheCurrentDirectory) {
  TestMachine m("AD");
  std::filesystem::create_directory(m.drive.RootOf('D') + "/KUNDEN");
  ASSERT_EQ(m.files.ChangeDirectory("D:\\KUNDEN"), 0);
  m.keys.Press("a");
  RunBackup(m);
  EXPECT_EQ(m.commands.command_lines(), std::vector<std::string>{"backup D:\\*.qmd a: /s"});
  m.keys.Press("a");
  RunRestore(m);
  // The machine keeps the commands of both runs, so the restore is the last one.
  EXPECT_EQ(m.commands.command_lines().back(), "restore a: D:\\*.qmd /s/p");
}

TEST(FloppyBackup, DrivePromptBoxes) {
  for (bool backup : {true, false}) {
    // With no key queued the run stops at the drive prompt, which can then be read from the
    // screen.
    TestMachine m("A");
    auto outcome = backup ? RunBackup(m) : RunRestore(m);
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    std::string edge;
    // 34 pieces of edge, two corners and a blank on each side make up the 38 columns compared.
    for (int i = 0; i < 34; ++i) edge += "═";
    EXPECT_EQ(m.Text(42, 6, 38), " ╔" + edge + "╗ ");
    EXPECT_EQ(m.Text(42, 7, 38),
              backup ? " ║ Bitte das Ziellaufwerk eingeben: ║ " : " ║ Bitte das Quellaufwerk eingeben: ║ ");
    EXPECT_EQ(m.Text(42, 8, 38), " ║ Diskettenlaufwerk A oder B: A    ║ ");
    EXPECT_EQ(m.Text(42, 9, 38), " ╚" + edge + "╝ ");
    EXPECT_EQ(m.Text(70, 10, 10), std::string(10, ' ')) << "no shadow below";
    EXPECT_EQ(m.Text(80, 7, 1), " ") << "no shadow beside";
    EXPECT_EQ(ForegroundAt(m.console, 50, 7), kBlack);
    EXPECT_EQ(BackgroundAt(m.console, 50, 7), kGreen);
    EXPECT_EQ(ForegroundAt(m.console, 73, 8), kWhite);
    EXPECT_EQ(BackgroundAt(m.console, 73, 8), kGreen);
    // The cursor waits on the suggested A itself, in column 73, so a typed letter takes its place.
    EXPECT_EQ(m.console.CursorColumn(), 73);
    EXPECT_EQ(m.console.CursorRow(), 8);
    // The boxes shown before the prompt.
    EXPECT_NE(m.Screen().find(backup ? "Backup" : "Daten-"), std::string::npos);
    EXPECT_NE(m.Screen().find(backup ? "Datensicherung" : "Rücksicherung !!"), std::string::npos);
  }
}

TEST(FloppyBackup, TheKeyTypedStandsInThePrompt) {
  TestMachine m("A");
  // The b answers the prompt, the Esc closes the red box that follows.
  m.keys.Press({"b", "Esc"});
  RunBackup(m);  // no disk in B: the refusal leaves the prompt visible above the red box
  EXPECT_EQ(m.Text(73, 8, 1), "b");
}

TEST(FloppyBackup, EscAtThePromptEndsAtOnce) {
  for (bool backup : {true, false}) {
    TestMachine m("A");
    m.keys.Press("Esc");
    auto outcome = backup ? RunBackup(m) : RunRestore(m);
    EXPECT_FALSE(outcome.waiting_for_key) << outcome;
    // Leaving the prompt is not an error: no command, no tone and no error box.
    EXPECT_TRUE(m.commands.command_lines().empty());
    EXPECT_TRUE(m.sound.Frequencies().empty());
    EXPECT_EQ(m.Screen().find("Dos-Fehler"), std::string::npos);
  }
}

TEST(FloppyBackup, OnlyDrivesAAndBAreAccepted) {
  for (const char* key : {"C", "c", "1", " ", "F1"}) {
    // C: is mapped here, so its refusal comes from the letter and not from a missing disk.
    TestMachine m("ABC");
    m.keys.Press({key, "Return", "Esc"});  // Return does not end the wait, Esc does
    auto outcome = RunBackup(m);
    ASSERT_FALSE(outcome.waiting_for_key) << key << outcome;
    EXPECT_TRUE(m.commands.command_lines().empty()) << key;
    // The text can still be read after the run because the box is not cleared away when it is
    // closed.
    EXPECT_EQ(m.Text(13, 9, 56), kDriveRefused) << key;
    EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000}) << key;
    EXPECT_TRUE(m.keys.Empty()) << key;
  }
}

TEST(FloppyBackup, NoDiskInTheDrive) {
  // A: not mapped is a drive without a disk; a mapped directory that is gone
  // is a drive that is not ready.
  TestMachine unmapped;
  TestMachine vanished("A");
  // The mapping of A: stays in place while its directory is gone, and this must give the same
  // message as no mapping at all.
  std::filesystem::remove(vanished.drive.RootOf('A'));
  for (TestMachine* m : {&unmapped, &vanished}) {
    m->keys.Press({"a", "Esc"});
    auto outcome = RunRestore(*m);
    ASSERT_FALSE(outcome.waiting_for_key) << outcome;
    EXPECT_TRUE(m->commands.command_lines().empty());
    EXPECT_EQ(m->Text(13, 9, 56), kNoDisk);
    EXPECT_NE(m->Text(11, 8, 59).find("Dos-Fehler"), std::string::npos);
  }
}

TEST(FloppyBackup, InterpreterThatCannotStartIsReportedWithItsCode) {
  TestMachine m("A");
  // The command line is recorded even when the start fails, hence the one entry expected below.
  m.commands.FailToStart(dos::kFileNotFound);
  // The x must not close the error box; it is skipped and the Esc ends the wait.
  m.keys.Press({"a", "x", "Esc"});
  auto outcome = RunBackup(m);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.commands.command_lines().size(), 1u);
  EXPECT_EQ(m.Text(13, 9, 56), " Datei / Verzeichnis nicht gefunden                     ");
  // After a failed start the closing text is left out, so the user is not told that the backup has
  // ended.
  EXPECT_EQ(m.Screen().find("beendet"), std::string::npos);
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000});
}

TEST(FloppyBackup, OutputThenEndTextAndTheFinalKeyStaysUnread) {
  TestMachine m("A");
  // Output begins in row 3. Two lines fill rows 3 and 4, row 5 stays blank and the closing text
  // comes in row 6.
  m.commands.SetOutput("Sicherung läuft\nC:\\PRIVAT.QMD\n");
  m.keys.Press({"a", "Alt+X"});
  auto outcome = RunBackup(m);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(1, 3, 15), "Sicherung läuft");
  EXPECT_EQ(m.Text(1, 4, 13), "C:\\PRIVAT.QMD");
  EXPECT_EQ(m.Text(1, 5, 80), std::string(80, ' '));
  EXPECT_EQ(m.Text(1, 6, 47), "  Datensicherung beendet. Bitte Taste drücken !");
  EXPECT_EQ(m.console.CursorRow(), 7);
  EXPECT_EQ(ForegroundAt(m.console, 3, 6), kYellow);
  EXPECT_EQ(BackgroundAt(m.console, 3, 6), kBlack);
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000});
  // An extended key counts as two, so 2 means that the wait noticed Alt+X but took no part of it.
  EXPECT_EQ(m.keys.Remaining(), 2u) << "Alt+X is left for the main menu";

  TestMachine r("A");
  r.keys.Press({"Return", "x"});
  RunRestore(r);
  // With no output the closing text moves up to row 4, below the blank row 3.
  EXPECT_EQ(r.Text(1, 4, 51), "  Datenrücksicherung beendet. Bitte Taste drücken !");
  EXPECT_EQ(r.keys.Remaining(), 1u);
}

// The key that ends the wait is left for the menu: Alt+X both closes the finished command and
// leaves the program, without being pressed twice.
TEST(FloppyBackup, FromTheMainMenuTheFinalKeyIsActedOn) {
  for (const char* hot_key : {"F4", "F5"}) {
    TestMachine m("A");
    m.keys.Press({hot_key, "Return", "Alt+X"});
    auto outcome = m.Start();
    ASSERT_TRUE(outcome.exited) << hot_key << outcome;
    ASSERT_EQ(m.commands.command_lines().size(), 1u) << hot_key;
    // Six letters are compared, as many as "backup" has, so "restore" is cut to "restor".
    EXPECT_EQ(m.commands.command_lines()[0].substr(0, 6), hot_key == std::string("F4") ? "backup" : "restor");
  }
}

}  // namespace

}  // namespace brevanto
