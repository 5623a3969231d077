// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/login.h"

#include <gtest/gtest.h>

#include "password_fixture.h"
#include "shell/main_loop.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

// The main loop's first pass waits in menu 1: the login let the user in.
bool InMainMenu(const TestMachine& m, const RunOutcome& outcome) {
  // Waiting alone is not enough, as the password prompt and the alert wait for keys too; the first
  // entry of menu 1 tells them apart.
  return outcome.waiting_for_key && m.Text(5, 4, 20) == " Öffnen           F3";
}

// Shifting the attribute right by 4 leaves the background, so the text colour is ignored: 0x0F
// counts as black. One cell with a character or another background is enough to fail.
bool WholeScreenBlankOn(const TestMachine& m, int background) {
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      if (m.console.CharAt(column, row) != ' ' || m.console.AttributeAt(column, row) >> 4 != background) return false;
  return true;
}

TEST(Login, PromptInLightRedAndInputHidden) {
  TestMachine m;
  m.drive.WriteFile(kPasswordFileName, DigestPasswordFile("geheim"));
  m.keys.Type("ab");
  auto outcome = m.StartAtLogin();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(3, 21, 25), "Bitte Passwort eingeben: ");
  EXPECT_EQ(ForegroundAt(m.console, 3, 21), kLightRed);
  EXPECT_EQ(BackgroundAt(m.console, 3, 21), kBlue);
  // Not even the cells hold what was typed.
  EXPECT_EQ(m.Text(28, 21, 2), "  ");
  // The cursor has moved two columns from 28 although the cells stay blank, so it still shows how
  // much was typed.
  EXPECT_EQ(m.console.CursorColumn(), 30);
  for (int column : {28, 29}) {
    EXPECT_EQ(ForegroundAt(m.console, column, 21), kBlue);
    EXPECT_EQ(BackgroundAt(m.console, column, 21), kBlue);
  }
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});
}

TEST(Login, RightPasswordErasesThePromptAndReturns) {
  TestMachine m;
  m.drive.WriteFile(kPasswordFileName, DigestPasswordFile("geheim"));
  m.keys.Type("Geheim").Press("Return");
  // StartUp alone returns after the login. StartAtLogin would go on into the main loop, which
  // waits in menu 1.
  auto outcome = m.Run([&] { StartUp(m.platform, m.state, nullptr, "C:\\"); });
  ASSERT_FALSE(outcome.exited) << outcome;
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  ExpectPromptErased(m, "Bitte Passwort eingeben: ", 31);
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});
}

TEST(Login, WhatMatchesAndWhatDoesNot) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string_view> keys;
    bool in;
  };
  // Typed blanks are dropped, so "ge he im" opens "geheim" and blanks alone count as the empty
  // password. Case is ignored for plain letters only: "BäR" opens "bär", but "BÄR" does not. A
  // special key stands for its name and needs no Return: PgDn opens "pgdown", and Esc opens "esc",
  // yet Esc does not pass for an empty entry.
  const Case cases[] = {
      {"digest, upper case typed", DigestPasswordFile("geheim"), {"GEHEIM", "Return"}, true},
      {"digest, blanks inside", DigestPasswordFile("geheim"), {"ge he im", "Return"}, true},
      {"digest, blanks before", DigestPasswordFile("abc"), {"  a  bc ", "Return"}, true},
      {"digest, cursor moves and backspace", DigestPasswordFile("abc"), {"abx", "Backspace", "c", "Return"}, true},
      {"plain, lower case typed", PlainPasswordFile("GEHEIM"), {"geheim", "Return"}, true},
      {"plain, upper case typed", PlainPasswordFile("geheim"), {"GEHEIM", "Return"}, true},
      {"plain, mixed case stored", PlainPasswordFile("GeHeIm"), {"gEhEiM", "Return"}, true},
      {"empty plain, Return", PlainPasswordFile(""), {"Return"}, true},
      {"empty plain, blanks", PlainPasswordFile(""), {"   ", "Return"}, true},
      {"empty digest, Return", DigestPasswordFile(""), {"Return"}, true},
      {"umlaut, same", PlainPasswordFile("bär"), {"BäR", "Return"}, true},
      {"key name: Esc", PlainPasswordFile("ESC"), {"Esc"}, true},
      {"key name: F1", DigestPasswordFile("f1"), {"F1"}, true},
      {"key name: PgDn", PlainPasswordFile("pgdown"), {"PgDn"}, true},
      {"key name typed", PlainPasswordFile("esc"), {"E", "S", "C", "Return"}, true},
      {"digest, wrong", DigestPasswordFile("geheim"), {"geheimx", "Return"}, false},
      {"umlaut, other case", PlainPasswordFile("bär"), {"BÄR", "Return"}, false},
      {"umlaut, other case, digest", DigestPasswordFile("bär"), {"BÄR", "Return"}, false},
      {"empty typed, password set", PlainPasswordFile("a"), {"Return"}, false},
      {"Esc is no empty password", PlainPasswordFile(""), {"Esc"}, false},
  };
  for (const auto& c : cases) {
    TestMachine m;
    m.drive.WriteFile(kPasswordFileName, c.file);
    // An entry is either text to type or the name of one key.
    for (auto key : c.keys) m.keys.Press(key);
    auto outcome = m.StartAtLogin();
    if (c.in) {
      EXPECT_TRUE(InMainMenu(m, outcome)) << c.name << ": " << outcome;
    } else {
      // A refused password also ends in a wait, so the alert's text has to show which wait it is.
      EXPECT_TRUE(outcome.waiting_for_key) << c.name << ": " << outcome;
      EXPECT_EQ(m.Text(51, 4, 21), " Falsches Passwort ! ") << c.name;
    }
  }
}

