// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/change_password.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "password/login.h"
#include "password_fixture.h"
#include "shell/main_loop.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

// A machine logged in on a password file of its own.
struct ChangeTest : ::testing::Test {
  // PressFirst puts the login's keys ahead of those a test has already queued, so a test may
  // script the menu before or after this call. The password must match the one in the file, or the
  // run stays at the login.
  void StartWith(const std::string& file, std::string_view password) {
    m.drive.WriteFile(kPasswordFileName, file);
    m.keys.PressFirst({password, "Return"});
    outcome = m.StartAtLogin();
  }
  // Keys queued before this call are used up behind the login, in the main loop, and outcome tells
  // how that run ended.
  void StartWithTestPassword() { outcome = m.Start(); }
  mode_t FileMode() const {
    // The struct starts zeroed, so if stat fails the mode reads 0 and cannot pass for 0600.
    struct stat st {};
    stat(m.drive.HostPath(kPasswordFileName).c_str(), &st);
    // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
    return st.st_mode & 0777;
  }
  TestMachine m;
  RunOutcome outcome;
};

TEST_F(ChangeTest, PromptsBoxAndHiddenInput) {
  // Without a Return the run stops inside the first entry, with its prompt still on the screen.
  m.keys.Press({"Alt+P", "Return"}).Type("neu");
  StartWithTestPassword();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(31, 9, 21), "   Passwort ändern   ");
  EXPECT_EQ(m.Text(3, 21, 25), "Neues Passwort eingeben: ");
  EXPECT_EQ(ForegroundAt(m.console, 3, 21), kLightRed);
  EXPECT_EQ(BackgroundAt(m.console, 3, 21), kBlue);
  // Text and background have the same blue, which hides the entry.
  EXPECT_EQ(ForegroundAt(m.console, 28, 21), kBlue);
  EXPECT_EQ(BackgroundAt(m.console, 28, 21), kBlue);
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});
}

TEST_F(ChangeTest, SecondPromptAfterTheFirstEntryIsBlanked) {
  // The second entry is left unfinished so that its prompt can be read.
  m.keys.Press({"Alt+P", "Return"}).Press({"neu", "Return", "ne"});
  StartWithTestPassword();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(3, 21, 25), "Kontrolleingabe Passwort:");
  EXPECT_EQ(ForegroundAt(m.console, 3, 21), kLightRed);
  // The first entry was blanked (11 columns in yellow on blue) before the second.
  EXPECT_EQ(m.Text(28, 21, 11), std::string(11, ' '));
  // Blanking covered columns 28 to 38. The second entry "ne" has turned 28 and 29 blue on blue
  // again, while 30 to 38 still have the yellow.
  EXPECT_EQ(ForegroundAt(m.console, 30, 21), kYellow);
  EXPECT_EQ(ForegroundAt(m.console, 38, 21), kYellow);
  EXPECT_EQ(ForegroundAt(m.console, 28, 21), kBlue);
  // Only the first prompt beeps.
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});
}

TEST_F(ChangeTest, BothPromptsErasedAfterTheSecondEntry) {
  // The write fails on purpose, so the screen stays as the command left it.
  m.keys.Press({"Alt+P", "Return"}).Press({"neu", "Return", "neu", "Return"});
  m.files.FailWrite(1);
  StartWithTestPassword();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  ExpectPromptErased(m, "Kontrolleingabe Passwort:", 11);
}

TEST_F(ChangeTest, TwoEqualEntriesWriteTheDigestForm) {
  // The blank in "n eu" is dropped before the entries are compared, so both count as "neu".
  m.keys.Press({"Alt+P", "Return"}).Press({"n eu", "Return", "neu", "Return"});
  StartWithTestPassword();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  // Back in the main loop, menu 4 open again.
  EXPECT_EQ(m.state.menu_number, 4);
  std::string file = m.drive.ReadFile(kPasswordFileName);
  ASSERT_EQ(file.size(), 256u);
  EXPECT_EQ(static_cast<std::uint8_t>(file[0]), kDigestMarker);
  // The search starts behind the marker byte. The digest string runs up to the first zero byte,
  // and the rest of the 256-byte record must be zeros.
  std::size_t end = file.find('\0', 1);
  EXPECT_EQ(file.find_first_not_of('\0', end), std::string::npos);
  // The digest string's parameters stand in the clear, its salt and hash are
  // random base64 (which may spell any three letters by chance): the password
  // must be nowhere in the parameters.
  const std::string digest = file.substr(1, end - 1);
  // With position 0, rfind can match only at the start of the string.
  ASSERT_EQ(digest.rfind("$argon2id$", 0), 0u) << digest;
  // The parameters end at the $ that follows "p=": from "...,p=1$salt$hash" everything up to and
  // including "p=1$" is taken.
  const std::string parameters = digest.substr(0, digest.find('$', digest.find("p=")) + 1);
  EXPECT_EQ(parameters.find("neu"), std::string::npos) << parameters;
  EXPECT_EQ(parameters.find("NEU"), std::string::npos) << parameters;
  // Either case must match, since the login ignores the case of plain letters.
  EXPECT_TRUE(FileTakes(m, "NEU"));
  EXPECT_TRUE(FileTakes(m, "neu"));
  EXPECT_FALSE(FileTakes(m, std::string(TestMachine::kPassword)));
  EXPECT_EQ(FileMode(), 0600u);
  // No work file is left beside it.
  EXPECT_EQ(m.drive.List(), std::vector<std::string>{"BREVANTO.CFG"});
}

