// SPDX-License-Identifier: GPL-3.0-or-later
// The end on a signal (the terminal hung up, a termination, a quit): the
// program ends as the user ending it would, keeping what was typed, drawing
// and asking nothing, with exit code 128 + the signal.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "addresses/address_editor.h"
#include "addresses/address_test_files.h"
#include "notepad/notepad_page.h"
#include "shell/main_loop.h"

namespace brevanto {

namespace {

// The editor on a prepared file; the signal comes once the keys are typed.
struct EndInEditor : AddressMachine {
  RunOutcome EditThenSignal(const std::vector<std::string_view>& keys, int signal_number = SIGHUP) {
    for (auto k : keys) m.keys.Press(k);
    m.signals.RaiseWhenKeysRunOut(m.keys, signal_number);
    return RunOnMainScreen([&] { EditAddressFile(m.platform, m.state); });
  }
};

std::string Joined(const std::vector<std::string_view>& keys) {
  std::string s;
  for (auto k : keys) s += std::string(k) + " ";
  return s;
}

TEST(EndSignal, EachEndSignalWritesTheAddressOnScreenBackAndEndsWith128PlusTheSignal) {
  for (int signal_number : {SIGHUP, SIGTERM, SIGQUIT, SIGINT}) {
    EndInEditor e;
    e.Prepare({"Albers", "Berg"});
    // PgDn to Berg, Down to the name, "Z" over its first letter: still in the field.
    auto out = e.EditThenSignal({"PgDn", "Down", "Z"}, signal_number);
    EXPECT_TRUE(out.exited) << out;
    EXPECT_EQ(out.end_signal, signal_number) << out;
    EXPECT_EQ(out.exit_code, 128 + signal_number);
    EXPECT_EQ(e.Names(), (std::vector<std::string>{"Albers", "Zerg"})) << signal_number;
    EXPECT_TRUE(out.end_note.empty()) << out.end_note;
  }
}

// Where the editor is when the signal comes, and the file afterwards: the
// address on screen with what was typed into it, in its own place, and nothing
// else changed, wherever the file stood at that moment.
TEST(EndSignal, TheAddressOnScreenIsWrittenToItsOwnPlaceWhereverTheEditorWaits) {
  struct Case {
    std::vector<std::string_view> keys;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      // In the field, overwriting and inserting.
      {{"Down", "Neu"}, {"Neuers", "Berg", "Christ"}},
      {{"Down", "Ins", "Neu"}, {"NeuAlbers", "Berg", "Christ"}},
      {{"PgDn", "PgDn", "Down", "Del"}, {"Albers", "Berg", "hrist"}},
      // In the help window, the quit question, the delete question.
      {{"Down", "Neu", "F1"}, {"Neuers", "Berg", "Christ"}},
      {{"Down", "Neu", "Alt+X"}, {"Neuers", "Berg", "Christ"}},
      {{"PgDn", "Down", "Neu", "Alt+L"}, {"Albers", "Neug", "Christ"}},
      // The search's pick list, its input line, and its "not found" box, which
      // waits with the file read to its end.
      {{"Down", "Neu", "Alt+S"}, {"Neuers", "Berg", "Christ"}},
      {{"Down", "Neu", "Alt+S", "Down", "Return", "Zan"}, {"Neuers", "Berg", "Christ"}},
      {{"Down", "Neu", "Alt+S", "Down", "Return", "Zzzzzz", "Return"}, {"Neuers", "Berg", "Christ"}},
      // After a delete: the next address is on screen in the deleted one's place.
      {{"PgDn", "Alt+L", "j", "Down", "X"}, {"Albers", "Xhrist"}},
      // Appending from the editor: the new address is dropped, the one the
      // editor showed is written back with its change.
      {{"Down", "Neu", "Alt+E", "Herr", "Return", "Zander"}, {"Neuers", "Berg", "Christ"}},
      {{"Alt+E", "Herr", "Return", "Zander", "Alt+X"}, {"Albers", "Berg", "Christ"}},
  };
  for (const Case& c : cases) {
    EndInEditor e;
    e.Prepare({"Albers", "Berg", "Christ"});
    auto out = e.EditThenSignal(c.keys);
    EXPECT_EQ(out.end_signal, SIGHUP) << Joined(c.keys) << out;
    EXPECT_EQ(e.Names(), c.names) << Joined(c.keys);
    EXPECT_EQ(e.Bytes().size() % kAddressRecordSize, 0u) << Joined(c.keys);
  }
}

// An address typed into an empty file and not yet confirmed is dropped: the
// file stays empty.
TEST(EndSignal, AnAddressNotYetConfirmedIsDropped) {
  EndInEditor e;
  e.Prepare(std::string());
  auto out = e.EditThenSignal({"Herr", "Return", "Zander", "Return", "Hans"});
  EXPECT_EQ(out.end_signal, SIGHUP) << out;
  EXPECT_EQ(e.Bytes(), "");
}

// The whole address is written as Esc would write it: every field the same
// bytes as after leaving with Esc.
TEST(EndSignal, TheRecordWrittenIsTheOneEscWouldWrite) {
  const std::vector<std::string_view> typed = {"PgDn", "Herr", "Down", "Home", "Ins", "von ", "Down", "Down", "Weg 1"};
  EndInEditor by_esc;
  by_esc.Prepare({"Albers", "Berg"});
  for (auto k : typed) by_esc.m.keys.Press(k);
  by_esc.m.keys.Press("Esc");
  ASSERT_FALSE(by_esc.RunOnMainScreen([&] { EditAddressFile(by_esc.m.platform, by_esc.m.state); }).waiting_for_key);

  EndInEditor by_signal;
  by_signal.Prepare({"Albers", "Berg"});
  auto out = by_signal.EditThenSignal(typed, SIGTERM);
  EXPECT_EQ(out.exit_code, 128 + SIGTERM) << out;
  EXPECT_EQ(by_signal.Bytes(), by_esc.Bytes());
  EXPECT_EQ(NamesIn(by_signal.Bytes())[1], "von Berg");
}

// Nothing is drawn, sounded or waited for once the signal has come: the
// terminal may be gone. A second signal during the save changes nothing.
TEST(EndSignal, TheSaveDrawsNothingAndASecondSignalDoesNotCutItShort) {
  EndInEditor e;
  e.Prepare({"Albers", "Berg"});
  // The program as the last key is read; the signal comes right after it.
  int updates = -1;
  std::size_t tones = 0;
  long long clock = 0;
  e.m.keys.CheckBeforeEachRead([&] {
    updates = e.m.display.updates();
    tones = e.m.sound.tones.size();
    clock = e.m.clock.ElapsedMilliseconds();
  });
  e.m.files.before_write = [&](int) {
    if (e.m.console.EndingOn() != 0) e.m.signals.Raise(SIGTERM);  // during the write of the address
  };
  auto out = e.EditThenSignal({"PgDn", "Down", "Neu"}, SIGHUP);
  EXPECT_EQ(out.end_signal, SIGHUP) << out;
  EXPECT_EQ(e.Names(), (std::vector<std::string>{"Albers", "Neug"}));
  EXPECT_EQ(e.m.display.updates(), updates);
  EXPECT_EQ(e.m.sound.tones.size(), tones);
  EXPECT_EQ(e.m.clock.ElapsedMilliseconds(), clock);
}

// Too little space for the address: it is not written, the end does not wait
// in the " Speicher zu klein ! " box, and it says what was lost.
TEST(EndSignal, AnAddressThatFindsNoSpaceIsReportedNotWaitedFor) {
  EndInEditor e;
  e.Prepare({"Albers", "Berg"});
  const std::string before = e.Bytes();
  e.m.files.SetFreeSpace(400);
  auto out = e.EditThenSignal({"Down", "Neu"});
  EXPECT_EQ(out.end_signal, SIGHUP) << out;
  EXPECT_EQ(e.Bytes(), before);
  EXPECT_NE(out.end_note.find("nicht gespeichert"), std::string::npos) << out.end_note;
}

// A sort or a delete that has begun runs to its end; the program ends at the
// next wait for a key, with the new file complete and no work file left.
TEST(EndSignal, ASortUnderWayCompletesFirst) {
  TestMachine m;
  m.drive.WriteFile("KUNDEN.QMD", FileOf({"Christ", "Albers", "Berg"}));
  m.state.file_name = "KUNDEN.QMD";
  m.files.before_write = [&](int number) {
    if (number == 1) m.signals.Raise(SIGTERM);  // the copy, whose records go to the host in one piece
  };
  m.keys.Press({"F6", "Down", "Return"});  // sort by name
  auto out = m.Run([&] {
    for (;;) MainLoopPass(m.platform, m.state);
  });
  EXPECT_EQ(out.end_signal, SIGTERM) << out;
  EXPECT_EQ(NamesIn(m.drive.ReadFile("KUNDEN.QMD")), (std::vector<std::string>{"Albers", "Berg", "Christ"}));
  for (const auto& name : m.drive.List()) EXPECT_EQ(name, "KUNDEN.QMD");
}

TEST(EndSignal, ADeleteUnderWayCompletesFirst) {
  EndInEditor e;
  e.Prepare({"Albers", "Berg", "Christ"});
  e.m.files.before_write = [&](int number) {
    if (number == 2) e.m.signals.Raise(SIGHUP);  // the copy, in one piece (PgDn wrote the first)
  };
  e.m.keys.Press({"PgDn", "Alt+L", "j"});
  auto out = e.RunOnMainScreen([&] { EditAddressFile(e.m.platform, e.m.state); });
  EXPECT_EQ(out.end_signal, SIGHUP) << out;
  EXPECT_EQ(e.Names(), (std::vector<std::string>{"Albers", "Christ"}));
  for (const auto& name : e.m.drive.List()) EXPECT_EQ(name, "A.QMD");
}

// The notepad opened from the editor: both the page and the address are kept.
TEST(EndSignal, TheNotepadFromTheEditorAndTheAddressBeneathAreBothKept) {
  EndInEditor e;
  e.Prepare({"Albers", "Berg"});
  auto out = e.EditThenSignal({"Down", "Neu", "Alt+N", "Notiz"});
  EXPECT_EQ(out.end_signal, SIGHUP) << out;
  EXPECT_EQ(e.Names(), (std::vector<std::string>{"Neuers", "Berg"}));
  EXPECT_EQ(DecodeNotepadPage(e.m.drive.ReadFile("NOTIZ.BLK")).lines[0], "Notiz" + std::string(45, ' '));
}

// The notepad from the main menu: the page is saved as Esc saves it, with the
// line being typed; also from its help window and its quit question.
TEST(EndSignal, TheNotepadPageIsSavedWithTheLineBeingTyped) {
  struct Case {
    std::vector<std::string_view> keys;
    std::string line1, line2;
  };
  const Case cases[] = {
      {{"Alt+N", "Einkaufen", "Return", "Brot"}, "Einkaufen", "Brot"},
      {{"Alt+N", "Einkaufen", "Return", "Brot", "F1"}, "Einkaufen", "Brot"},
      {{"Alt+N", "Einkaufen", "Return", "Brot", "Alt+X"}, "Einkaufen", "Brot"},
  };
  for (const Case& c : cases) {
    TestMachine m;
    for (auto k : c.keys) m.keys.Press(k);
    m.signals.RaiseWhenKeysRunOut(m.keys, SIGHUP);
    auto out = m.Start();
    EXPECT_EQ(out.exit_code, 128 + SIGHUP) << Joined(c.keys) << out;
    const NotepadPage page = DecodeNotepadPage(m.drive.ReadFile("NOTIZ.BLK"));
    EXPECT_EQ(page.lines[0], c.line1 + std::string(50 - c.line1.size(), ' ')) << Joined(c.keys);
    EXPECT_EQ(page.lines[1], c.line2 + std::string(50 - c.line2.size(), ' ')) << Joined(c.keys);
  }
}

// Everywhere else a signal ends the program at once, as Esc would leave the
// dialog, and nothing is written: the login, the menus, the file manager, the
// pick lists, the help window.
TEST(EndSignal, OtherWaitsEndWithoutWritingAnything) {
  const std::vector<std::vector<std::string_view>> scripts = {
      {},                   // the main menu
      {"F1"},               // the help window
      {"F3"},               // the file manager
      {"F6"},               // the sort's pick list
      {"Shift+F3", "NEU"},  // the new file's name
  };
  for (const auto& keys : scripts) {
    TestMachine m;
    m.drive.WriteFile("KUNDEN.QMD", FileOf({"Christ", "Albers"}));
    m.state.file_name = "KUNDEN.QMD";
    for (auto k : keys) m.keys.Press(k);
    m.signals.RaiseWhenKeysRunOut(m.keys, SIGTERM);
    auto out = m.Start();
    EXPECT_EQ(out.exit_code, 128 + SIGTERM) << Joined(keys) << out;
    EXPECT_EQ(NamesIn(m.drive.ReadFile("KUNDEN.QMD")), (std::vector<std::string>{"Christ", "Albers"}));
    std::vector<std::string> files = m.drive.List();
    EXPECT_EQ(files.size(), 2u) << Joined(keys);  // the address file and the password file
  }
  TestMachine at_login;
  at_login.signals.Raise(SIGHUP);
  at_login.keys.Press("x");
  EXPECT_EQ(at_login.Start().exit_code, 128 + SIGHUP);
}

}  // namespace

}  // namespace brevanto
