// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/whole_file_print.h"

#include <gtest/gtest.h>

#include "printing/print_fixture.h"
#include "shell/dispatch.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

using enum PrinterKind;

using namespace print_test;

// Runs the two jobs that print a whole address file, one as normal pages and one as labels, and
// compares what the test printer received byte by byte. A test usually puts records into the
// address file of a TestMachine, sets printer kind, status or keys, and only then calls RunPrint,
// because the job runs to its end or to a wait for a key inside that call. The expected streams
// are put together from AddressLines and the indents and tails below, so a change of layout has to
// be made there and in the literal rows of ExactBytes.
constexpr int kNormalItem = 2, kLabelItem = 3;

// Goes through the menu dispatch, so the job takes its printer kind and address file from m.state.
// Callers check waiting_for_key in the outcome first, since a job still waiting has not finished
// its output.
RunOutcome RunPrint(TestMachine& m, int item) {
  return RunJob(m, [&] { DispatchCommand(m.platform, m.state, 3, item); });
}

// The five address lines with an indent.
std::string AddressLines(const std::string& indent, const AddressRecord& r) {
  // Fields come padded to their capacity, but name and first name share a line with one blank
  // between: "Meier" and "Anna" give "Meier Anna". An all-blank field shrinks to nothing, so
  // empty() has to be asked before back().
  auto trimmed = [](std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  // The doubled line end after the street makes the fourth line, which is empty and has no indent.
  // The other fields keep their padding, so their lines end in blanks.
  return indent + StoredField(r, kTitel) + kCrLf + indent + trimmed(StoredField(r, kName)) + " " +
         trimmed(StoredField(r, kVorname)) + kCrLf + indent + StoredField(r, kStrasse) + kCrLf + kCrLf + indent +
         StoredField(r, kPlz) + " " + StoredField(r, kOrt) + kCrLf;
}

// Normal pages are indented by eight blanks, labels by four.
const std::string kEight(8, ' ');
const std::string kFour(4, ' ');
// Closes each address on a normal page, which makes six lines per address and 54 for a full page
// of nine.
const std::string kDashes29 = kEight + std::string(29, '-') + kCrLf;
// Holds four line feeds, one of them without a carriage return. With the five address lines a
// label is nine lines high.
const std::string kLabelTail = "\r\n\r\n\n\r\n";

TEST(NormalAndLabelPrint, ExactBytes) {
  struct Case {
    const char* name;
    PrinterKind kind;
    int item;
    std::vector<AddressRecord> records;
    std::string bytes;
  };
  const AddressRecord empty = MakeBlankRecord();
  const AddressRecord meier = Address({{kTitel, "Dr."},
                                       {kName, "Meier"},
                                       {kVorname, "Anna"},
                                       {kStrasse, "Hauptstr. 1"},
                                       {kPlz, "1000"},
                                       {kOrt, "Berlin"}});
  // Normal jobs end in kFormFeedLine even when the file is empty; labels end in kDc2 or two kPcl10
  // instead. The laser and deskjet rows open with three sequences, the first of which is the one
  // sent by the printer check.
  const Case cases[] = {
      // Lines 1 and 3 are the indent and the blank fields as stored; lines 2 and 5 the indent and one blank between.
      {"empty address, normal",
       kNadel,
       kNormalItem,
       {empty},
       kDc2 + kEight + std::string(15, ' ') + kCrLf + kEight + " " + kCrLf + kEight + std::string(30, ' ') + kCrLf +
           kCrLf + kEight + std::string(4, ' ') + " " + std::string(30, ' ') + kCrLf + kDashes29 + kFormFeedLine},
      {"one address, normal, laser",
       kLaser,
       kNormalItem,
       {meier},
       kPcl10 + kPcl10 + kPcl10 + kEight + Stored(kTitel, "Dr.") + kCrLf + kEight + "Meier Anna" + kCrLf + kEight +
           Stored(kStrasse, "Hauptstr. 1") + kCrLf + kCrLf + kEight + "1000 " + Stored(kOrt, "Berlin") + kCrLf +
           kDashes29 + kFormFeedLine},
      {"one address, labels, nadel", kNadel, kLabelItem, {meier}, kSi + AddressLines(kFour, meier) + kLabelTail + kDc2},
      {"one address, labels, deskjet",
       kDeskjet,
       kLabelItem,
       {meier},
       kPcl10 + kPcl10 + kPcl16 + AddressLines(kFour, meier) + kLabelTail + kPcl10 + kPcl10},
      {"empty file, normal", kNadel, kNormalItem, {}, kDc2 + kFormFeedLine},
      {"empty file, labels", kNadel, kLabelItem, {}, kSi + kDc2},
      {"empty file, labels, laser", kLaser, kLabelItem, {}, kPcl10 + kPcl10 + kPcl16 + kPcl10 + kPcl10},
  };
  for (const auto& c : cases) {
    // A new machine for each row, so the printer holds the bytes of one job only.
    TestMachine m;
    m.state.printer_kind = c.kind;
    UseAddressFile(m, c.records);
    auto outcome = RunPrint(m, c.item);
    // Leaves the whole test on failure, while the checks below let the remaining rows run.
    ASSERT_FALSE(outcome.waiting_for_key) << c.name << ": " << outcome;
    EXPECT_EQ(m.printer.bytes(), c.bytes) << c.name;
    EXPECT_FALSE(m.state.address_file.IsOpen()) << c.name;
  }
}

TEST(NormalAndLabelPrint, NineAddressesToANormalPage) {
  // 9 fills one page exactly, 10 puts a single address on a second page, and 30 ends with a page
  // of three.
  for (int count : {9, 10, 30}) {
    TestMachine m;
    const auto records = NumberedAddresses(count);
    UseAddressFile(m, records);
    ASSERT_FALSE(RunPrint(m, kNormalItem).waiting_for_key);
    const auto pages = Pages(m.printer.bytes());
    // One piece per page plus the empty one behind the last page break: 9 addresses give 0 + 2 = 2
    // pieces, 10 give 3 and 30 give 5. A further page break after a full last page would make the
    // count too high.
    ASSERT_EQ(static_cast<int>(pages.size()), (count - 1) / 9 + 2) << count;
    for (std::size_t page = 0; page + 1 < pages.size(); ++page) {
      // Each page opens with its first address, the 1st, 10th, 19th or 28th.
      std::string expected;
      // The mode line is sent once per job and not repeated on later pages.
      if (page == 0) expected = kDc2;
      const int first = static_cast<int>(page) * 9;
      // The minimum shortens the last page: of 30 addresses, page 3 starts at index 27 and stops
      // before 30.
      for (int n = first; n < std::min(first + 9, count); ++n) expected += AddressLines(kEight, records[n]) + kDashes29;
      EXPECT_EQ(pages[page], expected) << count << " addresses, page " << page;
    }
    EXPECT_EQ(pages.back(), "");
  }
}

TEST(NormalAndLabelPrint, ThreeLabelsAreTwentySevenLines) {
  TestMachine m;
  UseAddressFile(m, NumberedAddresses(3));
  ASSERT_FALSE(RunPrint(m, kLabelItem).waiting_for_key);
  const std::string& bytes = m.printer.bytes();
  ASSERT_EQ(bytes.substr(0, kSi.size()), kSi);
  ASSERT_EQ(bytes.substr(bytes.size() - kDc2.size()), kDc2);
  // The opening and the ending are cut off before counting, because the mode line brings a line
  // end of its own.
  const std::string labels = bytes.substr(kSi.size(), bytes.size() - kSi.size() - kDc2.size());
  // Three labels of 5 + 4 lines each.
  EXPECT_EQ(Count(labels, "\n"), 27);
  // Labels follow one another without a form feed.
  EXPECT_EQ(labels.find('\x0c'), std::string::npos);
}

TEST(NormalAndLabelPrint, EscStopsBeforeTheNextAddressAndEndsAsAfterTheLast) {
  struct Case {
    int item;
    int keys_before_esc;
    int printed;
  };
  // One waiting key is used up before each address. With two "x" before Esc, the first two
  // addresses are printed and the check before the third one stops the job.
  for (const Case c :
       {Case{kNormalItem, 0, 0}, Case{kNormalItem, 2, 2}, Case{kLabelItem, 0, 0}, Case{kLabelItem, 1, 1}}) {
    TestMachine m;
    const auto records = NumberedAddresses(5);
    UseAddressFile(m, records);
    for (int k = 0; k < c.keys_before_esc; ++k) m.keys.Press("x");
    m.keys.Press("Esc");
    ASSERT_FALSE(RunPrint(m, c.item).waiting_for_key);
    std::string expected = c.item == kNormalItem ? kDc2 : kSi;
    for (int n = 0; n < c.printed; ++n)
      expected += c.item == kNormalItem ? AddressLines(kEight, records[n]) + kDashes29
                                        : AddressLines(kFour, records[n]) + kLabelTail;
    // A stopped job still gets its normal ending, so with nothing printed the stream equals that
    // of an empty file.
    expected += c.item == kNormalItem ? kFormFeedLine : kDc2;
    EXPECT_EQ(m.printer.bytes(), expected) << c.item << " " << c.printed;
  }
}

TEST(NormalAndLabelPrint, ScreenRestoredAfterPrinting) {
  for (int item : {kNormalItem, kLabelItem}) {
    TestMachine m;
    UseAddressFile(m, NumberedAddresses(2));
    // Gives the screen text and colours of its own, so that merely clearing it after the job would
    // not pass.
    m.console.SetColours(kWhite, kBlue);
    m.console.WriteAt(3, 10, "beneath");
    const std::string before = m.Screen();
    ASSERT_FALSE(RunPrint(m, item).waiting_for_key);
    EXPECT_EQ(m.Screen(), before) << item;
  }
}

TEST(NormalAndLabelPrint, PrinterNotReadyPrintsNothing) {
  const std::uint8_t statuses[] = {kPrinterSelected, kPrinterReady | kPrinterOutOfPaper,
                                   kPrinterReady | kPrinterIoError};
  for (int item : {kNormalItem, kLabelItem}) {
    // Each status is run twice: without a key, to look at the box while it waits, and with Esc, to
    // see that the job then ends with no bytes sent and the screen as before.
    for (std::uint8_t status : statuses) {
      {  // The box waits for Esc.
        TestMachine m;
        m.printer.SetStatus(status);
        UseAddressFile(m, NumberedAddresses(2));
        auto outcome = RunPrint(m, item);
        ASSERT_TRUE(outcome.waiting_for_key) << outcome;
        EXPECT_EQ(m.Text(31, 10, 22), " Drucker nicht bereit!") << item;
        EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000});
      }
      TestMachine m;
      m.printer.SetStatus(status);
      UseAddressFile(m, NumberedAddresses(2));
      const std::string before = m.Screen();
      m.keys.Press("Esc");
      auto outcome = RunPrint(m, item);
      ASSERT_FALSE(outcome.waiting_for_key) << outcome;
      // The cast makes the message show a number, as a std::uint8_t would be streamed as a
      // character.
      EXPECT_EQ(m.printer.bytes(), "") << item << " " << int(status);
      EXPECT_EQ(m.Screen(), before);
    }
  }
}