TEST_F(ChangeTest, AFileReadableByOthersBecomesOwnerOnly) {
  StartWith(PlainPasswordFile("alt"), "alt");
  // The mode is widened after the login, so only the password change can be what narrows it to
  // 0600 again.
  chmod(m.drive.HostPath(kPasswordFileName).c_str(), 0644);
  // A work file left over from an interrupted change, readable by others.
  m.drive.WriteFile("BREVANTO.$$$", "old");
  chmod(m.drive.HostPath("BREVANTO.$$$").c_str(), 0644);
  m.keys.Press({"Alt+P", "Return"}).Press({"neu", "Return", "neu", "Return"});
  outcome = m.Run([&] { RunMainLoop(m.platform, m.state); });
  EXPECT_TRUE(FileTakes(m, "neu"));
  // Neither the old file's 0644 nor that of the leftover work file may pass to the new password
  // file.
  EXPECT_EQ(FileMode(), 0600u);
  EXPECT_EQ(m.drive.List(), std::vector<std::string>{"BREVANTO.CFG"});
}

TEST_F(ChangeTest, APasswordFileNamedInLowerCaseIsReplacedInPlace) {
  // StartWith would write the file under its upper-case name, so the login is scripted by hand
  // here.
  m.drive.WriteFile("brevanto.cfg", PlainPasswordFile("alt"));
  m.keys.PressFirst({"alt", "Return"});
  outcome = m.StartAtLogin();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  m.keys.Press({"Alt+P", "Return"}).Press({"neu", "Return", "neu", "Return"});
  outcome = m.Run([&] { RunMainLoop(m.platform, m.state); });
  // A change written under the upper-case name would show up as a second file on a host that tells
  // case apart.
  EXPECT_EQ(m.drive.List(), std::vector<std::string>{"brevanto.cfg"});
  EXPECT_TRUE(FileTakes(m, "neu", "brevanto.cfg"));
  struct stat st {};
  ASSERT_EQ(stat(m.drive.HostPath("brevanto.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ChangeTest, NewPasswordLetsTheNextLoginIn) {
  m.keys.Press({"Alt+P", "Return"}).Press({"Zwei", "Return", "Zwei", "Return"});
  StartWithTestPassword();
  // Login runs alone on the machine that has just changed its password. The run neither waiting
  // nor exiting means that it returned, which it does once the password is accepted.
  m.keys.Press({"zWEI", "Return"});
  outcome = m.Run([&] { Login(m.platform, m.state); });
  EXPECT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_FALSE(outcome.exited) << outcome;
}

TEST_F(ChangeTest, PlainFormIsReplacedByTheDigestFormAtTheFirstChange) {
  StartWith(PlainPasswordFile("ALT"), "alt");
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  // Menu 1 on the screen shows that the plain form was accepted before the change replaces it.
  EXPECT_EQ(m.Text(5, 4, 20), " Öffnen           F3");
  m.keys.Press({"Alt+P", "Return"}).Press({"Neu", "Return", "Neu", "Return"});
  outcome = m.Run([&] { RunMainLoop(m.platform, m.state); });
  std::string file = m.drive.ReadFile(kPasswordFileName);
  EXPECT_EQ(static_cast<std::uint8_t>(file[0]), kDigestMarker);
  EXPECT_TRUE(FileTakes(m, "neu"));
  EXPECT_TRUE(FileTakes(m, "NEU"));
  EXPECT_FALSE(FileTakes(m, "alt"));
}

TEST_F(ChangeTest, EscAtEitherPromptLeavesTheFileAsItWas) {
  // Esc comes before any input, within the first entry, at the empty second prompt and within the
  // second entry. In the last script "a" and "b" differ: its first Esc closes the refusal, and the
  // second leaves the prompt that came back.
  const std::vector<std::vector<std::string_view>> scripts = {
      {"Esc"},
      {"neu", "Esc"},
      {"neu", "Return", "Esc"},
      {"neu", "Return", "ne", "Esc"},
      {"a", "Return", "b", "Return", "Esc", "neu", "Esc"},
  };
  for (const auto& script : scripts) {
    // Each script needs a machine and a file of its own. The keys are queued in the order they are
    // used, login first.
    TestMachine machine;
    const std::string old = PlainPasswordFile("alt");
    machine.drive.WriteFile(kPasswordFileName, old);
    machine.keys.Press({"alt", "Return"}).Press({"Alt+P", "Return"});
    for (auto key : script) machine.keys.Press(key);
    auto result = machine.StartAtLogin();
    ASSERT_TRUE(result.waiting_for_key) << script.size() << ": " << result;
    EXPECT_EQ(machine.drive.ReadFile(kPasswordFileName), old) << script.size();
    EXPECT_EQ(machine.drive.List(), std::vector<std::string>{"BREVANTO.CFG"}) << script.size();
    // The command returned to the main loop, which restored its screen.
    EXPECT_EQ(machine.Text(31, 9, 21).find("Passwort"), std::string::npos) << script.size();
  }
}

TEST_F(ChangeTest, EntriesThatDifferAreRefused) {
  // The two entries are compared with their case, so "neu" and "NEU" are refused although either
  // would open the same password at the login.
  m.keys.Press({"Alt+P", "Return"}).Press({"neu", "Return", "NEU", "Return"});
  StartWithTestPassword();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(51, 4, 21), " Passworte ungleich !");
  // The high tone belongs to the first prompt, the low one to the refusal.
  EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{2000, 1000}));
  EXPECT_TRUE(FileTakes(m, std::string(TestMachine::kPassword)));
}

