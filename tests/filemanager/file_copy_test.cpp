// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/file_copy.h"

#include <gtest/gtest.h>

#include "filemanager/fastcopy.h"
#include "filemanager/file_manager_fixture.h"

namespace brevanto {

namespace {

using FileCopyTest = FileManagerTest;

// Exactly 56 characters, the width of the message area, so the comparison covers the whole line.
constexpr const char* kOverwriteQuestion = "Die Datei existiert schon !!!  Datei überschreiben J/N ?";

// The run ends when CopyFile returns or when it asks for a key and none is queued; the outcome's
// waiting_for_key tells the two apart.
RunOutcome Copy(TestMachine& m, const std::string& source, const std::string& target) {
  return m.Run([&] { CopyFile(m.platform, source, target); });
}

// The contents cover a large file, an empty one, an odd length and binary bytes. The binary string
// needs its length of 10 spelled out, since it starts with a zero byte and would otherwise be
// empty.
TEST_F(FileCopyTest, CopiesTheBytesAndLeavesTheBoxes) {
  const std::string cases[] = {std::string(10000, 'a'), std::string(), std::string(25001, 'q'),
                               std::string("\0\x01\xff binary", 10)};
  for (const auto& contents : cases) {
    TestMachine machine;
    machine.drive.WriteFile("QUELLE.DAT", contents);
    machine.drive.MakeDir("ZIEL");
    auto outcome = Copy(machine, "QUELLE.DAT", "ZIEL\\KOPIE.DAT");
    ASSERT_FALSE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(machine.drive.ReadFile("ZIEL/KOPIE.DAT"), contents) << contents.size();
    // Both boxes are still on the screen after the copy, which does not restore what was beneath
    // them.
    EXPECT_EQ(machine.Text(31, 9, 21), "  Die Datei          ");
    EXPECT_EQ(machine.Text(41, 11, 21), " wird kopiert !!     ");
  }
}

// Keys other than J and N, Esc among them, leave the question standing. In the longest case four
// keys are ignored before N refuses, and the empty queue shows that each was read.
TEST_F(FileCopyTest, OverwriteOnlyAfterJ) {
  struct Case {
    std::vector<std::string> keys;
    bool overwritten;
  } cases[] = {
      {{"j"}, true},       {{"J"}, true}, {{"n"}, false}, {{"N"}, false}, {{"Esc", "x", "Return", "F1", "N"}, false},
      {{"Esc", "J"}, true}};
  for (const auto& c : cases) {
    TestMachine machine;
    machine.drive.WriteFile("A.DAT", "neu");
    machine.drive.WriteFile("B.DAT", "alt");
    for (const auto& key : c.keys) machine.keys.Press(key);
    auto outcome = Copy(machine, "A.DAT", "B.DAT");
    ASSERT_FALSE(outcome.waiting_for_key) << c.keys.back() << outcome;
    EXPECT_EQ(machine.drive.ReadFile("B.DAT"), c.overwritten ? "neu" : "alt") << c.keys.back();
    const auto tones = machine.sound.Frequencies();
    EXPECT_EQ(tones.front(), 1000);
    EXPECT_TRUE(machine.keys.Empty());
  }
  m.drive.WriteFile("A.DAT", "neu");
  m.drive.WriteFile("B.DAT", "alt");
  // With no key queued the run stops at the question, so its text, frame and hidden cursor can be
  // checked.
  auto outcome = Copy(m, "A.DAT", "B.DAT");
  ASSERT_TRUE(outcome.waiting_for_key);
  EXPECT_EQ(m.Text(13, 9, 56), kOverwriteQuestion);
  EXPECT_EQ(m.Text(11, 8, 14), "╔═ Dos-Fehler ");
  EXPECT_TRUE(CursorHidden(m.console));
}

// Comparing the two names as text would not be enough. The pairs reach one file through different
// case, an absolute path, "..", padding blanks, a symbolic link and the short alias of a long host
// name. A copy that went ahead would empty the source when it created the target.
TEST_F(FileCopyTest, TargetThatIsTheSourceItselfLeavesItIntact) {
  m.drive.MakeDir("DATEN");
  const std::string contents(5000, 'k');
  m.drive.WriteFile("DATEN/KUNDEN.QMD", contents);
  m.drive.WriteFile("meine adressen.qmd", "lang");
  ASSERT_EQ(symlink(m.drive.HostPath("DATEN/KUNDEN.QMD").c_str(), m.drive.HostPath("VERWEIS.QMD").c_str()), 0);
  const std::pair<std::string, std::string> spellings[] = {
      {"DATEN\\KUNDEN.QMD", "DATEN\\KUNDEN.QMD"},     {"DATEN\\KUNDEN.QMD", "daten\\kunden.qmd"},
      {"DATEN\\KUNDEN.QMD", "C:\\DATEN\\KUNDEN.QMD"}, {"DATEN\\KUNDEN.QMD", "DATEN\\..\\DATEN\\KUNDEN.QMD"},
      {"DATEN\\KUNDEN.QMD", "DATEN\\KUNDEN  .QMD"},   {"DATEN\\KUNDEN.QMD", "VERWEIS.QMD"},
      {"MEINEA~1.QMD", "c:\\meinea~1.qmd"},
  };
  for (const auto& [source, target] : spellings) {
    m.keys.Press("Esc");  // no overwrite question: the refusal waits for Esc
    auto outcome = Copy(m, source, target);
    ASSERT_FALSE(outcome.waiting_for_key) << target << outcome;
    EXPECT_EQ(m.Text(13, 9, 56), " Eine Datei kann nicht auf sich selbst kopiert werden ! ") << target;
  }
  EXPECT_EQ(m.drive.ReadFile("DATEN/KUNDEN.QMD"), contents);
  EXPECT_EQ(m.drive.ReadFile("meine adressen.qmd"), "lang");
}

// No key is queued, so the finished run proves that no box waits for one. The target must not be
// created before the source has been opened.
TEST_F(FileCopyTest, MissingSourceOnlyBeeps) {
  auto outcome = Copy(m, "FEHLT.DAT", "NEU.DAT");
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_FALSE(m.drive.Exists("NEU.DAT"));
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000});
}

