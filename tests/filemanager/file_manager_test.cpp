// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/file_manager.h"

#include <gtest/gtest.h>

#include "console/frame.h"
#include "filemanager/file_manager_fixture.h"
#include "filemanager/host_files.h"
#include "platform/dos_error.h"

namespace brevanto {

namespace {

// A list row as it should stand from column 11 to 69, composed by columns.
std::string ExpectedRow(std::string name, std::string size, std::string date, std::string time, std::string kind,
                        bool bar) {
  // Text wider than its column comes back whole: width - text.size() is unsigned and would wrap
  // round to a huge count.
  auto right = [](const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
  };
  // Needs text no longer than width, because of the same unsigned subtraction; "Verzeichnis" just
  // fills its 11 columns.
  auto left = [](const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); };
  // The parts add up to the 59 columns of a list row: 2 + 15 + 6 + 4 + 8 + 4 + 5 + 3 + 11 + 1. The
  // date therefore starts at offset 27 and the time at offset 39.
  return (bar ? "» " : "  ") + left(name, 15) + right(size, 6) + "    " + right(date, 8) + "    " + right(time, 5) +
         "   " + left(kind, 11) + (bar ? "«" : " ");
}

// The figures follow from the three entries made here: the directory counts among the files but
// adds no bytes, so 371 + 5 gives 376. No key is scripted, so the run stops on the first page.
TEST_F(FileManagerTest, FrameHeadingsAndStatus) {
  m.clock.Set(2026, 3, 5);  // a Thursday
  m.files.SetFreeSpace(123456);
  m.drive.WriteFile("A.QMD", std::string(371, ' '));
  m.drive.WriteFile("B.TXT", "12345");
  m.drive.MakeDir("DATEN");
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(9, 2, 63), " ╔" + Repeat("═", 20) + " Inhaltsverzeichnis " + Repeat("═", 19) + "╗ ");
  EXPECT_EQ(m.Text(15, 3, 51), " Datei        Größe     Datum      Zeit    Dateiart");
  EXPECT_EQ(m.Text(10, 20, 61), "╠" + Repeat("═", 23) + "╤" + Repeat("═", 35) + "╣");
  // Text returns UTF-8, in which a box character takes three bytes, so these three bytes are the
  // single cell in column 10.
  EXPECT_EQ(m.Text(10, 21, 61).substr(0, 3), "║");
  EXPECT_EQ(m.Text(34, 21, 1), "│");
  EXPECT_EQ(m.Text(10, 22, 61), "║" + std::string(23, ' ') + "├" + Repeat("─", 35) + "╢");
  EXPECT_EQ(m.Text(9, 24, 63), " ╚" + Repeat("═", 23) + "╧" + Repeat("═", 35) + "╝ ");
  EXPECT_EQ(m.Text(12, 4, 5), " C:\\ ");
  EXPECT_EQ(m.Text(14, 21, 15), "       3 Files ");
  EXPECT_EQ(m.Text(13, 23, 15), "      376 Bytes");
  EXPECT_EQ(m.Text(38, 21, 27), "   123456 Bytes frei (Disk)");
  EXPECT_EQ(m.Text(39, 23, 25), "  Donnerstag ,  5. 3.2026");
  EXPECT_EQ(BackgroundAt(m.console, 50, 12), kLightGrey);
  EXPECT_EQ(ForegroundAt(m.console, 14, 21), kBlack);
  EXPECT_EQ(m.Text(8, 12, 1), " ") << "column 8 is left alone";
  EXPECT_TRUE(CursorHidden(m.console));
}

