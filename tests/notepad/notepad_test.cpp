// SPDX-License-Identifier: GPL-3.0-or-later
#include "notepad/notepad.h"

#include <gtest/gtest.h>

#include "notepad/notepad_page.h"
#include "platform/io_error.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

// Runs the notepad on a simulated machine with scripted keys and checks the screen, the bytes of
// NOTIZ.BLK and how the run ended. A test puts its file on the drive and queues its keys before
// Open, because the run ends when the notepad returns, exits, throws or asks for a key the script
// no longer holds. Leaving out the last Esc therefore keeps the window on the screen to be read
// through Line, while a final Esc makes it save what Saved then reads. PageBytes builds
// well-formed files with the encoder, and two tests give the decoder cut or altered bytes without
// a machine.
struct NotepadTest : ::testing::Test {
  TestMachine m;
  RunOutcome Open() {
    return m.Run([&] { Notepad(m.platform, "C:\\"); });
  }
  std::string Line(int k) { return m.Text(15, k + 2, 50); }
  std::string Saved() { return m.drive.ReadFile("NOTIZ.BLK"); }
};

// Each text may have at most 50 bytes, since 50 - line.size() is unsigned and would wrap to a huge
// count. Lines not given keep what a new NotepadPage holds.
std::string PageBytes(std::initializer_list<std::string> lines) {
  NotepadPage page;
  int k = 0;
  for (const auto& line : lines) page.lines[k++] = line + std::string(50 - line.size(), ' ');
  return EncodeNotepadPage(page);
}

TEST_F(NotepadTest, FirstOpenCreatesTheFileAndEscWritesAFullPage) {
  m.keys.Press("Esc");
  auto outcome = Open();
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  std::string bytes = Saved();
  // Each of the 20 lines takes a length byte and 50 characters: 20 * 51 = 1020.
  ASSERT_EQ(bytes.size(), 1020u);
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(bytes[51 * k], 50) << k;
    EXPECT_EQ(bytes.substr(51 * k + 1, 50), std::string(50, ' ')) << k;
  }
}

TEST_F(NotepadTest, WindowFrameShadowAndLines) {
  m.drive.WriteFile("NOTIZ.BLK", PageBytes({"Erste Zeile", "Zweite"}));
  m.console.SetBackground(kBlue);
  m.console.ClearScreen();
  auto outcome = Open();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  std::string top = " ╔";
  // Between the corners in columns 14 and 65 lie 20 bars, the 12 characters of the title and 18
  // bars, which make the 50 columns of a line.
  for (int c = 15; c <= 34; ++c) top += "═";
  top += " NOTIZBLOCK ";
  for (int c = 47; c <= 64; ++c) top += "═";
  top += "╗ ";
  EXPECT_EQ(m.Text(13, 2, 54), top);
  EXPECT_EQ(Line(1), "Erste Zeile" + std::string(39, ' '));
  EXPECT_EQ(Line(2), "Zweite" + std::string(44, ' '));
  EXPECT_EQ(m.Text(14, 22, 1), "║");
  EXPECT_EQ(m.Text(43, 23, 5), "═════");
  // The shadow is set off to the right: on row 24, below the frame, it has begun at column 16
  // while column 15 is still bare.
  EXPECT_EQ(m.Text(67, 24, 2), "▒▒");
  EXPECT_EQ(m.Text(16, 24, 1), "▒");
  EXPECT_EQ(m.Text(15, 24, 1), " ");
  EXPECT_EQ(ForegroundAt(m.console, 20, 3), kBlack);
  EXPECT_EQ(BackgroundAt(m.console, 20, 3), kLightGrey);
  EXPECT_EQ(m.console.CursorColumn(), 15);
  EXPECT_EQ(m.console.CursorRow(), 3);
}

TEST_F(NotepadTest, EscRestoresTheScreenAndTheStartAttribute) {
  m.console.SetColours(kYellow, kBlue);
  m.console.ClearScreen();
  m.console.WriteAt(20, 10, "darunter");
  auto before = m.console.Cells();
  m.keys.Type("abc").Press("Esc");
  Open();
  EXPECT_EQ(m.console.Cells(), before);
  // The colour goes back to the start attribute, not to the yellow on blue set above.
  EXPECT_EQ(m.console.Attribute(), m.console.StartAttribute());
  EXPECT_EQ(DecodeNotepadPage(Saved()).lines[0], "abc" + std::string(47, ' '));
}

