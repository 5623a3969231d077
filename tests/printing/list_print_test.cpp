// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/list_print.h"

#include <gtest/gtest.h>

#include "printing/print_fixture.h"
#include "shell/dispatch.h"
#include "shell/main_loop.h"

namespace brevanto {

namespace {

using enum PrinterKind;

using namespace print_test;

// Runs "Listendruck" (menu 3, item 1) with the keys given for the two pick lists.
RunOutcome RunListPrint(TestMachine& m, const std::set<int>& fields, bool labels, std::vector<std::string> more = {}) {
  // All keys are queued before the job starts. PickFieldsKeys answers the fields box including its
  // Return, so what follows goes to the box for list or labels.
  for (const auto& key : PickFieldsKeys(fields)) m.keys.Press(key);
  // Labels are what the second box offers unless Space changes it to the list.
  if (!labels) m.keys.Press("Space");
  m.keys.Press("Return");
  // These are read after both boxes, by the warning about too many lines, by the look at the
  // keyboard between addresses, or by a message box.
  for (const auto& key : more) m.keys.Press(key);
  return RunJob(m, [&] { DispatchCommand(m.platform, m.state, 3, 1); });
}

// The left margin of a list line is ten blanks, that of a label line three.
const std::string kTen(10, ' ');
const std::string kThree(3, ' ');

TEST(ListPrint, ChosenFieldsAsListOrLabels) {
  struct Case {
    const char* name;
    PrinterKind kind;
    std::set<int> fields;
    bool labels;
    std::vector<AddressRecord> records;
    std::string bytes;
  };
  const AddressRecord anna = Address({{kVorname, "Anna"}});
  const AddressRecord meier = Address({{kName, "Meier"}, {kVorname, "Bernd"}, {kPlz, "1000"}, {kOrt, "Berlin"}});
  const AddressRecord full = Address({{kTitel, "Dr."},
                                      {kName, "Meier"},
                                      {kStrasse, "Hauptstr. 1"},
                                      {kPlz, "1000"},
                                      {kTelPriv, "030 123"},
                                      {kGeboren, "01.02.60"}});
  // Six field lines, the empty line after the street, the closing line and one filler make the
  // nine lines of a label. The filler count is 7 less the field lines, here 7 - 6. The blank after
  // "1000" is there because ORT is not chosen.
  const std::string six_lines = kThree + Stored(kTitel, "Dr.") + kCrLf + kThree + "Meier" + kCrLf + kThree +
                                Stored(kStrasse, "Hauptstr. 1") + kCrLf + kCrLf + kThree + "1000 " + kCrLf + kThree +
                                "Tel.Privat: " + Stored(kTelPriv, "030 123") + kCrLf + kThree +
                                "Geb. am: " + Stored(kGeboren, "01.02.60") + kCrLf + "\r\r\n" + kCrLf;
  // The street's empty line, the place line, the closing line and 7 - 1 fillers: nine lines.
  std::string place_label = kCrLf + kThree + "1000 Berlin" + kCrLf + "\r\r\n";
  for (int filler = 0; filler < 6; ++filler) place_label += kCrLf;
  // On the needle printer a list is framed by two DC2 lines and ends with a form feed, while
  // labels start with SI, end with DC2 and get no form feed. The laser and deskjet cases begin
  // with one more kPcl10, which the readiness check sends before the boxes open. The frame is sent
  // for an empty file too.
  const Case cases[] = {
      {"only VORNAME leaves its blank",
       kNadel,
       {kVorname},
       false,
       {anna, meier},
       kDc2 + kTen + "Anna " + kCrLf + "\r\r\n" + kTen + "Bernd " + kCrLf + "\r\r\n" + kDc2 + kFormFeedLine},
      {"VORNAME and NAME share a line",
       kNadel,
       {kName, kVorname},
       false,
       {meier},
       kDc2 + kTen + "Bernd Meier" + kCrLf + "\r\r\n" + kDc2 + kFormFeedLine},
      {"PLZ and ORT on labels: nine lines",
       kLaser,
       {kPlz, kOrt},
       true,
       {meier, meier},
       kPcl10 + kPcl10 + kPcl16 + place_label + place_label + kPcl10 + kPcl10},
      {"six field lines on labels: one filler",
       kNadel,
       {kTitel, kName, kStrasse, kPlz, kTelPriv, kGeboren},
       true,
       {full},
       kSi + six_lines + kDc2},
      {"the labelled fields of a list",
       kNadel,
       {kFirma, kBeruf, kFax, kTelBeruf, kBemerk1, kBemerk2},
       false,
       {Address(
           {{kFirma, "ACME"}, {kBeruf, "Koch"}, {kFax, "12"}, {kTelBeruf, "34"}, {kBemerk1, "x"}, {kBemerk2, "y"}})},
       kDc2 + kTen + "Firma: " + Stored(kFirma, "ACME") + kCrLf + kTen + Stored(kBeruf, "Koch") + kCrLf + kTen +
           "BTX/FAX: " + Stored(kFax, "12") + kCrLf + kTen + "Tel.Firma: " + Stored(kTelBeruf, "34") + kCrLf + kTen +
           Stored(kBemerk1, "x") + kCrLf + kTen + Stored(kBemerk2, "y") + kCrLf + "\r\r\n" + kDc2 + kFormFeedLine},
      {"empty file, list", kNadel, {kName}, false, {}, kDc2 + kDc2 + kFormFeedLine},
      {"empty file, labels", kNadel, {kName}, true, {}, kSi + kDc2},
      {"empty file, laser list",
       kLaser,
       {kName},
       false,
       {},
       kPcl10 + kPcl10 + kPcl10 + kPcl10 + kPcl10 + kFormFeedLine},
      {"empty file, deskjet labels", kDeskjet, {kName}, true, {}, kPcl10 + kPcl10 + kPcl16 + kPcl10 + kPcl10},
  };
  for (const auto& c : cases) {
    TestMachine m;
    m.state.printer_kind = c.kind;
    UseAddressFile(m, c.records);
    auto outcome = RunListPrint(m, c.fields, c.labels);
    // A job still waiting here wanted a key the script does not have, for example for a message
    // box nobody expected. Its bytes would be incomplete and not worth comparing.
    ASSERT_FALSE(outcome.waiting_for_key) << c.name << ": " << outcome;
    EXPECT_EQ(m.printer.bytes(), c.bytes) << c.name;
    EXPECT_FALSE(m.state.address_file.IsOpen()) << c.name;
  }
}

TEST(ListPrint, FormFeedAfterEveryPageOfAddresses) {
  struct Case {
    std::set<int> fields;
    int addresses, per_page;
  };
  // An address takes its L field lines and a closing line, and a page has 65 lines. So 65 / (3 +
  // 1) gives 16 addresses, 65 / (1 + 1) gives 32 and 65 / (12 + 1) gives 5, the rest of the page
  // staying empty.
  const Case cases[] = {
      {{kName, kStrasse, kOrt}, 100, 16},                        // L = 3
      {{kName, kVorname}, 70, 32},                               // L = 1
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 12, 5},  // L = 12
  };
  for (const auto& c : cases) {
    TestMachine m;
    UseAddressFile(m, NumberedAddresses(c.addresses));
    ASSERT_FALSE(RunListPrint(m, c.fields, false).waiting_for_key);
    const auto pages = Pages(m.printer.bytes());
    const int full_pages = c.addresses / c.per_page;
    // 100 addresses at 16 to a page fill 6 pages and leave 4 on a seventh. With the empty piece
    // behind the last form feed that makes 8, or 6 + 2. No case divides evenly, so there is always
    // a page with a remainder.
    ASSERT_EQ(static_cast<int>(pages.size()), full_pages + 2)
        << c.addresses;  // the last piece follows the closing feed
    // Every address ends in one "\r\r\n", so counting those counts the addresses on a page.
    for (int page = 0; page < full_pages; ++page)
      EXPECT_EQ(Count(pages[page], "\r\r\n"), c.per_page) << "page " << page;
    EXPECT_EQ(Count(pages[full_pages], "\r\r\n"), c.addresses % c.per_page);
    // The closing DC2 line belongs to the last page, before its form feed.
    EXPECT_EQ(pages[full_pages].substr(pages[full_pages].size() - kDc2.size()), kDc2);
    EXPECT_EQ(pages.back(), "");
  }
}

TEST(ListPrint, TooManyLinesOnLabelsAsksFirst) {
  // Ten fields but eight lines, since VORNAME shares a line with NAME and ORT with PLZ. Seven is
  // the most a label takes without asking.
  const std::set<int> eight_lines = {kTitel, kName, kVorname, kStrasse, kPlz, kOrt, kTelPriv, kGeboren, kFirma, kBeruf};
  {  // The warning waits; a capital J, other keys and extended keys do nothing.
    TestMachine m;
    UseAddressFile(m, NumberedAddresses(1));
    auto outcome = RunListPrint(m, eight_lines, true, {"J", "x", "Up", "F3"});
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(m.Text(41, 5, 32), "   Achtung: Zu viele Daten !    ");
    EXPECT_EQ(m.Text(41, 6, 32), "   Trotzdem drucken ? (J/N/ESC) ");
    EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});
    // The question comes before the first byte, so a refusal leaves no half-begun label in the
    // printer.
    EXPECT_EQ(m.printer.bytes(), "");
  }
  for (const char* refusal : {"n", "Esc"}) {
    TestMachine m;
    UseAddressFile(m, NumberedAddresses(1));
    // The capital J in front shows that it is passed over: were it taken as a yes, the printer
    // would get bytes.
    ASSERT_FALSE(RunListPrint(m, eight_lines, true, {"J", refusal}).waiting_for_key);
    EXPECT_EQ(m.printer.bytes(), "") << refusal;
  }
  {  // A small j prints: ten lines to a label, no filler.
    TestMachine m;
    UseAddressFile(m, NumberedAddresses(2));
    ASSERT_FALSE(RunListPrint(m, eight_lines, true, {"J", "j"}).waiting_for_key);
    const std::string& bytes = m.printer.bytes();
    ASSERT_EQ(bytes.substr(0, kSi.size()), kSi);
    // Cuts off the SI line in front and the DC2 line behind, so that only the line ends of the
    // labels are counted.
    const std::string labels = bytes.substr(kSi.size(), bytes.size() - kSi.size() - kDc2.size());
    // Two labels of ten lines: eight field lines, the empty line after the street and the closing
    // line.
    EXPECT_EQ(Count(labels, "\n"), 20);
    EXPECT_EQ(labels.substr(labels.size() - 3), "\r\r\n");  // no filler after the closing line
    EXPECT_EQ(bytes.substr(bytes.size() - kDc2.size()), kDc2);
  }
  {  // Seven field lines need no confirmation and no filler.
    TestMachine m;
    UseAddressFile(m, NumberedAddresses(1));
    ASSERT_FALSE(RunListPrint(m, {kTitel, kName, kStrasse, kPlz, kTelPriv, kGeboren, kFirma}, true).waiting_for_key);
    // Nine lines of the label, that is 7 fields, the empty line and the closing line, and one line
    // end each in the SI and DC2 lines.
    EXPECT_EQ(Count(m.printer.bytes(), "\n"), 9 + 2);
    EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{});
  }
}

