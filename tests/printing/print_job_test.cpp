// SPDX-License-Identifier: GPL-3.0-or-later
// One print, one job: every print command ends its job on the printer port
// when it ends, however it ends; a print cancelled before it printed starts no
// spooler job; a spooler that fails the job and a printer that stalls are
// reported, and Esc reaches a stalled printer.
#include <gtest/gtest.h>

#include <functional>

#include "printing/print_fixture.h"
#include "printing/single_address_print.h"
#include "shell/dispatch.h"

namespace brevanto {

namespace {

using namespace print_test;

std::function<void(TestMachine&)> MenuItem(int item) {
  return [item](TestMachine& m) { DispatchCommand(m.platform, m.state, 3, item); };
}

std::function<void(TestMachine&)> FromTheEditor() {
  return [](TestMachine& m) {
    AddressFile file(m.files);
    file.Bind("ADR.QMD");
    PrintSingleAddress(m.platform, file, Address({{kName, "Meier"}}), m.state.printer_kind);
  };
}

std::vector<std::string> Then(std::vector<std::string> keys, std::initializer_list<std::string> more) {
  keys.insert(keys.end(), more);
  return keys;
}

std::vector<PrintCommand> AllPrintCommands() {
  return {
      {"list", Then(PickFieldsKeys({kName, kVorname}), {"Space", "Return"}), MenuItem(1), true},
      {"list on labels", Then(PickFieldsKeys({kName, kOrt}), {"Return"}), MenuItem(1), true},
      {"normal print", {}, MenuItem(2), true},
      {"label print", {}, MenuItem(3), true},
      {"single address", {"Down", "Down", "Space", "Return"}, FromTheEditor(), false},
      {"whole file from the editor", {"Space", "Return"}, FromTheEditor(), true},
  };
}

// Runs the command on a machine with 12 numbered addresses; `extra` keys come
// after the command's own.
RunOutcome RunCommand(TestMachine& m, const PrintCommand& command, std::initializer_list<std::string> extra = {}) {
  for (const auto& key : command.keys) m.keys.Press(key);
  for (const auto& key : extra) m.keys.Press(key);
  return RunJob(m, [&] { command.run(m); });
}

void Prepare(TestMachine& m, PrinterKind kind) {
  m.state.printer_kind = kind;
  UseAddressFile(m, NumberedAddresses(12));
}

bool NotReadyBoxShown(const TestMachine& m) { return m.Text(31, 10, 22) == " Drucker nicht bereit!"; }

TEST(PrintJob, EveryPrintIsOneJobEndedWhereItsBytesEnd) {
  for (PrinterKind kind : {PrinterKind::kNadel, PrinterKind::kLaser}) {
    for (const auto& command : AllPrintCommands()) {
      const std::string label = std::string(command.name) + " on " + std::string(PrinterKindText(kind));
      TestMachine m;
      Prepare(m, kind);
      auto outcome = RunCommand(m, command);
      ASSERT_FALSE(outcome.waiting_for_key) << label << ": " << outcome;
      ASSERT_EQ(m.printer.jobs().size(), 1u) << label;
      EXPECT_EQ(m.printer.jobs().front(), m.printer.bytes()) << label;
      EXPECT_EQ(m.printer.job_ends(), 1) << label;
    }
  }
}

TEST(PrintJob, TwoPrintsAreTwoJobs) {
  TestMachine m;
  Prepare(m, PrinterKind::kLaser);
  const auto commands = AllPrintCommands();
  for (const auto& key : commands[0].keys) m.keys.Press(key);
  auto outcome = RunJob(m, [&] {
    commands[0].run(m);
    commands[2].run(m);
  });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  ASSERT_EQ(m.printer.jobs().size(), 2u);
  EXPECT_EQ(m.printer.jobs()[0] + m.printer.jobs()[1], m.printer.bytes());
  // The second job begins with its own readiness line: nothing of the first is in it.
  EXPECT_EQ(m.printer.jobs()[1].substr(0, kPcl10.size()), kPcl10);
  EXPECT_EQ(m.printer.jobs()[0].substr(m.printer.jobs()[0].size() - kFormFeedLine.size()), kFormFeedLine);
}

TEST(PrintJob, AJobEndsAlsoWhenItIsStoppedOrFails) {
  enum class Ending { kEscBetweenAddresses, kNotReady, kWriteFails };
  for (Ending ending : {Ending::kEscBetweenAddresses, Ending::kNotReady, Ending::kWriteFails}) {
    for (const auto& command : AllPrintCommands()) {
      if (ending == Ending::kEscBetweenAddresses && !command.loops_over_the_file) continue;
      const std::string label = std::string(command.name) + " ending " + std::to_string(static_cast<int>(ending));
      TestMachine m;
      Prepare(m, PrinterKind::kLaser);
      if (ending == Ending::kNotReady) m.printer.SetStatus(kPrinterSelected);  // busy
      if (ending == Ending::kWriteFails) m.printer.FailWrite(4);
      // Esc stops the job, or (not ready) closes the box the check put up;
      // a failed write leaves its box waiting for Esc.
      auto outcome = ending == Ending::kWriteFails ? RunCommand(m, command) : RunCommand(m, command, {"Esc"});
      EXPECT_EQ(outcome.waiting_for_key, ending == Ending::kWriteFails) << label << ": " << outcome;
      EXPECT_EQ(m.printer.job_ends(), 1) << label << ": " << outcome;
      EXPECT_EQ(m.printer.OpenJob(), "") << label;
      EXPECT_EQ(m.printer.jobs().size(), ending == Ending::kNotReady ? 0u : 1u) << label;
      if (ending == Ending::kWriteFails) {
        EXPECT_TRUE(NotReadyBoxShown(m)) << label;
      }
      EXPECT_FALSE(m.printer.HasStopCheck()) << label;  // the job took its stop check along
    }
  }
}

// A pipe to a spooler holds the readiness check's line back: a print that is
// cancelled after the check starts no spooler job (a laser printer would eject
// a blank page for it).
TEST(PrintJob, APrintCancelledBeforeItPrintsStartsNoSpoolerJob) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::function<void(TestMachine&)> run;
    std::uint8_t status;
  };
  const Case cases[] = {
      {"Esc in the list's field box", {"Esc"}, MenuItem(1), kPrinterReady},
      {"Esc in the list's mode box", Then(PickFieldsKeys({kName}), {"Esc"}), MenuItem(1), kPrinterReady},
      {"no field chosen", Then(PickFieldsKeys({}), {"Space", "Return"}), MenuItem(1), kPrinterReady},
      {"too many lines for labels, answered n",
       Then(PickFieldsKeys({kTitel, kName, kStrasse, kPlz, kTelPriv, kGeboren, kFirma, kBeruf}), {"Return", "n"}),
       MenuItem(1), kPrinterReady},
      {"Esc in the editor's print box", {"Esc"}, FromTheEditor(), kPrinterReady},
      {"list, out of paper", {"Esc"}, MenuItem(1), kPrinterReady | kPrinterOutOfPaper},
      {"normal print, out of paper", {"Esc"}, MenuItem(2), kPrinterReady | kPrinterOutOfPaper},
      {"label print, out of paper", {"Esc"}, MenuItem(3), kPrinterReady | kPrinterOutOfPaper},
      {"editor, out of paper", {"Return", "Esc"}, FromTheEditor(), kPrinterReady | kPrinterOutOfPaper},
  };
  for (const auto& c : cases) {
    for (PrinterKind kind : {PrinterKind::kLaser, PrinterKind::kDeskjet}) {
      TestMachine m;
      Prepare(m, kind);
      m.printer.HoldUntilJobPrints();
      m.printer.SetStatus(c.status);
      for (const auto& key : c.keys) m.keys.Press(key);
      auto outcome = RunJob(m, [&] { c.run(m); });
      EXPECT_FALSE(outcome.waiting_for_key) << c.name << ": " << outcome;
      EXPECT_TRUE(ScriptUsedUp(m)) << c.name;
      EXPECT_EQ(m.printer.bytes(), "") << c.name << " on " << kind;
      EXPECT_TRUE(m.printer.jobs().empty()) << c.name << " on " << kind;
    }
  }
}