TEST_F(NotepadTest, LinesWrapBetweenOneAndTwenty) {
  // Down to line 20, type, Return: line 1 column 15. Up from line 1: line 20, same column.
  for (int i = 0; i < 19; ++i) m.keys.Press("Down");
  m.keys.Type("zwanzig").Press("Return").Type("eins").Press("Up").Type("X").Press("Esc");
  Open();
  auto page = DecodeNotepadPage(Saved());
  // Up kept column 19 (behind "eins"), so the X overwrote the fifth character.
  EXPECT_EQ(page.lines[19].substr(0, 12), "zwanXig     ");
  EXPECT_EQ(page.lines[0].substr(0, 4), "eins");
}

TEST_F(NotepadTest, InsertModeShiftsTheLineAndDropsItsLastCharacter) {
  std::string full(50, 'a');
  // A last character unlike the others shows which one is lost: after the X all 49 letters a are
  // still there and the z is gone.
  full[49] = 'z';
  m.drive.WriteFile("NOTIZ.BLK", PageBytes({full}));
  m.keys.Press("Ins").Type("X");
  Open();
  EXPECT_EQ(m.Text(43, 23, 5), " INS ");
  EXPECT_EQ(BackgroundAt(m.console, 43, 23), kRed);
  EXPECT_EQ(Line(1), "X" + std::string(49, 'a'));
  EXPECT_EQ(m.console.CursorColumn(), 16);
}

TEST_F(NotepadTest, DelPullsTheLineLeft) {
  m.drive.WriteFile("NOTIZ.BLK", PageBytes({"0123456789"}));
  // Five steps from column 15 put the cursor on column 20, the character 5. Del takes that one
  // out, 6 to 9 move up, and the cursor stays.
  for (int i = 0; i < 5; ++i) m.keys.Press("Right");
  m.keys.Press("Del");
  Open();
  EXPECT_EQ(Line(1), "012346789" + std::string(41, ' '));
  EXPECT_EQ(m.console.CursorColumn(), 20);
}

TEST_F(NotepadTest, QuitQuestionEndsWithoutSavingOnJ) {
  m.drive.WriteFile("NOTIZ.BLK", PageBytes({"alt"}));
  m.keys.Type("neu").Press("Alt+X").Type("Jx").Type("j");
  auto outcome = Open();
  ASSERT_TRUE(outcome.exited) << outcome;
  EXPECT_EQ(outcome.exit_code, 0);
  // The typed "neu" replaced "alt" in the window only, so the file still has the old word.
  EXPECT_EQ(DecodeNotepadPage(Saved()).lines[0].substr(0, 3), "alt");
  EXPECT_EQ(m.console.AttributeAt(40, 12), 0x0E);
  EXPECT_EQ(m.Row(1), std::string(80, ' '));
  EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{2000, 2000, 800}));
}

TEST_F(NotepadTest, QuitQuestionDeclinedGoesOnEditingTheSameLine) {
  m.keys.Press({"Down", "Alt+X"});
  // Esc answers the first question and n the second. Had that Esc reached the window, it would
  // have saved and closed before the b; c landing behind b shows that the cursor kept its place
  // too.
  m.keys.Press("Esc").Type("b").Press("Alt+X").Type("n").Type("c").Press("Esc");
  auto outcome = Open();
  ASSERT_FALSE(outcome.exited) << outcome;
  EXPECT_EQ(DecodeNotepadPage(Saved()).lines[1].substr(0, 2), "bc");
}

TEST(NotepadPage, ShortFileKeepsItsWholeLines) {
  // The cut leaves 122 bytes: two whole lines of 51, then a length byte and 19 characters. The
  // third line still contains "drei" but is not whole, so it is dropped.
  std::string bytes = PageBytes({"eins", "zwei", "drei"}).substr(0, 51 * 2 + 20);
  auto page = DecodeNotepadPage(bytes);
  EXPECT_EQ(page.lines[0].substr(0, 4), "eins");
  EXPECT_EQ(page.lines[1].substr(0, 4), "zwei");
  EXPECT_EQ(page.lines[2], std::string(50, ' '));
}

TEST_F(NotepadTest, EscWithoutChangesRewritesAShortFileAsAFullPage) {
  m.drive.WriteFile("NOTIZ.BLK", PageBytes({"eins", "zwei", "drei"}).substr(0, 51 * 2 + 20));
  m.keys.Press("Esc");
  Open();
  const std::string bytes = Saved();
  ASSERT_EQ(bytes.size(), 1020u);
  EXPECT_EQ(bytes, PageBytes({"eins", "zwei"}));
}