TEST(ListPrint, NothingPrintedWhenLeftOrEmpty) {
  struct Case {
    const char* name;
    PrinterKind kind;
    std::vector<std::string> keys;
    std::string bytes;
  };
  std::vector<std::string> no_field = PickFieldsKeys({});
  // The keys from PickFieldsKeys already close the fields box, so this Return answers the second
  // one. The job gives up only after both.
  no_field.push_back("Return");
  const Case cases[] = {
      {"Esc in the fields box", kNadel, {"Space", "Esc"}, ""},
      {"Esc in the mode box", kNadel, {"Space", "Return", "Esc"}, ""},
      {"no field chosen", kNadel, no_field, ""},
      // The readiness check before the boxes has already sent its line to a PCL printer.
      {"Esc in the fields box, laser", kLaser, {"Esc"}, kPcl10},
  };
  for (const auto& c : cases) {
    TestMachine m;
    m.state.printer_kind = c.kind;
    UseAddressFile(m, NumberedAddresses(3));
    for (const auto& key : c.keys) m.keys.Press(key);
    auto outcome = RunJob(m, [&] { DispatchCommand(m.platform, m.state, 3, 1); });
    ASSERT_FALSE(outcome.waiting_for_key) << c.name << ": " << outcome;
    // Without this a job that ended before reaching the box in question would pass as well, since
    // it prints nothing either.
    EXPECT_TRUE(ScriptUsedUp(m)) << c.name;
    EXPECT_EQ(m.printer.bytes(), c.bytes) << c.name;
  }
}

