// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/single_address_print.h"

#include <gtest/gtest.h>

#include "printing/print_fixture.h"

namespace brevanto {

namespace {

using enum PrinterKind;

using namespace print_test;

// The keys of the four-item print-mode box, from its start (Einzeldruck and
// Etikettdruck ticked, the marker on Einzeldruck).
const std::vector<std::string> kSingleLabels = {"Return"};
// From Einzeldruck, two Downs reach the third item, where Space replaces the ticked label print
// with normal print. Return alone accepts whatever is ticked.
const std::vector<std::string> kSingleNormal = {"Down", "Down", "Space", "Return"};
const std::vector<std::string> kFileLabels = {"Space", "Return"};
const std::vector<std::string> kFileNormal = {"Space", "Down", "Down", "Space", "Return"};

// The left indents: ten blanks in normal print, three on labels.
const std::string kTen(10, ' ');
const std::string kThree(3, ' ');

// Builds the five lines of one address: title, name, street, an empty line without indent, then
// PLZ and ORT. The caller supplies the name line because it isn't the two stored fields end to
// end: the names are joined by one blank, as in "Meier Anna".
std::string AddressLines(const std::string& indent, const std::string& name_line, const AddressRecord& r) {
  return indent + StoredField(r, kTitel) + kCrLf + indent + name_line + kCrLf + indent + StoredField(r, kStrasse) +
         kCrLf + kCrLf + indent + StoredField(r, kPlz) + " " + StoredField(r, kOrt) + kCrLf;
}

// Here n counts from 0 while the names count from 1, so n = 0 gives "Name1 Vor1".
std::string NumberedLines(const std::string& indent, const std::vector<AddressRecord>& records, int n) {
  return AddressLines(indent, "Name" + std::to_string(n + 1) + " Vor" + std::to_string(n + 1), records[n]);
}

// An editor-like screen with the cursor in a field, to see that it comes back.
void DrawEditorScreen(TestMachine& m) {
  m.console.SetColours(kBlack, kLightGrey);
  m.console.WriteAt(18, 8, "Meier                         ");
  m.console.SetColours(kYellow, kBlue);
  m.console.GotoCell(21, 8);
}

// The keys are queued before RunJob because RunJob adds its closing key after them. The command
// gets an AddressFile of its own, bound to file_name, so a test can name a file that doesn't
// exist.
RunOutcome RunSinglePrint(TestMachine& m, const AddressRecord& record, const std::vector<std::string>& keys,
                          const std::string& file_name = "ADR.QMD") {
  for (const auto& key : keys) m.keys.Press(key);
  return RunJob(m, [&] {
    AddressFile file(m.files);
    file.Bind(file_name);
    PrintSingleAddress(m.platform, file, record, m.state.printer_kind);
  });
}

TEST(SingleAddressPrint, TheAddressOnScreen) {
  struct Case {
    const char* name;
    PrinterKind kind;
    std::vector<std::string> keys;
    AddressRecord record;
    std::string bytes;
  };
  const AddressRecord shown = Address(
      {{kTitel, "Frau"}, {kName, "Meier"}, {kVorname, "Anna"}, {kStrasse, "Weg 1"}, {kPlz, "1000"}, {kOrt, "Berlin"}});
  // With both names empty, the expected name line is just the blank that would separate them.
  const AddressRecord nameless = Address({{kStrasse, "Weg 2"}});
  // The expected bytes follow from the printer kind. A dot-matrix check sends nothing, so its job
  // has one mode line in front and two kDc2 at the end. On a PCL printer the check sends kPcl10,
  // and each mode switch sends that line again before its own. Labels on a laser therefore start
  // with kPcl10 from the check, then kPcl10 + kPcl16, and the two closing switches make four
  // kPcl10.
  const Case cases[] = {
      {"normal, nadel", kNadel, kSingleNormal, shown,
       kDc2 + AddressLines(kTen, "Meier Anna", shown) + kTen + "\r\n\r\n" + kDc2 + kDc2},
      {"labels, nadel", kNadel, kSingleLabels, shown,
       kSi + AddressLines(kThree, "Meier Anna", shown) + kThree + "\r\n\r\n" + kDc2 + kDc2},
      {"labels, laser", kLaser, kSingleLabels, shown,
       kPcl10 + kPcl10 + kPcl16 + AddressLines(kThree, "Meier Anna", shown) + kThree + "\r\n\r\n" + kPcl10 + kPcl10 +
           kPcl10 + kPcl10},
      {"normal, deskjet", kDeskjet, kSingleNormal, shown,
       kPcl10 + kPcl10 + kPcl10 + AddressLines(kTen, "Meier Anna", shown) + kTen + "\r\n\r\n" + kPcl10 + kPcl10 +
           kPcl10 + kPcl10},
      {"empty NAME and VORNAME", kNadel, kSingleNormal, nameless,
       kDc2 + AddressLines(kTen, " ", nameless) + kTen + "\r\n\r\n" + kDc2 + kDc2},
  };
  for (const auto& c : cases) {
    TestMachine m;
    m.state.printer_kind = c.kind;
    // The address on screen is printed, not the one in the file.
    UseAddressFile(m, NumberedAddresses(3));
    auto outcome = RunSinglePrint(m, c.record, c.keys);
    ASSERT_FALSE(outcome.waiting_for_key) << c.name << ": " << outcome;
    EXPECT_EQ(m.printer.bytes(), c.bytes) << c.name;
  }
}

TEST(SingleAddressPrint, TheWholeFile) {
  for (bool labels : {false, true}) {
    TestMachine m;
    const auto records = NumberedAddresses(20);
    UseAddressFile(m, records);
    // The record passed in is blank, so the names in the output can come only from the file.
    ASSERT_FALSE(RunSinglePrint(m, MakeBlankRecord(), labels ? kFileLabels : kFileNormal).waiting_for_key);
    const std::string indent = labels ? kThree : kTen;
    // What follows each address: four line ends on labels, an indented rule of 31 dashes in normal
    // print.
    const std::string after = labels ? "\r\n\r\n\r\n\r\n" : kTen + std::string(31, '-') + kCrLf;
    const auto pages = Pages(m.printer.bytes());
    // Form feeds before the 10th and the 19th address and after the 20th.
    ASSERT_EQ(pages.size(), 4u) << labels;
    // Only the first page starts with a mode line. Nine addresses fit on a page, so n / 9 puts
    // records 0 to 8 on page 0, 9 to 17 on page 1, and 18 and 19 on page 2.
    std::string expected[3] = {labels ? kSi : kDc2, "", ""};
    for (int n = 0; n < 20; ++n) expected[n / 9] += NumberedLines(indent, records, n) + after;
    for (int page = 0; page < 3; ++page) EXPECT_EQ(pages[page], expected[page]) << labels << " page " << page;
    // The fourth piece is what comes after the last form feed: just the two closing mode lines.
    EXPECT_EQ(pages[3], kDc2 + kDc2);
  }
}

TEST(SingleAddressPrint, SpaceOnEinzeldruckThenReturnPrintsTheFile) {
  TestMachine m;
  UseAddressFile(m, NumberedAddresses(2));
  ASSERT_FALSE(RunSinglePrint(m, MakeBlankRecord(), {"Space", "Return"}).waiting_for_key);
  EXPECT_EQ(Count(m.printer.bytes(), "Name1 Vor1"), 1);
  EXPECT_EQ(Count(m.printer.bytes(), "Name2 Vor2"), 1);
}

TEST(SingleAddressPrint, EscDuringTheFileStopsWithoutFormFeed) {
  // The job reads one key before each address, and a key other than Esc lets it go on. With no x
  // in front, Esc is read before the first address and nothing is printed; with two, it is read
  // before the third, after two addresses.
  for (auto [keys_before, printed] : {std::pair{0, 0}, {2, 2}}) {
    TestMachine m;
    const auto records = NumberedAddresses(5);
    UseAddressFile(m, records);
    std::vector<std::string> keys = kFileNormal;
    for (int k = 0; k < keys_before; ++k) keys.push_back("x");
    keys.push_back("Esc");
    ASSERT_FALSE(RunSinglePrint(m, MakeBlankRecord(), keys).waiting_for_key);
    std::string expected = kDc2;
    for (int n = 0; n < printed; ++n) expected += NumberedLines(kTen, records, n) + kTen + std::string(31, '-') + kCrLf;
    // A stopped job closes with a single kDc2 and no form feed, where a completed file ends with a
    // form feed and two kDc2.
    EXPECT_EQ(m.printer.bytes(), expected + kDc2) << printed;
  }
}

TEST(SingleAddressPrint, EditorScreenCursorAndColoursComeBack) {
  // The runs cover a single print, a whole file, and leaving the box with Esc both at once and
  // after moving the marker.
  const std::vector<std::vector<std::string>> runs = {
      kSingleNormal,
      kFileLabels,
      {"Esc"},
      {"Down", "Esc"},
  };
  for (const auto& keys : runs) {
    TestMachine m;
    UseAddressFile(m, NumberedAddresses(3));
    DrawEditorScreen(m);
    const std::string before = m.Screen();
    const AddressRecord record = Address({{kName, "Meier"}});
    // The copy shows that printing leaves the caller's record unchanged.
    const AddressRecord copy = record;
    auto outcome = RunSinglePrint(m, record, keys);
    ASSERT_FALSE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(m.Screen(), before) << keys[0];
    EXPECT_EQ(m.console.CursorColumn(), 21);
    EXPECT_EQ(m.console.CursorRow(), 8);
    // 0x1E is yellow (14) on blue (1), the colours DrawEditorScreen set last: 1 * 16 + 14.
    EXPECT_EQ(m.console.Attribute(), 0x1E);
    EXPECT_EQ(record.bytes, copy.bytes);
    EXPECT_EQ(m.sound.Frequencies().at(0), 1000);  // the beep as the command starts
  }
}

TEST(SingleAddressPrint, EscInTheBoxPrintsNothing) {
  TestMachine m;
  // A laser is used because its readiness check would send a line: empty output shows that the
  // check doesn't run before the box is accepted.
  m.state.printer_kind = kLaser;
  UseAddressFile(m, NumberedAddresses(3));
  ASSERT_FALSE(RunSinglePrint(m, MakeBlankRecord(), {"Space", "Esc"}).waiting_for_key);
  EXPECT_EQ(m.printer.bytes(), "");
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000});
}