TEST(NotepadPage, LengthBytesBoundTheCharacters) {
  std::string bytes = PageBytes({"abcdef", "ghijkl"});
  bytes[0] = 3;                        // only "abc" counts
  // Where char is signed this byte reads as -56, so the decoder has to take it as unsigned before
  // it limits the length to 50.
  bytes[51] = static_cast<char>(200);  // more than 50: the whole line
  auto page = DecodeNotepadPage(bytes);
  EXPECT_EQ(page.lines[0], "abc" + std::string(47, ' '));
  EXPECT_EQ(page.lines[1], "ghijkl" + std::string(44, ' '));
}

// A page the host fails to read ends the program with the I/O error report: a
// blank page in its place would be saved over the notes at Esc.
TEST_F(NotepadTest, APageThatCannotBeReadIsNeverOverwritten) {
  m.drive.WriteFile("NOTIZ.BLK", PageBytes({"bewahrt"}));
  // This Esc would save whatever page a notepad that went on had in its window, and the last check
  // would see the changed file.
  m.keys.Press("Esc");
  m.files.FailNth(FaultyFileSystem::Fault::kRead, 1);
  try {
    Open();
    ADD_FAILURE() << "no IoError";
  } catch (const IoError& error) {
    EXPECT_EQ(IoErrorReport(error), "E/A-Fehler beim Lesen von C:\\NOTIZ.BLK: Eingabe-/Ausgabefehler");
  }
  EXPECT_EQ(Saved(), PageBytes({"bewahrt"}));
}

// A page that could not be saved keeps the earlier one, and the user is told:
// the DOS error report, then Esc gives back the screen beneath the notepad.
// A page that cannot be saved is reported, the earlier page stays in the
// file, and the typed page is not lost: after Esc on the report the window is
// back with it, and the next Esc saves it.
TEST(NotepadSaving, AFailedWriteKeepsTheEarlierPageAndIsReported) {
  // The cases stop at the report, at the window that comes back after one Esc, and after the
  // second Esc that saves.
  enum class Then { kNothing, kAnswered, kSavedAgain };
  for (const Then then : {Then::kNothing, Then::kAnswered, Then::kSavedAgain}) {
    TestMachine m;
    m.drive.WriteFile("NOTIZ.BLK", PageBytes({"bewahrt"}));
    m.console.WriteAt(20, 10, "darunter");
    const auto before = m.console.Cells();
    m.keys.Type("weg").Press("Esc");
    if (then != Then::kNothing) m.keys.Press("Esc");
    if (then == Then::kSavedAgain) m.keys.Press("Esc");
    // Only the first write fails, so the second save in the last case goes through.
    m.files.FailWrite(1);
    auto outcome = m.Run([&] { Notepad(m.platform, "C:\\"); });
    EXPECT_EQ(m.drive.List(), std::vector<std::string>{"NOTIZ.BLK"});
    // Typing "weg" overwrites the first three letters of "bewahrt". Seven characters thus tell the
    // old page from the new one, which reads "wegahrt".
    const std::string saved = DecodeNotepadPage(m.drive.ReadFile("NOTIZ.BLK")).lines[0].substr(0, 7);
    if (then == Then::kNothing) {
      ASSERT_TRUE(outcome.waiting_for_key) << outcome;
      EXPECT_EQ(m.Text(11, 8, 14), "╔═ Dos-Fehler ");
      EXPECT_EQ(m.Text(13, 9, 14), " Schreibfehler");
      EXPECT_EQ(saved, "bewahrt");
    } else if (then == Then::kAnswered) {
      ASSERT_TRUE(outcome.waiting_for_key) << outcome;
      EXPECT_EQ(m.Text(35, 2, 12), " NOTIZBLOCK ");
      EXPECT_EQ(m.Text(15, 3, 7), "wegahrt");
      EXPECT_EQ(saved, "bewahrt");
    } else {
      ASSERT_FALSE(outcome.waiting_for_key) << outcome;
      EXPECT_EQ(saved, "wegahrt");
      EXPECT_EQ(m.console.Cells(), before);
      EXPECT_EQ(m.console.Attribute(), m.console.StartAttribute());
    }
  }
}

}  // namespace

}  // namespace brevanto