TEST_F(ChangeTest, AfterTheRefusalTheFirstPromptComesBackWithoutTheBox) {
  // The alert ignores x and Return and closes on Esc only. Had Return closed it, the Esc would
  // have left the command and the prompt would not be on the screen.
  m.keys.Press({"Alt+P", "Return"}).Press({"neu", "Return", "NEU", "Return", "x", "Return", "Esc"});
  StartWithTestPassword();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(3, 21, 25), "Neues Passwort eingeben: ");
  EXPECT_EQ(ForegroundAt(m.console, 3, 21), kLightRed);
  EXPECT_EQ(m.Text(51, 4, 21).find("ungleich"), std::string::npos);
  EXPECT_EQ(m.Text(31, 9, 21).find("Passwort"), std::string::npos);
  EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{2000, 1000, 2000}));
  EXPECT_TRUE(FileTakes(m, std::string(TestMachine::kPassword)));
}

TEST_F(ChangeTest, AfterTheRefusalTwoEqualEntriesAreWritten) {
  m.keys.Press({"Alt+P", "Return"}).Press({"neu", "Return", "NEU", "Return", "Esc"});
  // The case of the entries does not matter as long as both have the same: the file written from
  // "NEU" takes "neu".
  m.keys.Press({"NEU", "Return", "NEU", "Return"});
  StartWithTestPassword();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_TRUE(FileTakes(m, "neu"));
}

TEST_F(ChangeTest, AFailedWriteKeepsTheOldFileAndIsReported) {
  StartWith(PlainPasswordFile("alt"), "alt");
  const std::string old = m.drive.ReadFile(kPasswordFileName);
  // The write fails with the error of a full disk, after both entries have been accepted.
  m.files.FailWrite(1, ENOSPC);
  m.keys.Press({"Alt+P", "Return"}).Press({"neu", "Return", "neu", "Return"});
  outcome = m.Run([&] { RunMainLoop(m.platform, m.state); });
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_NE(m.Screen().find("Dos-Fehler"), std::string::npos) << outcome;
  EXPECT_EQ(m.drive.ReadFile(kPasswordFileName), old);
  // The work file must be gone as well, not just the old password file kept.
  EXPECT_EQ(m.drive.List(), std::vector<std::string>{"BREVANTO.CFG"});
}

TEST_F(ChangeTest, AFileGoneSinceTheLoginGivesTheMissingFileScreenOnGreen) {
  StartWithTestPassword();
  std::remove(m.drive.HostPath(kPasswordFileName).c_str());
  m.keys.Press({"Alt+P", "Return"});
  outcome = m.Run([&] { RunMainLoop(m.platform, m.state); });
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(20, 8, 42), " ║   Passwortdatei nicht vorhanden !    ║ ");
  // Cleared in the colours the menu bar left: green on green.
  EXPECT_EQ(m.console.AttributeAt(1, 1), 0x22);
  // The file is looked for before the command draws its box or asks for anything.
  EXPECT_EQ(m.Text(31, 9, 21).find("Passwort ändern"), std::string::npos);
}

TEST_F(ChangeTest, AFileGoneSinceTheLoginEndsTheProgramAfterAKey) {
  StartWithTestPassword();
  std::remove(m.drive.HostPath(kPasswordFileName).c_str());
  m.keys.Press({"Alt+P", "Return", "x"});
  outcome = m.Run([&] { RunMainLoop(m.platform, m.state); });
  ASSERT_TRUE(outcome.exited) << outcome;
  EXPECT_EQ(outcome.exit_code, 0);
  // The x ended the wait but is still in the queue, so the screen only saw that a key was there.
  EXPECT_EQ(m.keys.Remaining(), 1u);
  EXPECT_FALSE(m.drive.Exists(kPasswordFileName));
}

}  // namespace

}  // namespace brevanto