TEST(ListPrint, EscBetweenAddressesStopsAfterTheOnePrinted) {
  // The keyboard is looked at once after each address, and one key is taken each time. With two
  // keys before Esc, the first x goes after Name1, the second after Name2, and Esc stops the job
  // after Name3.
  for (auto [before_esc, printed] : {std::pair{0, 1}, {1, 2}, {2, 3}}) {
    TestMachine m;
    UseAddressFile(m, NumberedAddresses(5));
    std::vector<std::string> keys(static_cast<std::size_t>(before_esc), "x");
    keys.push_back("Esc");
    ASSERT_FALSE(RunListPrint(m, {kName}, false, keys).waiting_for_key);
    std::string expected = kDc2;
    for (int n = 1; n <= printed; ++n) expected += kTen + "Name" + std::to_string(n) + kCrLf + "\r\r\n";
    EXPECT_EQ(m.printer.bytes(), expected) << printed;  // no normal-print line, no form feed
    EXPECT_FALSE(m.state.address_file.IsOpen());
  }
}

TEST(ListPrint, PrinterNotReadyTellsAndPrintsNothing) {
  struct Case {
    PrinterKind kind;
    std::uint8_t status;
    std::string bytes;
  };
  // The bytes show how far the check came. A printer that is not busy gets the PCL line first and
  // is then found out of paper or in error; a busy one gets nothing. The needle printer gets no
  // such line in either case.
  const Case cases[] = {
      {kNadel, kPrinterSelected, ""},  // busy
      {kNadel, kPrinterReady | kPrinterOutOfPaper, ""},
      {kDeskjet, kPrinterReady | kPrinterIoError, kPcl10},
      {kLaser, kPrinterReady | kPrinterOutOfPaper, kPcl10},
      {kLaser, kPrinterIoError, ""},  // busy too: nothing at all
  };
  for (const auto& c : cases) {
    TestMachine m;
    m.state.printer_kind = c.kind;
    m.printer.SetStatus(c.status);
    UseAddressFile(m, NumberedAddresses(2));
    // Closes the message box, which would otherwise keep the job waiting.
    m.keys.Press("Esc");
    auto outcome = RunJob(m, [&] { DispatchCommand(m.platform, m.state, 3, 1); });
    ASSERT_FALSE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(m.Text(31, 10, 22), " Drucker nicht bereit!") << c.kind << " " << int(c.status);
    EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000});
    EXPECT_EQ(m.printer.bytes(), c.bytes);
  }
}

