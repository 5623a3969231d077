// SPDX-License-Identifier: GPL-3.0-or-later
// The print commands on the real printer port: the bytes a job sends arrive
// unchanged in a file and at the other end of a pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/host_printer_port.h"
#include "printing/print_fixture.h"
#include "printing/single_address_print.h"
#include "shell/dispatch.h"
#include "support/host_files_for_tests.h"

namespace brevanto {

namespace {

using namespace print_test;

// Runs "Normaldruck" once on the recording printer and once on the host port
// of the setting; returns both streams.
std::pair<std::string, std::string> PrintBothWays(const std::string& setting, const std::string& output_path) {
  const auto records = NumberedAddresses(12);
  std::string recorded;
  {
    TestMachine m;
    m.state.printer_kind = PrinterKind::kLaser;
    UseAddressFile(m, records);
    EXPECT_FALSE(RunJob(m, [&] { DispatchCommand(m.platform, m.state, 3, 2); }).waiting_for_key);
    recorded = m.printer.bytes();
  }
  {
    TestMachine m;
    m.state.printer_kind = PrinterKind::kLaser;
    UseAddressFile(m, records);
    auto port = HostPrinterPort::Open(setting);
    EXPECT_TRUE(port->IsOpen()) << setting;
    Platform platform{m.console, m.clock, m.files, *port, m.commands};
    EXPECT_FALSE(RunJob(m, [&] { DispatchCommand(platform, m.state, 3, 2); }).waiting_for_key);
  }  // the port closed: the pipe's command has finished
  return {recorded, ReadAll(output_path)};
}

TEST(PrintThroughHostPort, ToAFileAndThroughAPipe) {
  TempDrive scratch;
  const std::string file = scratch.HostPath("LPT1.PRN");
  const std::string piped = scratch.HostPath("PIPED.PRN");
  for (const auto& [setting, output] : {std::pair{file, file}, {"|tee " + piped, piped}}) {
    auto [recorded, delivered] = PrintBothWays(setting, output);
    ASSERT_GT(recorded.size(), 1000u);
    EXPECT_EQ(Count(recorded, "\x0c"), 2);  // before the 10th address and at the end
    EXPECT_EQ(delivered, recorded) << setting;
  }
}

TEST(PrintThroughHostPort, APipeWhoseCommandEndsEarlyStopsTheJob) {
  TestMachine m;
  UseAddressFile(m, NumberedAddresses(2000));
  auto port = HostPrinterPort::Open("|head -c 10");
  Platform platform{m.console, m.clock, m.files, *port, m.commands};
  // The run ends in the not-ready box's wait for Esc (a waiting Esc would stop the job instead).
  auto outcome = RunJob(m, [&] { DispatchCommand(platform, m.state, 3, 2); });
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(31, 10, 22), " Drucker nicht bereit!");
  // The failed job is over: the next print runs the command afresh.
  EXPECT_EQ(port->Status(), kPrinterReady);
}

// A spooler stand-in: keeps each job it is given as a file of its own, 1, 2, ...
std::string JobKeeper(TempDrive& scratch) {
  const std::string jobs = scratch.HostPath("JOBS");
  std::filesystem::create_directory(jobs);
  const std::string script = scratch.HostPath("KEEP");
  std::ofstream(script) << "#!/bin/sh\nn=$(ls " << jobs << " | wc -l)\ncat >" << jobs << "/$((n + 1))\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

int JobFiles(TempDrive& scratch) {
  const std::filesystem::path jobs = scratch.HostPath("JOBS");
  return static_cast<int>(
      std::distance(std::filesystem::directory_iterator(jobs), std::filesystem::directory_iterator()));
}

// Laser printer behind a pipe: a list print cancelled in its box starts no
// command; a list print and a normal print are two runs of the command, each
// with exactly the bytes of its print.
TEST(PrintThroughHostPort, APipeRunsItsCommandOncePerPrint) {
  const auto records = NumberedAddresses(12);
  const std::vector<std::string> list_keys = [] {
    auto keys = PickFieldsKeys({kName, kVorname});
    keys.insert(keys.end(), {"Space", "Return"});
    return keys;
  }();
  std::vector<std::string> recorded;
  {
    TestMachine m;
    m.state.printer_kind = PrinterKind::kLaser;
    UseAddressFile(m, records);
    for (const auto& key : list_keys) m.keys.Press(key);
    RunJob(m, [&] {
      DispatchCommand(m.platform, m.state, 3, 1);
      DispatchCommand(m.platform, m.state, 3, 2);
    });
    recorded = m.printer.jobs();
    ASSERT_EQ(recorded.size(), 2u);
  }
  TempDrive scratch;
  TestMachine m;
  m.state.printer_kind = PrinterKind::kLaser;
  UseAddressFile(m, records);
  auto port = HostPrinterPort::Open("|" + JobKeeper(scratch));
  Platform platform{m.console, m.clock, m.files, *port, m.commands};
  m.keys.Press("Esc");  // leaves the field box: nothing printed
  for (const auto& key : list_keys) m.keys.Press(key);
  auto outcome = RunJob(m, [&] {
    DispatchCommand(platform, m.state, 3, 1);
    EXPECT_EQ(JobFiles(scratch), 0);
    DispatchCommand(platform, m.state, 3, 1);
    // The print's job is complete as soon as the command returns.
    EXPECT_EQ(ReadAll(scratch.HostPath("JOBS/1")), recorded[0]);
    DispatchCommand(platform, m.state, 3, 2);
  });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(JobFiles(scratch), 2);
  EXPECT_EQ(ReadAll(scratch.HostPath("JOBS/2")), recorded[1]);
}

TEST(PrintThroughHostPort, ASpoolerCommandThatFailsIsReportedAsNotReady) {
  TempDrive scratch;
  const std::string script = scratch.HostPath("REFUSE");
  std::ofstream(script) << "#!/bin/sh\ncat >/dev/null\nexit 1\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  TestMachine m;
  UseAddressFile(m, NumberedAddresses(3));
  auto port = HostPrinterPort::Open("|" + script);
  Platform platform{m.console, m.clock, m.files, *port, m.commands};
  auto outcome = RunJob(m, [&] { DispatchCommand(platform, m.state, 3, 2); });
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(31, 10, 22), " Drucker nicht bereit!");
  EXPECT_EQ(m.Text(31, 11, 22), "   Bitte neu anwählen ");
}

// A printer that takes nothing (a FIFO whose reader never reads), the usual
// stall limit of 30 seconds: Esc half a second into the wait ends the job.
TEST(PrintThroughHostPort, EscEndsAJobOnAStalledPrinter) {
  TempDrive scratch;
  const std::string fifo = scratch.HostPath("STALLED");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  TestMachine m;
  UseAddressFile(m, NumberedAddresses(2000));  // far more than the FIFO holds
  const std::string before = m.Screen();
  auto port = HostPrinterPort::Open(fifo);
  ASSERT_EQ(port->channel(), HostPrinterPort::Channel::kDevice);
  Platform platform{m.console, m.clock, m.files, *port, m.commands};
  m.keys.After(500).Press("Esc");
  auto outcome = RunJob(m, [&] { DispatchCommand(platform, m.state, 3, 2); });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_TRUE(ScriptUsedUp(m));
  EXPECT_EQ(m.Screen(), before);  // no box: the job ended as after Esc
  EXPECT_FALSE(m.state.address_file.IsOpen());
  EXPECT_TRUE(port->Status() & kPrinterNotBusy);
  close(reader);
}

// The end of a job waits for its command; a key typed meanwhile is kept for
// what comes after the print (only a command that takes long gets its Esc).
TEST(PrintThroughHostPort, AKeyTypedAheadOfAQuickSpoolerIsKept) {
  TempDrive scratch;
  TestMachine m;
  UseAddressFile(m, NumberedAddresses(1));
  auto port = HostPrinterPort::Open("|" + JobKeeper(scratch));
  Platform platform{m.console, m.clock, m.files, *port, m.commands};
  m.keys.Press({"Return", "q"});  // the address as a label, then q at once
  std::uint8_t after_the_print = 0;
  auto outcome = RunJob(m, [&] {
    AddressFile file(m.files);
    file.Bind("ADR.QMD");
    PrintSingleAddress(platform, file, NumberedAddresses(1)[0], PrinterKind::kNadel);
    after_the_print = m.console.NextKeyByte();
  });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(after_the_print, 'q');
  EXPECT_EQ(JobFiles(scratch), 1);
}

}  // namespace

}  // namespace brevanto