// Held or not, a print that goes ahead sends the same bytes in the same order.
TEST(PrintJob, TheHeldReadinessLineGoesWithThePrint) {
  for (const auto& command : AllPrintCommands()) {
    TestMachine direct, spooled;
    for (TestMachine* m : {&direct, &spooled}) {
      Prepare(*m, PrinterKind::kLaser);
      if (m == &spooled) m->printer.HoldUntilJobPrints();
      auto outcome = RunCommand(*m, command);
      ASSERT_FALSE(outcome.waiting_for_key) << command.name << ": " << outcome;
    }
    EXPECT_EQ(spooled.printer.bytes(), direct.printer.bytes()) << command.name;
    EXPECT_EQ(spooled.printer.bytes().substr(0, 2 * kPcl10.size()), kPcl10 + kPcl10) << command.name;
    EXPECT_EQ(spooled.printer.jobs().size(), 1u) << command.name;
  }
}

TEST(PrintJob, ASpoolerThatFailsTheJobIsReportedAsNotReady) {
  for (const auto& command : AllPrintCommands()) {
    TestMachine reference;
    Prepare(reference, PrinterKind::kNadel);
    RunCommand(reference, command);

    TestMachine m;
    Prepare(m, PrinterKind::kNadel);
    m.printer.FailNextJobEnd();
    auto outcome = RunCommand(m, command);
    // The whole job went out, then the box waits for Esc.
    ASSERT_TRUE(outcome.waiting_for_key) << command.name << ": " << outcome;
    EXPECT_TRUE(NotReadyBoxShown(m)) << command.name;
    EXPECT_EQ(m.Text(31, 11, 22), "   Bitte neu anwählen ") << command.name;
    EXPECT_EQ(m.sound.Frequencies().back(), 1000) << command.name;
    EXPECT_EQ(m.printer.bytes(), reference.printer.bytes()) << command.name;
  }
}