TEST(ListPrint, NoFileChosen) {
  for (const char* name : {"", "FEHLT.QMD"}) {
    TestMachine m;
    AddressFile file(m.files);
    // The empty name leaves just "C:\\", the other a path to a file that is not on the drive. Both
    // have to end in the same message.
    file.Bind(std::string("C:\\") + name);
    m.keys.Press("Esc");
    // With a laser printer the readiness check would send its line, so the empty output below also
    // shows that the file is checked before the printer is touched.
    auto outcome = RunJob(m, [&] { ListPrint(m.platform, file, name, kLaser); });
    ASSERT_FALSE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(m.Text(51, 4, 21), " Keine Datei gewählt ") << name;
    EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});
    EXPECT_EQ(m.printer.bytes(), "");
  }
}

TEST(ListPrint, AFailingWriteStopsTheJobAndTheProgramGoesOn) {
  TestMachine m;
  UseAddressFile(m, NumberedAddresses(3));
  m.printer.FailWrite(3);  // the DC2 line and the first address line go out, then the device is gone
  // The Esc is for the message about the printer, not for stopping the list. That the script is
  // used up shows the message did wait for it.
  auto outcome = RunListPrint(m, {kName, kStrasse}, false, {"Esc"});
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_TRUE(ScriptUsedUp(m));
  EXPECT_EQ(m.printer.bytes(), kDc2 + kTen + "Name1" + kCrLf);
  EXPECT_EQ(m.printer.writes(), 3);  // nothing more was tried after the failure
  EXPECT_EQ(m.Text(31, 10, 22), " Drucker nicht bereit!");
  EXPECT_EQ(m.Text(31, 11, 22), "   Bitte neu anwählen ");
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000});
  // The file must be closed on the way out after a failure too, as after a finished print.
  EXPECT_FALSE(m.state.address_file.IsOpen());
}

TEST(ListPrint, ReachedByF8AndFromTheMenu) {
  // F8 works as a shortcut, while Return takes the item the menu stands on, with menu 3 open.
  for (const char* key : {"F8", "Return"}) {
    TestMachine m;
    m.state.menu_number = 3;
    UseAddressFile(m, NumberedAddresses(1));
    m.keys.Press(key);
    for (const auto& k : PickFieldsKeys({kName})) m.keys.Press(k);
    m.keys.Press({"Space", "Return"});
    auto outcome = RunJob(m, [&] { MainLoopPass(m.platform, m.state); });
    ASSERT_FALSE(outcome.waiting_for_key) << key << ": " << outcome;
    EXPECT_EQ(m.printer.bytes(), kDc2 + kTen + "Name1" + kCrLf + "\r\r\n" + kDc2 + kFormFeedLine) << key;
  }
}

TEST(ListPrint, FieldLineCount) {
  auto choice = [](std::set<int> fields) {
    FieldChoice c;
    // Fields are numbered from 1 and the array from 0, so a field number of 0 must not be passed
    // in.
    for (int f : fields) c.fields[static_cast<std::size_t>(f - 1)] = true;
    return c;
  };
  EXPECT_EQ(FieldLineCount(choice({})), 0);
  EXPECT_EQ(FieldLineCount(choice({kName, kVorname})), 1);
  EXPECT_EQ(FieldLineCount(choice({kPlz, kOrt})), 1);
  EXPECT_EQ(FieldLineCount(choice({kName, kOrt})), 2);
  // Fourteen fields less the two that share a line with another. NAME and ORT above belong to
  // different pairs and so keep a line each.
  EXPECT_EQ(FieldLineCount(choice({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})), 12);
}

}  // namespace

}  // namespace brevanto