// The directory in the target path does not exist, so creating the file fails; Esc then closes the
// report.
TEST_F(FileCopyTest, TargetThatCannotBeCreatedIsReported) {
  m.drive.WriteFile("A.DAT", "inhalt");
  m.keys.Press("Esc");
  auto outcome = Copy(m, "A.DAT", "KEINORDNER\\B.DAT");
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(13, 9, 56), " Pfad nicht gefunden   oder   fehlerhafte Eingabe       ");
  EXPECT_EQ(m.drive.ReadFile("A.DAT"), "inhalt");
}

// A directory may not be replaced like an existing file. The test leaves the exact message open
// and checks the error frame and that both contents survive.
TEST_F(FileCopyTest, TargetThatIsADirectoryIsReportedAndKept) {
  m.drive.WriteFile("A.DAT", "inhalt");
  m.drive.MakeDir("ORDNER");
  m.drive.WriteFile("ORDNER/DRIN.TXT", "d");
  m.keys.Press("Esc");
  auto outcome = Copy(m, "A.DAT", "ORDNER");
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(11, 8, 14), "╔═ Dos-Fehler ");
  EXPECT_EQ(m.drive.ReadFile("ORDNER/DRIN.TXT"), "d");
  EXPECT_EQ(m.drive.ReadFile("A.DAT"), "inhalt");
}

TEST_F(FileCopyTest, FailedWriteEndsTheCopyAndLeavesNoPartialTarget) {
  m.drive.WriteFile("GROSS.DAT", std::string(35000, 'g'));
  // A failure of the first write leaves an empty target, one of the third a target that already
  // holds data. Either way it has to be removed, so that no cut-off copy passes for a whole one.
  for (int nth : {1, 3}) {
    m.files.FailWrite(nth, ENOSPC);
    m.keys.Press("Esc");
    auto outcome = Copy(m, "GROSS.DAT", "KOPIE.DAT");
    ASSERT_FALSE(outcome.waiting_for_key) << nth << outcome;
    EXPECT_EQ(m.Text(13, 9, 56), " Schreibfehler                                          ") << nth;
    EXPECT_FALSE(m.drive.Exists("KOPIE.DAT")) << nth;
    EXPECT_EQ(m.drive.ReadFile("GROSS.DAT").size(), 35000u);
  }
}