// Each day gets its own machine with an empty drive. Esc goes to the box that an empty list brings
// up, and the status line is read after that.
TEST_F(FileManagerTest, WeekdayNamesFollowTheClock) {
  const char* names[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  for (int day = 0; day < 7; ++day) {
    TestMachine machine;
    machine.clock.Set(2026, 11, 1 + day);  // 1 November 2026 is a Sunday
    machine.keys.Press("Esc");
    std::string n;
    FileManagerMode md = FileManagerMode::kDateien;
    machine.Run([&] { FileManager(machine.platform, n, md); });
    // Names are right-aligned in 12 columns, so "Montag" has six blanks before it. The day is
    // filled up with a blank to two places, which keeps the rest at 13 columns.
    EXPECT_EQ(machine.Text(39, 23, 12), std::string(12 - std::string(names[day]).size(), ' ') + names[day]);
    EXPECT_EQ(machine.Text(51, 23, 13),
              " , " + std::string(day + 1 < 10 ? " " : "") + std::to_string(day + 1) + ".11.2026");
  }
}

// SetModified fixes the time stamps, so that whole rows can be compared. Unlike the status line,
// the rows pad day, month and hour with zeros: 4 March 2005, 9:07 reads 04.03.05 and 09:07.
TEST_F(FileManagerTest, RowLayoutWithAndWithoutTheBar) {
  m.drive.WriteFile("KUNDEN.QMD", std::string(1234, 'x'));
  SetModified(m.drive.HostPath("KUNDEN.QMD"), 2005, 3, 4, 9, 7);
  m.drive.MakeDir("ARCHIV");
  SetModified(m.drive.HostPath("ARCHIV"), 2024, 12, 31, 18, 30);
  auto outcome = Open(FileManagerMode::kLaden);
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(ListRow(1), ExpectedRow("ARCHIV  ", "<DIR>", "31.12.24", "18:30", "Verzeichnis", true));
  EXPECT_EQ(ListRow(2), ExpectedRow("KUNDEN  .QMD", "1234", "04.03.05", "09:07", "QM-DATEN  I", false));
  EXPECT_EQ(ListRow(3), std::string(59, ' ')) << "the end row is drawn blank";
  EXPECT_EQ(BarRow(), 1);
  EXPECT_EQ(BackgroundAt(m.console, 69, 5), kGreen);
  EXPECT_EQ(ForegroundAt(m.console, 13, 5), kBlack);
  EXPECT_EQ(BackgroundAt(m.console, 13, 6), kLightGrey);
}

TEST_F(FileManagerTest, TheThreeModesListDifferentEntries) {
  m.drive.MakeDir("ORDNER");
  m.drive.WriteFile("LISTE.QMD", "12");
  m.drive.WriteFile("BRIEF.TXT", "123");
  struct Case {
    FileManagerMode mode;
    std::vector<std::string> names;
    const char* total;
  } cases[] = {
      {FileManagerMode::kLaden, {"ORDNER      ", "LISTE   .QMD"}, "        2 Bytes"},
      {FileManagerMode::kDateien, {"ORDNER      ", "BRIEF   .TXT", "LISTE   .QMD"}, "        5 Bytes"},
      {FileManagerMode::kFcopy, {"ORDNER      "}, "        0 Bytes"},
  };
  for (const auto& c : cases) {
    TestMachine machine;
    machine.drive.MakeDir("ORDNER");
    machine.drive.WriteFile("LISTE.QMD", "12");
    machine.drive.WriteFile("BRIEF.TXT", "123");
    machine.keys.Press("Esc");
    std::string n;
    FileManagerMode md = c.mode;
    std::optional<FileManagerResult> left;
    auto outcome = machine.Run([&] { left = FileManager(machine.platform, n, md); });
    ASSERT_FALSE(outcome.waiting_for_key) << c.mode << outcome;
    for (std::size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(machine.Text(13, 5 + static_cast<int>(i), 12), c.names[i]) << c.mode;
    EXPECT_EQ(machine.Text(13, 5 + static_cast<int>(c.names.size()), 12), std::string(12, ' ')) << c.mode;
    EXPECT_EQ(machine.Text(13, 23, 15), c.total) << c.mode;
    EXPECT_EQ(left, FileManagerResult::kEsc);
  }
}

// Fourteen Downs take the bar from row 1 to row 15 without turning the page.
TEST_F(FileManagerTest, DownMovesTheBarAndRedrawsTheOldRow) {
  MakeAddressFiles(16);
  for (int i = 0; i < 14; ++i) m.keys.Press("Down");
  Open(FileManagerMode::kLaden);
  EXPECT_EQ(BarRow(), 15);
  EXPECT_EQ(NameOnRow(15), "F015    .QMD");
  // The files carry the time at which the test made them, so date and time are taken from the row
  // itself and the check covers the other columns. Without the bar the row is plain ASCII, so byte
  // offsets 27 and 39 are column offsets too.
  EXPECT_EQ(ListRow(14), ExpectedRow("F014    .QMD", "0", ListRow(14).substr(27, 8), ListRow(14).substr(39, 5),
                                     "QM-DATEN  I", false));
}

struct PagingCase {
  int entries;
  std::vector<std::string> keys;
  int page_first_row_entry;  // the entry number on screen row 5, 0 for blank
  int bar_row;
  // Counts the 1000 Hz tones. A refused key gives one, and End or Home gives one even when it does
  // move.
  int low_beeps;
};

// A page has 15 rows, and a blank end row follows the last entry, so n entries make n / 15 + 1
// pages in whole numbers: 16 make 2, 40 make 3, and 45 make 4 with nothing but the end row on the
// last. Page p starts with entry 15 * (p - 1) + 1, hence 31 on page 3.
TEST_F(FileManagerTest, PagingTable) {
  // In the case PgDn, PgDn, Up, PgUp the bar stands on row 1 of page 3, then on row 15 of page 2,
  // and PgUp keeps that row on page 1. With 15 entries the fifteenth Down is refused on row 15,
  // although PgDn can reach the blank page behind it.
  const PagingCase cases[] = {
      // 16 entries: Down on row 15 shows page 2 with the bar on row 1; Down there refuses.
      {16,
       {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
        "Down"},
       16,
       1,
       0},
      {16, {"PgDn", "Down"}, 16, 1, 1},
      // Up on row 1 of page 2 shows page 1 with the bar on row 15.
      {16, {"PgDn", "Up"}, 1, 15, 0},
      // 15 entries: Page Down shows the lone blank end row; Down there refuses.
      {15, {"PgDn"}, 0, 1, 0},
      {15, {"PgDn", "Down"}, 0, 1, 1},
      {15,
       {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
        "Down"},
       1,
       15,
       1},
      // Page Up from row 15 of page 3 keeps row 15; from another row it goes to row 1.
      {40, {"PgDn", "PgDn", "Up", "PgUp"}, 1, 15, 0},
      {40, {"PgDn", "PgDn", "Down", "Down", "PgUp"}, 16, 1, 0},
      {40, {"PgDn", "PgDn", "PgUp"}, 16, 1, 0},
      // Home on page 1 and End on the last page refuse; on other pages they move and beep.
      {40, {"Home"}, 1, 1, 1},
      {40, {"End"}, 31, 1, 1},
      {40, {"End", "End"}, 31, 1, 2},
      {40, {"End", "Home"}, 1, 1, 2},
      {40, {"PgDn", "PgDn", "PgDn"}, 31, 1, 1},
      {40, {"PgUp"}, 1, 1, 1},
      {40, {"Up"}, 1, 1, 1},
      // With 45 entries the last page holds only the end row.
      {45, {"End"}, 0, 1, 1},
  };
  for (const auto& c : cases) {
    TestMachine machine;
    for (int i = 1; i <= c.entries; ++i) {
      std::string number = std::to_string(i);
      // Leading zeros make the order by name the order by number, F002 ahead of F010. The
      // subtraction needs a number of at most three digits.
      machine.drive.WriteFile("F" + std::string(3 - number.size(), '0') + number + ".QMD", "");
    }
    for (const auto& key : c.keys) machine.keys.Press(key);
    std::string n;
    FileManagerMode md = FileManagerMode::kLaden;
    auto outcome = machine.Run([&] { FileManager(machine.platform, n, md); });
    std::string trace = std::to_string(c.entries) + " entries, keys";
    for (const auto& key : c.keys) trace += " " + key;
    // The script has to run out while the list still waits for a key; otherwise the screen would
    // not show where the paging ended.
    ASSERT_TRUE(outcome.waiting_for_key) << trace << outcome;
    std::string expected = std::string(12, ' ');
    if (c.page_first_row_entry > 0) {
      std::string number = std::to_string(c.page_first_row_entry);
      expected = "F" + std::string(3 - number.size(), '0') + number + "    .QMD";
    }
    EXPECT_EQ(machine.Text(13, 5, 12), expected) << trace;
    int bar = 0;
    for (int row = 1; row <= 15; ++row)
      if (BackgroundAt(machine.console, 11, row + 4) == kGreen) bar = row;
    EXPECT_EQ(bar, c.bar_row) << trace;
    const auto tones = machine.sound.Frequencies();
    EXPECT_EQ(std::count(tones.begin(), tones.end(), 1000), c.low_beeps) << trace;
  }
}

// 500 entries make 500 / 15 + 1 = 34 pages. Thirty-two PgDn lead to page 33, which starts with
// entry 32 * 15 + 1 = 481, and there PgDn and End are both refused with one beep each.
TEST_F(FileManagerTest, FullListReachesPageThirtyFourOnlyWithEnd) {
  MakeAddressFiles(500);
  for (int i = 0; i < 32; ++i) m.keys.Press("PgDn");
  m.keys.Press("PgDn");  // refused on page 33
  m.keys.Press("End");   // refused on page 33 as well
  auto outcome = Open(FileManagerMode::kLaden);
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(NameOnRow(1), "F481    .QMD");
  EXPECT_EQ(LowBeeps(), 2);
  EXPECT_EQ(m.Text(14, 21, 15), "     500 Files ");

  TestMachine other;
  for (int i = 1; i <= 500; ++i) {
    std::string number = std::to_string(i);
    other.drive.WriteFile("F" + std::string(3 - std::min<std::size_t>(3, number.size()), '0') + number + ".QMD", "");
  }
  // From page 1, End does jump to page 34. Four Downs then bring the bar to F500 on row 5, and the
  // fifth leaves it there, as Down does not step onto the end row.
  other.keys.Press({"End", "Down", "Down", "Down", "Down", "Down"});
  std::string n;
  FileManagerMode md = FileManagerMode::kLaden;
  other.Run([&] { FileManager(other.platform, n, md); });
  // Page 34 shows rows 496 to 510: five entries, the end row and blanks.
  EXPECT_EQ(other.Text(13, 5, 12), "F496    .QMD");
  EXPECT_EQ(other.Text(13, 9, 12), "F500    .QMD");
  EXPECT_EQ(other.Text(11, 10, 59), std::string(59, ' '));
  int bar = 0;
  for (int row = 1; row <= 15; ++row)
    if (BackgroundAt(other.console, 11, row + 4) == kGreen) bar = row;
  EXPECT_EQ(bar, 5) << "Down stops on the last entry";
}

// The box takes the Down, so the one beep does not come from the list refusing that key.
TEST_F(FileManagerTest, EmptyListShowsTheBoxTakesOneKeyAndDrawsNoBar) {
  m.keys.Press("Down");  // the key the box takes
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(LowBeeps(), 1);
  EXPECT_EQ(BarRow(), 0);
  EXPECT_EQ(m.Text(14, 21, 15), "       0 Files ");

  // With no key scripted the run stops while the box is still up, so that its text can be read.
  TestMachine box;
  std::string n;
  FileManagerMode md = FileManagerMode::kDateien;
  box.Run([&] { FileManager(box.platform, n, md); });
  EXPECT_EQ(box.Text(13, 9, 56), " Keine Dateien  oder  Unterverzeichnisse vorhanden !    ");
  EXPECT_EQ(box.Text(11, 8, 14), "╔═ Dos-Fehler ");
}

TEST_F(FileManagerTest, ReturnEntersDirectoriesAndTheParent) {
  m.drive.MakeDir("DATEN/PRIVAT");
  m.drive.WriteFile("DATEN/PRIVAT/X.QMD", "");
  m.keys.Press({"Return", "Down", "Return"});
  Open(FileManagerMode::kLaden);
  EXPECT_EQ(m.files.CurrentDirectory(), "C:\\DATEN\\PRIVAT");
  EXPECT_EQ(m.Text(13, 4, 15), "C:\\DATEN\\PRIVAT");
  EXPECT_EQ(NameOnRow(1), "..          ");
  EXPECT_EQ(NameOnRow(2), "X       .QMD");
  EXPECT_EQ(BarRow(), 1);

  m.keys.Press({"Return", "Esc"});  // ".." goes back up, Esc leaves there
  Open(FileManagerMode::kLaden);
  EXPECT_EQ(m.files.CurrentDirectory(), "C:\\DATEN");
  EXPECT_EQ(result, FileManagerResult::kEsc);
  EXPECT_EQ(name, "..") << "name holds what the last Return put there";
}

TEST_F(FileManagerTest, ReturnOnAnAddressFileInLadenHandsBackThePaddedName) {
  m.drive.WriteFile("ABC.QMD", "");
  m.drive.WriteFile("BRIEF.TXT", "");
  m.keys.Press("Return");
  auto outcome = Open(FileManagerMode::kLaden);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(name, "ABC     .QMD");
  EXPECT_EQ(result, FileManagerResult::kAddressFile);

  // In "dateien" neither Return does anything.
  m.keys.Press({"Return", "Down", "Return"});
  outcome = Open(FileManagerMode::kDateien);
  EXPECT_TRUE(outcome.waiting_for_key) << outcome;
}

TEST_F(FileManagerTest, F10OnlyInTheDirectoryChoice) {
  m.drive.MakeDir("ARCHIV");
  for (FileManagerMode start : {FileManagerMode::kLaden, FileManagerMode::kDateien}) {
    m.keys.Press("F10");
    auto outcome = Open(start);
    EXPECT_TRUE(outcome.waiting_for_key) << start << outcome;
    EXPECT_EQ(result, std::nullopt) << start << ": still running";
  }
  m.keys.Press({"Return", "F10"});
  auto outcome = Open(FileManagerMode::kFcopy);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(name, "C:\\ARCHIV");
  EXPECT_EQ(result, FileManagerResult::kDirectoryChosen);
}

TEST_F(FileManagerTest, HelpKeyKeepsTheListGoing) {
  m.drive.WriteFile("A.QMD", "");
  m.keys.Press("F1");
  auto outcome = Open(FileManagerMode::kLaden);
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_NE(m.Screen().find("Hilfe in der Verzeichnismaske"), std::string::npos) << outcome;

  // This Esc closes only the help window: the list is back with its bar and still waits. The third
  // run shows that Return then works on the entry under the bar.
  m.keys.Press({"F1", "Esc"});
  outcome = Open(FileManagerMode::kLaden);
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Screen().find("Hilfe in der Verzeichnismaske"), std::string::npos) << outcome;
  EXPECT_EQ(BarRow(), 1);
  m.keys.Press({"F1", "Esc", "Return"});
  outcome = Open(FileManagerMode::kLaden);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(name, "A       .QMD");
}

// A host name that does not fit 8.3 is listed under a short name with "~". Reading the contents
// through that name proves that it leads back to the same host file.
TEST_F(FileManagerTest, AliasOfALongHostNameOpensItsFile) {
  m.drive.WriteFile("meine adressen.qmd", "inhalt");
  m.keys.Press("Return");
  Open(FileManagerMode::kLaden);
  ASSERT_NE(name.find('~'), std::string::npos) << name;
  std::string file = name;
  std::unique_ptr<DosFile> opened;
  ASSERT_EQ(m.files.Open("C:\\" + file, OpenMode::kRead, opened), 0);
  char buffer[16];
  std::size_t count = 0;
  ASSERT_EQ(opened->Read(buffer, sizeof buffer, count), dos::kOk);
  EXPECT_EQ(std::string(buffer, count), "inhalt");
}

}  // namespace

}  // namespace brevanto
