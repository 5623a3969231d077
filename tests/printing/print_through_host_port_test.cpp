// The print commands on the real printer port: the bytes a job sends arrive
// unchanged in a file and at the other end of a pipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host_printer_port.h"
#include "printing/print_fixture.h"
#include "shell/dispatch.h"

namespace {

using namespace print_test;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Runs "Normaldruck" once on the recording printer and once on the host port
// of the setting; returns both streams.
std::pair<std::string, std::string> PrintBothWays(const std::string& setting, const std::string& output_path) {
  const auto records = NumberedAddresses(12);
  std::string recorded;
  {
    TestMachine m;
    m.state.printer_kind = "laser";
    UseAddressFile(m, records);
    EXPECT_FALSE(RunJob(m, [&] { DispatchCommand(m.platform, m.state, 3, 2); }).waiting_for_key);
    recorded = m.printer.bytes();
  }
  {
    TestMachine m;
    m.state.printer_kind = "laser";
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
  EXPECT_EQ(port->Status() & kPrinterIoError, kPrinterIoError);
}

}  // namespace