TEST(NormalAndLabelPrint, PclPrinterOutOfPaperGetsOnlyTheLineOfTheCheck) {
  for (PrinterKind kind : {kLaser, kDeskjet}) {
    for (int item : {kNormalItem, kLabelItem}) {
      TestMachine m;
      m.state.printer_kind = kind;
      m.printer.SetStatus(kPrinterReady | kPrinterOutOfPaper);
      UseAddressFile(m, NumberedAddresses(2));
      m.keys.Press("Esc");
      ASSERT_FALSE(RunPrint(m, item).waiting_for_key);
      // For these kinds the check itself sends one kPcl10 before the job gives up, so the output
      // is not empty as it is in the test above.
      EXPECT_EQ(m.printer.bytes(), kPcl10) << kind << " " << item;
    }
  }
}

TEST(NormalAndLabelPrint, NoFileChosenStillEndsTheJob) {
  for (auto [item, ending] : {std::pair{kNormalItem, kFormFeedLine}, {kLabelItem, kDc2}}) {
    TestMachine m;
    AddressFile file(m.files);
    file.Bind("C:\\FEHLT.QMD");
    m.keys.Press("Esc");
    // Calls the print functions directly, because the file bound to a missing path is a local one
    // and not that of m.state.
    auto outcome = RunJob(m, [&] {
      if (item == kNormalItem) NormalPrint(m.platform, file, "FEHLT.QMD", kNadel);
      else LabelPrint(m.platform, file, "FEHLT.QMD", kNadel);
    });
    ASSERT_FALSE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});
    // Only the ending arrives: neither kDc2 before the form feed nor kSi before the labels' kDc2.
    EXPECT_EQ(m.printer.bytes(), ending) << item;
  }
}