TEST(SingleAddressPrint, PrinterNotReady) {
  for (const auto& keys : {kSingleNormal, kFileLabels}) {
    // Status 0 is a busy printer; the other one is not busy but out of paper. The default printer
    // kind is dot-matrix, whose check sends nothing, so both leave the output empty.
    for (std::uint8_t status : {std::uint8_t{0}, std::uint8_t{kPrinterReady | kPrinterOutOfPaper}}) {
      {  // Stop at the wait for Esc to see the box.
        TestMachine m;
        m.printer.SetStatus(status);
        UseAddressFile(m, NumberedAddresses(3));
        ASSERT_TRUE(RunSinglePrint(m, MakeBlankRecord(), keys).waiting_for_key);
        EXPECT_EQ(m.Text(31, 10, 22), " Drucker nicht bereit!");
        // The first beep comes as the command starts, the second with the not-ready box.
        EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{1000, 1000}));
      }
      // The run above ends inside the box, so a second machine, with Esc added to its keys, is
      // needed to see the command return and restore the screen.
      TestMachine m;
      m.printer.SetStatus(status);
      UseAddressFile(m, NumberedAddresses(3));
      DrawEditorScreen(m);
      const std::string before = m.Screen();
      std::vector<std::string> with_esc = keys;
      with_esc.push_back("Esc");
      ASSERT_FALSE(RunSinglePrint(m, MakeBlankRecord(), with_esc).waiting_for_key);
      EXPECT_EQ(m.printer.bytes(), "");
      EXPECT_EQ(m.Screen(), before);
    }
  }
}

