// SPDX-License-Identifier: GPL-3.0-or-later
// Two programs on one address file. The program under test is the
// TestMachine; the other program is a second HostFileSystem on the same
// directory, which holds files open as the other program's commands would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/dos_error_text.h"
#include "host/host_file_system.h"
#include "password/password_file.h"
#include "platform/dos_error.h"
#include "platform/record_file.h"
#include "platform/safe_rewrite.h"
#include "shell/main_loop.h"
#include "support/address_files.h"
#include "support/test_machine.h"

namespace brevanto {

using namespace address_files;

namespace {

const std::string kSharingText = Utf8FromCp437(DosErrorText(dos::kSharingViolation));

struct SharedFile : ::testing::Test {
  TestMachine m;
  std::unique_ptr<HostFileSystem> other;
  const std::string original = FileBytes({Named("Zander"), Named("Albers")});

  void SetUp() override {
    m.drive.WriteFile("PRIVAT.QMD", original);
    HostDriveConfig config;
    config.roots[2] = m.drive.root();
    config.start_directory = m.drive.root();
    other = std::make_unique<HostFileSystem>(config);
  }

  // The other program opens a file and keeps it open.
  std::unique_ptr<DosFile> OtherHolds(std::string_view path, OpenMode mode = OpenMode::kReadWrite) {
    std::unique_ptr<DosFile> file;
    EXPECT_EQ(other->Open(path, mode, file), dos::kOk) << path;
    return file;
  }
  int OtherOpens(std::string_view path) {
    std::unique_ptr<DosFile> file;
    return other->Open(path, OpenMode::kReadWrite, file);
  }