// The printer takes nothing from the third write on; the user presses Esc two
// seconds later.
TEST(PrintJob, EscReachesAStalledPrinter) {
  for (const auto& command : AllPrintCommands()) {
    TestMachine reference;
    Prepare(reference, PrinterKind::kNadel);
    reference.printer.FailWrite(3);  // keeps what the first two writes sent
    RunCommand(reference, command);

    TestMachine m;
    Prepare(m, PrinterKind::kNadel);
    const std::string before = m.Screen();
    m.printer.StallWrite(3);
    for (const auto& key : command.keys) m.keys.Press(key);
    m.keys.After(2000).Press("Esc");
    auto outcome = RunJob(m, [&] { command.run(m); });
    ASSERT_FALSE(outcome.waiting_for_key) << command.name << ": " << outcome;
    EXPECT_TRUE(ScriptUsedUp(m)) << command.name;
    // Esc came through while the write waited: within about 40 checks of 50 ms.
    EXPECT_GE(m.printer.stop_checks(), 39) << command.name;
    EXPECT_LE(m.printer.stop_checks(), 41) << command.name;
    // The job stops as after Esc: no message, nothing more sent, the job ended.
    EXPECT_FALSE(NotReadyBoxShown(m)) << command.name;
    EXPECT_EQ(m.printer.bytes(), reference.printer.bytes()) << command.name;
    EXPECT_EQ(m.printer.job_ends(), 1) << command.name;
    EXPECT_FALSE(m.state.address_file.IsOpen()) << command.name;
    if (std::string(command.name) == "normal print" || std::string(command.name) == "label print") {
      EXPECT_EQ(m.Screen(), before) << command.name;
    }
  }
}

TEST(PrintJob, AStalledPrinterWithoutAKeyTimesOutAsNotReady) {
  for (const auto& command : AllPrintCommands()) {
    TestMachine m;
    Prepare(m, PrinterKind::kNadel);
    m.printer.StallWrite(3);
    auto outcome = RunCommand(m, command);
    ASSERT_TRUE(outcome.waiting_for_key) << command.name << ": " << outcome;
    EXPECT_EQ(m.printer.stop_checks(), RecordingPrinter::kStallChecks) << command.name;
    EXPECT_TRUE(NotReadyBoxShown(m)) << command.name;
    EXPECT_EQ(m.printer.job_ends(), 1) << command.name;
  }
}

}  // namespace

}  // namespace brevanto
