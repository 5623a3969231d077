// SPDX-License-Identifier: GPL-3.0-or-later
// The print commands on address files as another program or a damaged disk may
// leave them: each sends the printer what it sends for the same file with
// well-formed fields, so no byte behind a field's length reaches the paper.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "printing/print_fixture.h"
#include "printing/single_address_print.h"
#include "shell/dispatch.h"
#include "support/malformed_addresses.h"

namespace brevanto {

namespace {

using namespace print_test;

void Dispatch(TestMachine& m, int item) { DispatchCommand(m.platform, m.state, 3, item); }

std::vector<PrintCommand> Commands() {
  // Every field is taken, so that a bad length in any of them would show on the paper.
  std::vector<std::string> list_all = PickFieldsKeys({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  list_all.insert(list_all.end(), {"Space", "Return"});
  // Six fields but only four lines, which stays below the limit for labels. More than seven lines
  // would bring up the warning, and these keys have no answer for it.
  std::vector<std::string> labels = PickFieldsKeys({kTitel, kName, kVorname, kStrasse, kPlz, kOrt});
  labels.push_back("Return");
  // Goes past the menu and calls the editor's print directly with a file object of its own. The
  // record on screen is blank, as the keys choose the whole file.
  auto single = [](TestMachine& m) {
    AddressFile file(m.files);
    file.Bind("A.QMD");
    PrintSingleAddress(m.platform, file, MakeBlankRecord(), m.state.printer_kind);
  };
  return {
      {"list of every field", list_all, [](TestMachine& m) { Dispatch(m, 1); }},
      {"list on labels", labels, [](TestMachine& m) { Dispatch(m, 1); }},
      {"normal print", {}, [](TestMachine& m) { Dispatch(m, 2); }},
      {"label print", {}, [](TestMachine& m) { Dispatch(m, 3); }},
      {"whole file from the editor, labels", {"Space", "Return"}, single},
      {"whole file from the editor, normal", {"Space", "Down", "Down", "Space", "Return"}, single},
  };
}

std::string Printed(const std::string& bytes, const PrintCommand& command) {
  // A new machine for each print, so the bytes returned come from this one job.
  TestMachine m;
  m.drive.WriteFile("A.QMD", bytes);
  m.state.file_name = "A.QMD";
  m.state.full_path = "C:\\A.QMD";
  m.state.address_file.Bind(m.state.full_path);
  for (const auto& key : command.keys) m.keys.Press(key);
  const RunOutcome outcome = RunJob(m, [&] { command.run(m); });
  // EXPECT and not ASSERT, because ASSERT leaves with a plain return and cannot stand in a
  // function that returns a value.
  EXPECT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.ReadFile("A.QMD"), bytes);  // printing only reads
  return m.printer.bytes();
}

TEST(MalformedPrintFiles, EveryPrintSendsWhatItSendsForTheWellFormedFile) {
  const auto commands = Commands();
  // The fixed seed gives the same files on every run, so a round named in a failure can be
  // repeated. Shape and file draw from the same generator, and changing their order changes all
  // later files.
  std::mt19937 rng(1993);
  for (int round = 0; round < 30; ++round) {
    const auto shape = malformed::RandomShape(rng, 11);
    const std::string raw = malformed::RandomAddressFile(rng, shape.records, shape.tail);
    const std::string canonical = malformed::CanonicalAddressFile(raw);
    for (const PrintCommand& command : commands) {
      SCOPED_TRACE(std::string(command.name) + ", round " + std::to_string(round) + ", records " +
                   std::to_string(shape.records) + ", tail " + std::to_string(shape.tail));
      const std::string from_raw = Printed(raw, command);
      // Two empty outputs would be equal as well. A file with records must therefore have sent at
      // least one line.
      if (shape.records > 0) {
        EXPECT_NE(from_raw.find("\r\n"), std::string::npos);
      }
      EXPECT_EQ(from_raw, Printed(canonical, command));
    }
    // Ends after the first round that failed, once all commands have had their turn on that file.
    if (HasFailure()) return;
  }
}

}  // namespace

}  // namespace brevanto