TEST(SingleAddressPrint, PclPrinterOutOfPaperGetsOnlyTheLineOfTheCheck) {
  for (const auto& keys : {kSingleNormal, kSingleLabels, kFileNormal, kFileLabels}) {
    TestMachine m;
    m.state.printer_kind = kLaser;
    m.printer.SetStatus(kPrinterReady | kPrinterOutOfPaper);
    UseAddressFile(m, NumberedAddresses(3));
    std::vector<std::string> with_esc = keys;
    with_esc.push_back("Esc");
    ASSERT_FALSE(RunSinglePrint(m, MakeBlankRecord(), with_esc).waiting_for_key);
    // The check sends its line because the printer isn't busy, then reports the missing paper, and
    // the job stops before any mode switch could add a second kPcl10. The number of keys tells the
    // four runs apart in a failure message: 4, 1, 5 and 2.
    EXPECT_EQ(m.printer.bytes(), kPcl10) << keys.size();
  }
}

TEST(SingleAddressPrint, FileThatCannotBeOpened) {
  TestMachine m;
  // No address file is written to this machine, so FEHLT.QMD can't be found.
  ASSERT_TRUE(RunSinglePrint(m, MakeBlankRecord(), kFileNormal, "FEHLT.QMD").waiting_for_key);
  EXPECT_EQ(m.Text(51, 4, 21), "   Dateifehler !!    ");
  // The file error beeps at 2000, unlike the 1000 of the start and of the not-ready box.
  EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{1000, 2000}));
  // Not even the mode line has gone out, so the file must be opened before the printer is
  // switched.
  EXPECT_EQ(m.printer.bytes(), "");
  TestMachine n;
  DrawEditorScreen(n);
  const std::string before = n.Screen();
  ASSERT_FALSE(RunSinglePrint(n, MakeBlankRecord(), {"Space", "Return", "Esc"}, "FEHLT.QMD").waiting_for_key);
  EXPECT_EQ(n.Screen(), before);
  EXPECT_EQ(n.printer.bytes(), "");
}