TEST(NormalAndLabelPrint, AFailingWriteStopsTheJobAndRestoresTheScreen) {
  for (int item : {kNormalItem, kLabelItem}) {
    TestMachine m;
    UseAddressFile(m, NumberedAddresses(4));
    const std::string before = m.Screen();
    m.printer.FailWrite(4);
    // Stop in the wait for Esc: the box is on the screen.
    auto seen = RunPrint(m, item);
    ASSERT_TRUE(seen.waiting_for_key) << seen;
    EXPECT_EQ(m.Text(31, 10, 22), " Drucker nicht bereit!");
    // The failed write is counted too. A total of 4 shows that nothing was sent after it, neither
    // a retry nor the ending.
    EXPECT_EQ(m.printer.writes(), 4);
    EXPECT_EQ(Count(m.printer.bytes(), "\r\n"), 3) << item;  // the mode line and two address lines
    // The same with Esc for the box. The job's key checks would take a waiting
    // Esc for a stop, so the write fails before the first of them.
    TestMachine n;
    UseAddressFile(n, NumberedAddresses(4));
    n.printer.FailWrite(1);
    n.keys.Press("Esc");
    auto outcome = RunPrint(n, item);
    ASSERT_FALSE(outcome.waiting_for_key) << outcome;
    // The Esc was taken by the box and is not left over for the program.
    EXPECT_TRUE(ScriptUsedUp(n));
    EXPECT_EQ(n.printer.writes(), 1);
    // The picture comes from the other machine, which works because both were set up alike.
    EXPECT_EQ(n.Screen(), before);
    EXPECT_FALSE(n.state.address_file.IsOpen());
  }
}

}  // namespace

}  // namespace brevanto