TEST(Login, WrongPasswordGivesALowBeepAndTheAlert) {
  TestMachine m;
  m.drive.WriteFile(kPasswordFileName, DigestPasswordFile("geheim"));
  m.keys.Type("falsch").Press("Return");
  auto outcome = m.StartAtLogin();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(51, 4, 21), " Falsches Passwort ! ");
  // The prompt gives the first tone, the alert the second.
  EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{2000, 1000}));
}

TEST(Login, TwoWrongThenTheRightOne) {
  TestMachine m;
  m.drive.WriteFile(kPasswordFileName, DigestPasswordFile("geheim"));
  // The x and Return after "eins" fall to the alert, which ignores them until Esc. Counted as a
  // try, they would have been the second and "zwei" the third, and the program would have ended
  // before "geheim".
  m.keys.Press({"eins", "Return", "x", "Return", "Esc", "zwei", "Return", "Esc"});
  m.keys.Press({"geheim", "Return"});
  auto outcome = m.StartAtLogin();
  EXPECT_TRUE(InMainMenu(m, outcome)) << outcome;
  // Three prompts and two alerts: the ignored keys added no tone.
  EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{2000, 1000, 2000, 1000, 2000}));
}

TEST(Login, AfterTheAlertThePromptComesBackOnTheMainScreen) {
  TestMachine m;
  m.drive.WriteFile(kPasswordFileName, DigestPasswordFile("geheim"));
  // The script stops right after the alert is closed, so the second prompt is on the screen
  // untouched.
  m.keys.Press({"falsch", "Return", "Esc"});
  auto outcome = m.StartAtLogin();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  // The alert is gone with the restored main screen; the version box too.
  EXPECT_EQ(m.Text(51, 4, 21).find("Falsches"), std::string::npos);
  EXPECT_EQ(m.Screen().find("BREVANTO Version"), std::string::npos);
  EXPECT_EQ(m.Text(3, 21, 25), "Bitte Passwort eingeben: ");
  EXPECT_EQ(ForegroundAt(m.console, 3, 21), kLightRed);
  EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{2000, 1000, 2000}));
}

TEST(Login, ThirdWrongPasswordEndsWithCodeZeroOnABlueScreen) {
  TestMachine m;
  m.drive.WriteFile(kPasswordFileName, PlainPasswordFile("GEHEIM"));
  // The alert after the third wrong password still waits for its Esc before the program ends.
  m.keys.Press({"a", "Return", "Esc", "b", "Return", "Esc", "c", "Return", "Esc"});
  m.keys.Press("geheim");  // never read
  auto outcome = m.StartAtLogin();
  ASSERT_TRUE(outcome.exited) << outcome;
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_TRUE(WholeScreenBlankOn(m, kBlue)) << outcome;
  // The six letters of "geheim" are still queued: there was no fourth prompt to read them.
  EXPECT_EQ(m.keys.Remaining(), 6u);
  EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{2000, 1000, 2000, 1000, 2000, 1000}));
  // The file is only read.
  EXPECT_EQ(m.drive.ReadFile(kPasswordFileName), PlainPasswordFile("GEHEIM"));
}