TEST(SingleAddressPrint, AFailingWriteStopsAndTheEditorScreenComesBack) {
  for (const auto& keys : {kSingleNormal, kFileNormal}) {
    TestMachine m;
    UseAddressFile(m, NumberedAddresses(3));
    DrawEditorScreen(m);
    const std::string before = m.Screen();
    m.printer.FailWrite(3);
    ASSERT_TRUE(RunSinglePrint(m, MakeBlankRecord(), keys).waiting_for_key);
    EXPECT_EQ(m.Text(31, 11, 22), "   Bitte neu anwählen ");
    // The third write is the one that fails, and a count of 3 shows that none is tried after it.
    EXPECT_EQ(m.printer.writes(), 3);
    // The same with Esc for the box. The job's key checks would take a waiting
    // Esc for a stop, so the write fails before the first of them.
    TestMachine n;
    UseAddressFile(n, NumberedAddresses(3));
    DrawEditorScreen(n);
    n.printer.FailWrite(1);
    std::vector<std::string> with_esc = keys;
    with_esc.push_back("Esc");
    auto outcome = RunSinglePrint(n, MakeBlankRecord(), with_esc);
    ASSERT_FALSE(outcome.waiting_for_key) << outcome;
    EXPECT_TRUE(ScriptUsedUp(n));
    // The screen saved from m serves for n as well, since both machines drew the same editor
    // screen.
    EXPECT_EQ(n.Screen(), before);
    EXPECT_EQ(n.console.CursorColumn(), 21);
    // The command has returned by now, so a count of 1 also shows that no closing mode line is
    // tried after a failed write.
    EXPECT_EQ(n.printer.writes(), 1);
  }
}

}  // namespace

}  // namespace brevanto