// The row name keeps its padding in the call, yet the copy arrives as ABC.QMD.
TEST_F(FileCopyTest, FastcopyOfAPaddedNameIntoTheChosenDirectory) {
  m.drive.MakeDir("ARCHIV");
  m.drive.MakeDir("DATEN");
  m.drive.WriteFile("DATEN/ABC.QMD", std::string(742, 'r'));
  ASSERT_EQ(m.files.ChangeDirectory("DATEN"), 0);
  // The list in C:\DATEN: "..", then ARCHIV is reached through the parent.
  m.keys.Press({"Return", "Return", "F10"});
  auto outcome = m.Run([&] { FastCopy(m.platform, "ABC     .QMD", "C:\\DATEN\\ABC     .QMD"); });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.ReadFile("ARCHIV/ABC.QMD"), std::string(742, 'r'));
  EXPECT_EQ(m.files.CurrentDirectory(), "C:\\DATEN") << "changed back afterwards";
}

// The first argument carries a path as well as a name. Had the path been kept, the target would be
// DATEN\NEU.QMD below ARCHIV, a directory that does not exist.
TEST_F(FileCopyTest, FastcopyOfAFileMadeUnderATypedPathKeepsOnlyItsName) {
  m.drive.MakeDir("ARCHIV");
  m.drive.MakeDir("DATEN");
  m.drive.WriteFile("DATEN/NEU.QMD", "n");
  // The run starts in the root, where ARCHIV is the first row, so one Return enters it.
  m.keys.Press({"Return", "F10"});  // ARCHIV
  auto outcome = m.Run([&] { FastCopy(m.platform, "DATEN\\NEU         .QMD", "C:\\DATEN\\NEU         .QMD"); });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.ReadFile("ARCHIV/NEU.QMD"), "n");
}

// The first run goes into ARCHIV and stops there for lack of keys, with the banner in the top row.
// The second leaves by Esc, and ARCHIV must still be empty.
TEST_F(FileCopyTest, FastcopyBannerStaysAboveTheListAndEscCopiesNothing) {
  m.drive.MakeDir("ARCHIV");
  m.drive.WriteFile("ABC.QMD", "x");
  m.keys.Press("Return");
  auto outcome = m.Run([&] { FastCopy(m.platform, "ABC     .QMD", "C:\\ABC     .QMD"); });
  ASSERT_TRUE(outcome.waiting_for_key);
  EXPECT_EQ(m.Text(6, 1, 70), ">> Bitte das Zielverzeichnis auswählen und mit F10 Fastcopy starten <<");
  EXPECT_EQ(ForegroundAt(m.console, 6, 1), kWhite);
  EXPECT_EQ(BackgroundAt(m.console, 6, 1), kRed);
  EXPECT_EQ(m.Text(13, 5, 12), "..          ") << "only directories are listed";

  m.keys.Press("Esc");
  outcome = m.Run([&] { FastCopy(m.platform, "ABC     .QMD", "C:\\ABC     .QMD"); });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.List("ARCHIV"), std::vector<std::string>{});
}

// F10 without moving chooses the file's own directory, so source and target are one file. The
// copy's own refusal catches this, and Esc closes it.
TEST_F(FileCopyTest, FastcopyIntoItsOwnDirectoryIsRefused) {
  m.drive.WriteFile("ABC.QMD", "eigen");
  m.drive.MakeDir("ARCHIV");
  m.keys.Press({"F10", "Esc"});
  auto outcome = m.Run([&] { FastCopy(m.platform, "ABC     .QMD", "C:\\ABC     .QMD"); });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.ReadFile("ABC.QMD"), "eigen");
  EXPECT_EQ(m.Text(13, 9, 56), " Eine Datei kann nicht auf sich selbst kopiert werden ! ");
}

}  // namespace

}  // namespace brevanto