TEST(Login, MissingFileScreenOnBlackWaitsForAKeyAndEnds) {
  TestMachine m;
  // The drive holds no password file, so the login has nothing to compare with and asks for no
  // password.
  auto outcome = m.StartAtLogin();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(20, 7, 42), " ╔══════════════════════════════════════╗ ");
  EXPECT_EQ(m.Text(20, 8, 42), " ║   Passwortdatei nicht vorhanden !    ║ ");
  EXPECT_EQ(m.Text(20, 9, 42), " ║  Bitte neu von Diskette installieren ║ ");
  EXPECT_EQ(m.Text(20, 10, 42), " ╚══════════════════════════════════════╝ ");
  EXPECT_EQ(ForegroundAt(m.console, 25, 8), kBlack);
  EXPECT_EQ(BackgroundAt(m.console, 25, 8), kMagenta);
  // Cleared in the colours the version box left: black on black.
  EXPECT_EQ(m.console.AttributeAt(1, 1), 0x00);
  EXPECT_EQ(m.console.AttributeAt(80, 25), 0x00);
  EXPECT_EQ(m.console.CursorColumn(), 20);
  EXPECT_EQ(m.console.CursorRow(), 8);
  EXPECT_TRUE(CursorHidden(m.console));
  // Three high beeps, 140 ms apart.
  ASSERT_EQ(m.sound.Frequencies(), (std::vector<int>{2000, 2000, 2000}));
  const auto& tones = m.sound.tones;
  // The beeps are entries 0, 2 and 4 of the tones. From start to start each takes 190 ms: 50 for
  // the beep and 140 until the next.
  EXPECT_EQ(tones[2].at_ms - tones[0].at_ms, 50 + 140);
  EXPECT_EQ(tones[4].at_ms - tones[2].at_ms, 50 + 140);

  // The same machine starts up again, now with a key ready to end the wait.
  m.keys.Press("x");
  outcome = m.Run([&] { StartUp(m.platform, m.state, nullptr, "C:\\"); });
  ASSERT_TRUE(outcome.exited) << outcome;
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_TRUE(WholeScreenBlankOn(m, kBlack));
  EXPECT_EQ(m.console.AttributeAt(1, 1), 0x0F);
  // The key only ended the wait; it was not read.
  EXPECT_EQ(m.keys.Remaining(), 1u);
}

TEST(Login, FilesThatHoldNoWholeRecordCountAsMissing) {
  // A record has 256 bytes; the largest size here is one short of it.
  for (std::size_t size : {0u, 1u, 9u, 255u}) {
    TestMachine m;
    // A whole file of this kind would hold the empty password and Return would open it, so exiting
    // shows that the cut file was not taken for one.
    m.drive.WriteFile(kPasswordFileName, PlainPasswordFile("").substr(0, size));
    m.keys.Press("Return");
    auto outcome = m.StartAtLogin();
    ASSERT_TRUE(outcome.exited) << size << ": " << outcome;
    EXPECT_EQ(outcome.exit_code, 0);
    // Return was what ended the missing-file screen's wait, never a password.
    EXPECT_EQ(m.keys.Remaining(), 1u) << size;
  }
}

TEST(Login, UnknownMarkerTakesNoPassword) {
  for (int marker : {9, kDigestMarker + 1, 255}) {
    TestMachine m;
    std::string file = DigestPasswordFile("");
    // Only the marker is changed. The record behind it is that of the empty password, which Return
    // would open under the right marker.
    file[0] = static_cast<char>(marker);
    m.drive.WriteFile(kPasswordFileName, file);
    // Three tries, each followed by the Esc that closes its alert: a bare Return, blanks with
    // Return, and Esc itself, which counts as a wrong entry.
    m.keys.Press({"Return", "Esc", "   ", "Return", "Esc", "Esc", "Esc"});
    auto outcome = m.StartAtLogin();
    EXPECT_TRUE(outcome.exited) << marker << ": " << outcome;
  }
}

TEST(Login, ALongerFileUsesRecordZeroOnly) {
  TestMachine m;
  // The file holds two whole records. "zwei" from the second is refused, and "eins" from the first
  // lets the user in.
  m.drive.WriteFile(kPasswordFileName, PlainPasswordFile("eins") + PlainPasswordFile("zwei"));
  m.keys.Press({"zwei", "Return", "Esc", "eins", "Return"});
  auto outcome = m.StartAtLogin();
  EXPECT_TRUE(InMainMenu(m, outcome)) << outcome;
  EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{2000, 1000, 2000}));
}

TEST(Login, PasswordFileInTheStartDirectoryWhateverTheCaseOfItsName) {
  TestMachine m;
  m.drive.MakeDir("DATEN");
  m.drive.WriteFile("DATEN/brevanto.cfg", PlainPasswordFile("geheim"));
  m.keys.Press({"geheim", "Return"});
  // The second argument is the start directory; the root holds no password file, so only the one
  // in DATEN can let the user in.
  auto outcome = m.StartAtLogin({}, "C:\\DATEN");
  EXPECT_TRUE(InMainMenu(m, outcome)) << outcome;
}

}  // namespace

}  // namespace brevanto