  // The program has a file loaded, as after F3 and Esc.
  void Loaded(const std::string& name) {
    m.state.file_name = name;
    m.state.full_path = "C:\\" + name;
    m.state.address_file.Bind(m.state.full_path);
  }
  RunOutcome MainLoop() {
    return m.Run([&] {
      for (;;) MainLoopPass(m.platform, m.state);
    });
  }
  bool SharingBoxShown() const { return m.Text(11, 8, 14) == "╔═ Dos-Fehler " && m.Text(13, 9, 56) == kSharingText; }
};

// Every command that opens the address file, when another program has it
// open: the DOS error box with code 32 after the low beep, the command skipped,
// nothing of the file changed, nothing printed or exported, no work file left.
TEST_F(SharedFile, EveryCommandOnAFileTheOtherProgramHoldsShowsTheSharingViolation) {
  const std::vector<std::string> commands[] = {
      {"F10"},
      {"F9"},
      {"F6"},
      {"Shift+F4"},
      {"F7"},
      {"F8"},
      {"Alt+R", "Down", "Return"},
      {"Alt+R", "Down", "Down", "Return"},
      {"F3", "Return"},
  };
  // The file the other program holds, under the name this one has loaded.
  ASSERT_EQ(symlink("PRIVAT.QMD", m.drive.HostPath("LINK.QMD").c_str()), 0);
  for (const char* loaded : {"PRIVAT.QMD", "privat.qmd", "LINK.QMD"}) {
    for (const auto& keys : commands) {
      const std::string what = std::string(loaded) + " " + keys.front() + (keys.size() > 1 ? " " + keys[1] : "");
      std::unique_ptr<DosFile> held = OtherHolds("PRIVAT.QMD");
      Loaded(loaded);
      m.sound.tones.clear();
      for (const auto& key : keys) m.keys.Press(key);
      RunOutcome outcome = MainLoop();
      ASSERT_TRUE(outcome.waiting_for_key) << what << outcome;
      EXPECT_TRUE(SharingBoxShown()) << what << outcome;
      ASSERT_FALSE(m.sound.Frequencies().empty()) << what;
      EXPECT_EQ(m.sound.Frequencies().back(), 1000) << what;
      EXPECT_EQ(m.drive.ReadFile("PRIVAT.QMD"), original) << what;
      EXPECT_EQ(m.drive.List(), (std::vector<std::string>{"LINK.QMD", "PRIVAT.QMD"})) << what;
      EXPECT_TRUE(m.printer.bytes().empty()) << what;
      // Esc, and the program goes on: the next pass shows its menu.
      m.keys.Press("Esc");
      outcome = MainLoop();
      ASSERT_TRUE(outcome.waiting_for_key) << what << outcome;
      EXPECT_NE(m.Text(11, 8, 14), "╔═ Dos-Fehler ") << what;
    }
  }
}

// While the program's editor has the file, the other program is kept out of
// it; the program's own opens inside the editor (a delete, the whole-file
// print) do not collide with its lock, and the file is free again once the
// editor is left.
TEST_F(SharedFile, TheEditorHoldsTheFileAgainstTheOtherProgram) {
  m.drive.WriteFile("PRIVAT.QMD", FileBytes({Named("Zander"), Named("Albers"), Named("Berg")}));
  // At every key the editor waits for, the other program tries the file.
  std::vector<int> while_open;
  m.keys.CheckBeforeEachRead([&] {
    if (m.state.address_file.IsOpen()) while_open.push_back(OtherOpens("PRIVAT.QMD"));
  });
  m.keys.Press({"F3", "Return"});              // into the editor on Zander
  m.keys.Press({"Alt+L", "j"});                // delete Zander: a rewrite
  m.keys.Press({"Alt+D", "Space", "Return"});  // the whole file on labels
  m.keys.After(60000).Press({"Esc"});          // long after the print job
  RunOutcome outcome = m.Start();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(FieldOfEach(m.drive.ReadFile("PRIVAT.QMD"), kName), (std::vector<std::string>{"Albers", "Berg"}));
  EXPECT_NE(m.printer.bytes().find("Berg"), std::string::npos) << "the whole-file print read the file";
  EXPECT_GE(while_open.size(), 4u);
  EXPECT_EQ(while_open, std::vector<int>(while_open.size(), dos::kSharingViolation));
  EXPECT_EQ(OtherOpens("PRIVAT.QMD"), dos::kOk) << "left the editor: the file is free";
}

// Between commands the program holds nothing: whatever the command was,
// once it is over the other program gets the file.
TEST_F(SharedFile, AfterEveryCommandTheFileIsFreeAgain) {
  const std::vector<std::string> commands[] = {
      {"F10", "Esc"},          {"F9", "Esc"}, {"F6", "Down", "Return"},    {"Shift+F4", "Esc"},
      {"F7", "Esc"},           {"F8", "Esc"}, {"Alt+R", "Down", "Return"}, {"Alt+R", "Down", "Down", "Return"},
      {"F3", "Return", "Esc"},
  };
  for (const auto& keys : commands) {
    const std::string what = keys.front() + (keys.size() > 1 ? " " + keys[1] : "");
    Loaded("PRIVAT.QMD");
    m.keys.Press({"Esc"});  // the menu of the pass before
    for (const auto& key : keys) m.keys.Press(key);
    m.keys.After(60000).Press("Esc");  // not seen by a print job that looks for a key
    RunOutcome outcome = MainLoop();
    ASSERT_TRUE(outcome.waiting_for_key) << what << outcome;
    EXPECT_NE(m.Text(11, 8, 14), "╔═ Dos-Fehler ") << what << outcome;
    EXPECT_FALSE(m.state.address_file.IsOpen()) << what << outcome;
    EXPECT_EQ(OtherOpens("PRIVAT.QMD"), dos::kOk) << what << outcome;
  }
}

// Every command on the loaded file opens it once and works on that open file:
// the editor, appending and every print read and write through it. (The
// rewrites, the sort and the delete, hold the file they replace themselves.)
TEST_F(SharedFile, EveryCommandOpensTheAddressFileOnce) {
  const std::vector<std::string> commands[] = {
      {"F10", "X", "PgDn", "PgUp", "Esc"},
      {"F10", "Alt+D", "Space", "Return"},
      {"F9", "Neu", "Up", "Return", "Esc"},
      {"F9", "Esc"},
      {"F3", "Return", "PgDn", "Esc"},
      {"F6", "Esc"},
      {"Shift+F4", "Esc"},
      {"F7", "Esc"},
      {"F8", "Esc"},
      {"Alt+R", "Down", "Return"},
      {"Alt+R", "Down", "Down", "Return"},
  };
  for (const auto& keys : commands) {
    const std::string what = keys.front() + " " + keys[1];
    Loaded("PRIVAT.QMD");
    m.keys.Press({"Esc"});  // the menu of the pass before
    for (const auto& key : keys) m.keys.Press(key);
    m.keys.After(60000).Press("Esc");  // not seen by a print job that looks for a key
    m.files.opened.clear();
    RunOutcome outcome = MainLoop();
    ASSERT_TRUE(outcome.waiting_for_key) << what << outcome;
    EXPECT_EQ(std::count(m.files.opened.begin(), m.files.opened.end(), "C:\\PRIVAT.QMD"), 1) << what;
  }
}

// The file is held without a gap while a command opens it again: at every open
// the program makes of it after the command's first, the other program, trying
// just before, is refused. A moment between letting go of the old file and
// holding the new one would let it in: the editor's reopen before an append,
// the delete's rewrite, after which the editor goes on with the new file, and
// the sort's.
TEST_F(SharedFile, NoOtherProgramGetsInWhenTheFileIsOpenedAgain) {
  const std::vector<std::string> commands[] = {
      {"F10", "X", "Alt+E", "Esc", "Esc"},
      {"F10", "PgDn", "Alt+L", "j", "PgUp", "Esc"},
      {"F6", "Down", "Return"},
  };
  for (const auto& keys : commands) {
    const std::string what = keys.front() + " " + keys[2];
    Loaded("PRIVAT.QMD");
    m.keys.Press({"Esc"});
    for (const auto& key : keys) m.keys.Press(key);
    std::vector<int> others;
    m.files.before_open = [&](std::string_view path) {
      std::string full;
      if (m.files.FullPath(path, full) == dos::kOk && full == "C:\\PRIVAT.QMD") others.push_back(OtherOpens(path));
    };
    RunOutcome outcome = MainLoop();
    m.files.before_open = nullptr;
    ASSERT_TRUE(outcome.waiting_for_key) << what << outcome;
    ASSERT_GE(others.size(), 2u) << what;
    EXPECT_EQ(others.front(), dos::kOk) << what << ": before the command, the file is free";
    EXPECT_EQ(std::vector<int>(others.begin() + 1, others.end()),
              std::vector<int>(others.size() - 1, dos::kSharingViolation))
        << what;
  }
  // Albers deleted; Zander with the X typed into its title.
  EXPECT_EQ(FieldOfEach(m.drive.ReadFile("PRIVAT.QMD"), kName), std::vector<std::string>{"Zander"});
  EXPECT_EQ(FieldOfEach(m.drive.ReadFile("PRIVAT.QMD"), kTitel), std::vector<std::string>{"X"});
}

// The lost writes of two programs on one file: the sort of one program while
// the other has the file open would put the sorted copy over the records the
// other writes meanwhile. The sort waits for the file instead, and then has
// every record.
TEST_F(SharedFile, NoRecordTheOtherProgramWritesIsLostToASort) {
  Loaded("PRIVAT.QMD");
  {
    RecordFile others(*other, kAddressRecordSize);  // the other program's editor
    others.Bind("PRIVAT.QMD");
    ASSERT_EQ(others.Open(), dos::kOk);
    m.keys.Press({"F6"});
    MainLoop();
    EXPECT_TRUE(SharingBoxShown()) << m.Screen();
    EXPECT_EQ(m.drive.ReadFile("PRIVAT.QMD"), original);
    const AddressRecord appended = Named("Berg");
    ASSERT_EQ(others.Seek(others.RecordCount()), dos::kOk);
    ASSERT_EQ(others.Write(appended.bytes.data()), dos::kOk);
  }
  m.keys.Press({"Esc", "F6", "Down", "Return"});
  RunOutcome outcome = MainLoop();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(FieldOfEach(m.drive.ReadFile("PRIVAT.QMD"), kName), (std::vector<std::string>{"Albers", "Berg", "Zander"}));
}

// The notepad page while the other program writes it: nothing is shown, and
// so nothing can be saved over it.
TEST_F(SharedFile, TheNotepadOfAnotherProgramsSaveIsLeftAlone) {
  m.drive.WriteFile("NOTIZ.BLK", "seine Notizen");
  std::unique_ptr<DosFile> held = OtherHolds("NOTIZ.BLK");
  m.keys.Press({"Alt+N"});
  RunOutcome outcome = MainLoop();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_TRUE(SharingBoxShown()) << outcome;
  m.keys.Press({"Esc", "x", "Esc"});
  outcome = MainLoop();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_NE(m.Text(11, 8, 14), "╔═ Dos-Fehler ");
  EXPECT_EQ(m.drive.ReadFile("NOTIZ.BLK"), "seine Notizen");
}

// The password file: a change while another program reads it (its login
// waits for the password) is refused and the old password holds; a login while
// another program writes it waits for it instead of taking it for missing.
TEST_F(SharedFile, ThePasswordFileIsChangedAndReadOnlyWhenFree) {
  ASSERT_EQ(m.Start().waiting_for_key, true);
  const std::string before = m.drive.ReadFile("BREVANTO.CFG");
  {
    std::unique_ptr<DosFile> held = OtherHolds("BREVANTO.CFG", OpenMode::kRead);
    m.keys.Press({"Alt+P", "Return", "NEU", "Return", "NEU", "Return"});
    RunOutcome outcome = MainLoop();
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    EXPECT_TRUE(SharingBoxShown()) << outcome;
    EXPECT_EQ(m.drive.ReadFile("BREVANTO.CFG"), before);
  }

  TestMachine n;
  WritePasswordFile(n.drive.fs(), "C:\\BREVANTO.CFG", TestMachine::kPassword, n.state.password_cost);
  HostDriveConfig config;
  config.roots[2] = n.drive.root();
  config.start_directory = n.drive.root();
  HostFileSystem writer(config);
  std::unique_ptr<DosFile> held;
  ASSERT_EQ(writer.Open("BREVANTO.CFG", OpenMode::kReadWrite, held), dos::kOk);
  bool box_seen = false;
  n.keys.CheckBeforeEachRead([&] {
    if (n.Text(13, 9, 56) == kSharingText) {
      box_seen = true;
      held.reset();  // the other program's change is done
    }
  });
  n.keys.Press({"Esc", std::string(TestMachine::kPassword), "Return"});
  RunOutcome outcome = n.StartAtLogin();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_TRUE(box_seen);
  EXPECT_EQ(n.Text(5, 4, 20), " Öffnen           F3") << "logged in: the menu is open";
}

}  // namespace

}  // namespace brevanto
