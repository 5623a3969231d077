// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_printer_port.h"
#include "support/host_files_for_tests.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace brevanto {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string EveryByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

constexpr PrinterWrite kDelivered = PrinterWrite::kDelivered;
constexpr PrinterWrite kFailed = PrinterWrite::kFailed;

// An executable shell script in the directory.
std::string Script(const TempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir / name;
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

// A printer command that stays until the test lets it go (Release): a stalled
// printer for as long as the test needs one, ended as soon as it is done, so
// the port's wait for its commands at the end is short.
struct HeldCommand {
  HeldCommand(const TempDir& dir, const std::string& before, const std::string& name = "held")
      : go(dir / (name + ".go")) {
    setting = "|" + Script(dir, name, before + "while [ ! -e '" + go + "' ]; do sleep 0.01; done\n");
  }
  void Release() const { std::ofstream(go).flush(); }
  std::string go;
  std::string setting;
};

bool Ready(std::uint8_t status) {
  return (status & kPrinterNotBusy) != 0 && (status & (kPrinterIoError | kPrinterOutOfPaper)) == 0;
}

TEST(HostPrinterPort, AFileIsAppendedToUnchanged) {
  TempDir dir;
  std::ofstream(dir / "OUT.PRN", std::ios::binary) << "earlier job\n";
  {
    auto port = HostPrinterPort::Open(dir / "OUT.PRN");
    EXPECT_EQ(port->channel(), HostPrinterPort::Channel::kFile);
    EXPECT_TRUE(Ready(port->Status()));
    EXPECT_EQ(kDelivered, port->Write(EveryByte()));
    EXPECT_EQ(kDelivered, port->Write("\x1a\r\n\t"));
  }
  EXPECT_EQ(ReadAll(dir / "OUT.PRN"), "earlier job\n" + EveryByte() + "\x1a\r\n\t");
}

TEST(HostPrinterPort, WithoutSettingLpt1PrnInTheCurrentDirectory) {
  TempDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path);
  auto port = HostPrinterPort::Open("");
  fs::current_path(before);
  ASSERT_TRUE(port->IsOpen());
  EXPECT_EQ(kDelivered, port->Write("x"));
  port.reset();
  EXPECT_EQ(ReadAll(dir / "LPT1.PRN"), "x");
}

// A print file is never written through a link someone put under its name
// (LPT1.PRN in a shared working directory): the port reports an I/O error
// and the file the link points to keeps its bytes, as does a dangling
// link's target, which is not created.
TEST(HostPrinterPort, ALinkUnderThePrintFileNameIsNotFollowed) {
  TempDir dir;
  std::ofstream(dir / "OTHER.TXT", std::ios::binary) << "someone else's";
  ASSERT_EQ(symlink((dir / "OTHER.TXT").c_str(), (dir / "OUT.PRN").c_str()), 0);
  ASSERT_EQ(symlink((dir / "NEW.TXT").c_str(), (dir / "DANGLING.PRN").c_str()), 0);
  for (const std::string name : {"OUT.PRN", "DANGLING.PRN"}) {
    auto port = HostPrinterPort::Open(dir / name);
    EXPECT_FALSE(port->IsOpen()) << name;
    EXPECT_EQ(port->Status() & kPrinterIoError, kPrinterIoError) << name;
    EXPECT_EQ(kFailed, port->Write("addresses")) << name;
  }
  EXPECT_EQ(ReadAll(dir / "OTHER.TXT"), "someone else's");
  EXPECT_FALSE(fs::exists(dir / "NEW.TXT"));
}

TEST(HostPrinterPort, AChannelThatCannotBeOpenedReportsAnIoError) {
  TempDir dir;
  mkfifo((dir / "FIFO").c_str(), 0600);
  const std::string settings[] = {
      dir / "missing/OUT.PRN",      // a directory that does not exist
      dir.path.string(),            // a directory
      dir / "FIFO",                 // a FIFO nobody reads
      "|brevanto-no-such-command",  // a command that does not exist
      "|",                          // no command at all
      "|   ",
  };
  for (const auto& setting : settings) {
    auto port = HostPrinterPort::Open(setting);
    EXPECT_FALSE(port->IsOpen()) << setting;
    EXPECT_NE(port->error(), 0) << setting;
    EXPECT_EQ(port->Status() & kPrinterIoError, kPrinterIoError) << setting;
    EXPECT_FALSE(Ready(port->Status())) << setting;
    EXPECT_EQ(kFailed, port->Write("x")) << setting;
  }
}

TEST(HostPrinterPort, ADeviceWithoutPrinterStatusIsReadyWhileOpen) {
  auto port = HostPrinterPort::Open("/dev/null");
  EXPECT_EQ(port->channel(), HostPrinterPort::Channel::kDevice);
  EXPECT_TRUE(Ready(port->Status()));
  EXPECT_EQ(kDelivered, port->Write(std::string(100000, 'x')));
}

TEST(HostPrinterPort, APrinterThatTakesNothingFailsTheWriteInsteadOfHanging) {
  TempDir dir;
  const std::string fifo = dir / "FIFO";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // open, but never reads
  ASSERT_GE(reader, 0);
  auto port = HostPrinterPort::Open(fifo, 100ms);
  ASSERT_TRUE(port->IsOpen());
  EXPECT_EQ(kDelivered, port->Write("first"));
  EXPECT_EQ(kFailed, port->Write(std::string(1 << 20, 'x')));  // more than the FIFO holds
  EXPECT_EQ(port->error(), ETIMEDOUT);
  close(reader);
}

TEST(HostPrinterPort, APipeToACommandGetsTheBytes) {
  TempDir dir;
  auto port = HostPrinterPort::Open("|tee " + (dir / "OUT"));
  EXPECT_EQ(port->channel(), HostPrinterPort::Channel::kPipe);
  ASSERT_TRUE(port->IsOpen()) << port->error();
  EXPECT_TRUE(Ready(port->Status()));
  EXPECT_EQ(kDelivered, port->Write(EveryByte()));
  EXPECT_EQ(kDelivered, port->Write(std::string(300000, 'y')));  // more than a pipe holds at once
  EXPECT_TRUE(port->EndJob());                                   // the job's end waits for the command to finish
  EXPECT_EQ(ReadAll(dir / "OUT"), EveryByte() + std::string(300000, 'y'));
}

// A command that keeps each job it is given as a file of its own: jobs/1, jobs/2, ...
std::string JobKeeper(const TempDir& dir) {
  fs::create_directory(dir / "jobs");
  return Script(dir, "keep", "n=$(ls " + (dir / "jobs") + " | wc -l)\ncat >" + (dir / "jobs") + "/$((n + 1))\n");
}

int JobFiles(const TempDir& dir) {
  return static_cast<int>(std::distance(fs::directory_iterator(dir / "jobs"), fs::directory_iterator()));
}

TEST(HostPrinterPort, APipeRunsItsCommandOncePerJob) {
  TempDir dir;
  auto port = HostPrinterPort::Open("|" + JobKeeper(dir));
  ASSERT_TRUE(port->IsOpen()) << port->error();
  EXPECT_TRUE(Ready(port->Status()));
  EXPECT_EQ(JobFiles(dir), 0);  // nothing runs before a job prints

  EXPECT_EQ(kDelivered, port->Write("first "));
  EXPECT_EQ(kDelivered, port->Write("job"));
  EXPECT_TRUE(port->EndJob());
  // The job is complete when its end returns: the command has read it all and finished.
  EXPECT_EQ(ReadAll(dir / "jobs/1"), "first job");

  EXPECT_EQ(kDelivered, port->WriteIfJobPrints("held "));
  EXPECT_EQ(kDelivered, port->Write("second"));
  EXPECT_TRUE(port->EndJob());
  EXPECT_EQ(ReadAll(dir / "jobs/2"), "held second");
  EXPECT_EQ(JobFiles(dir), 2);
}

TEST(HostPrinterPort, AJobOfHeldBytesOnlyStartsNoCommand) {
  TempDir dir;
  auto port = HostPrinterPort::Open("|" + JobKeeper(dir));
  EXPECT_EQ(kDelivered, port->WriteIfJobPrints("\x1b"
                                               "E"
                                               "\x1b"
                                               "(s10H\r\n"));
  EXPECT_TRUE(port->EndJob());
  EXPECT_EQ(JobFiles(dir), 0);
  // Held bytes of a cancelled job do not come along with the next one.
  EXPECT_EQ(kDelivered, port->Write("next"));
  EXPECT_TRUE(port->EndJob());
  EXPECT_EQ(ReadAll(dir / "jobs/1"), "next");
}

TEST(HostPrinterPort, FilesAndDevicesTakeHeldBytesAtOnce) {
  TempDir dir;
  auto file = HostPrinterPort::Open(dir / "OUT.PRN");
  EXPECT_EQ(kDelivered, file->WriteIfJobPrints("check line"));
  EXPECT_EQ(ReadAll(dir / "OUT.PRN"), "check line");
  EXPECT_TRUE(file->EndJob());
  EXPECT_EQ(ReadAll(dir / "OUT.PRN"), "check line");
  auto device = HostPrinterPort::Open("/dev/null");
  EXPECT_EQ(kDelivered, device->WriteIfJobPrints("check line"));
  EXPECT_TRUE(device->EndJob());
}

TEST(HostPrinterPort, ACommandThatFailsFailsTheJobsEnd) {
  TempDir dir;
  const std::string script = Script(dir, "refuse", "cat >/dev/null\nexit 3\n");
  auto port = HostPrinterPort::Open("|" + script);
  EXPECT_EQ(kDelivered, port->Write("a job the spooler refuses"));
  EXPECT_FALSE(port->EndJob());
  EXPECT_EQ(port->error(), EIO);
  // The next job may go better: the port is ready for it.
  EXPECT_TRUE(Ready(port->Status()));
}

TEST(HostPrinterPort, APipeCommandIsNeverGivenToAShell) {
  TempDir dir;
  // Quotes, $ and ; are parts of plain words: tee gets three file names.
  auto port = HostPrinterPort::Open("|tee\t" + (dir / "$HOME") + "  " + (dir / "'a") + " " + (dir / "b;c"));
  EXPECT_EQ(kDelivered, port->Write("x"));
  EXPECT_TRUE(port->EndJob());
  EXPECT_TRUE(fs::exists(dir / "$HOME"));
  EXPECT_TRUE(fs::exists(dir / "'a"));
  EXPECT_TRUE(fs::exists(dir / "b;c"));
}

TEST(HostPrinterPort, APipeWhoseCommandEndedFailsWithoutKillingTheProgram) {
  auto port = HostPrinterPort::Open("|head -c 1");
  ASSERT_TRUE(port->IsOpen());
  // The command ends after one byte; writing on gets the broken pipe, which
  // must come back as a failed write (SIGPIPE would end this test binary).
  bool failed = false;
  for (int attempt = 0; attempt < 200 && !failed; ++attempt) failed = port->Write(std::string(65536, 'z')) == kFailed;
  EXPECT_TRUE(failed);
  EXPECT_EQ(port->Status() & kPrinterIoError, kPrinterIoError);
  EXPECT_EQ(kFailed, port->Write("more"));
  EXPECT_FALSE(port->EndJob());
  // The next job runs the command afresh.
  EXPECT_TRUE(Ready(port->Status()));
  EXPECT_EQ(kDelivered, port->Write("y"));
  EXPECT_TRUE(port->EndJob());
}

// The signals the program ignores for itself are the usual ones again in the
// pipe's command.
TEST(HostPrinterPort, APipeCommandDoesNotInheritTheSignalsTheProgramIgnores) {
  TempDir dir;
  const std::string script =
      Script(dir, "ignored", "grep SigIgn /proc/$$/status >" + (dir / "OUT") + "\ncat >/dev/null\n");
  struct sigaction ignore {
  }, old_size{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_size);
  {
    auto port = HostPrinterPort::Open("|" + script);  // opening ignores SIGPIPE as well
    EXPECT_EQ(kDelivered, port->Write("x"));
    EXPECT_TRUE(port->EndJob());
  }
  sigaction(SIGXFSZ, &old_size, nullptr);
  const std::string line = ReadAll(dir / "OUT");
  ASSERT_EQ(line.substr(0, 7), "SigIgn:") << line;
  const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << line;
  EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0u) << line;
}

TEST(HostPrinterPort, APipeWhoseCommandEndedDuringTheJobReportsAnIoError) {
  auto port = HostPrinterPort::Open("|true");
  ASSERT_TRUE(port->IsOpen());
  EXPECT_TRUE(Ready(port->Status()));
  port->Write("x");  // starts `true`, which ends at once without reading
  for (int attempt = 0; attempt < 500 && Ready(port->Status()); ++attempt) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(port->Status() & kPrinterIoError, kPrinterIoError);
  EXPECT_EQ(kFailed, port->Write("x"));
  EXPECT_FALSE(port->EndJob());
}

// A printer that takes nothing: a command that never reads its input.
TEST(HostPrinterPort, TheStopCheckEndsAWriteThatWaits) {
  TempDir dir;
  const HeldCommand never_reads(dir, "");
  auto port = HostPrinterPort::Open(never_reads.setting);
  int asked = 0;
  port->SetStopCheck([&asked] { return ++asked == 3; });
  EXPECT_EQ(port->Write(std::string(1 << 20, 'x')), PrinterWrite::kStopped);  // more than a pipe holds
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(port->Write("more"), PrinterWrite::kStopped);  // the job is over
  EXPECT_TRUE(port->EndJob());                             // stopped by the user: no failure of its own
  port->SetStopCheck(nullptr);
  EXPECT_TRUE(Ready(port->Status()));
  never_reads.Release();
}

TEST(HostPrinterPort, WithoutAStopCheckAStalledPipeTimesOut) {
  TempDir dir;
  const HeldCommand never_reads(dir, "");
  auto port = HostPrinterPort::Open(never_reads.setting, 100ms);
  EXPECT_EQ(port->Write(std::string(1 << 20, 'x')), kFailed);
  EXPECT_EQ(port->error(), ETIMEDOUT);
  EXPECT_FALSE(port->EndJob());
  never_reads.Release();
}

TEST(HostPrinterPort, TheWaitForTheCommandAtTheJobsEndHasItsLimits) {
  TempDir dir;
  // Each takes the whole job, then lingers.
  {
    // Esc while the job's end waits: the job counts as stopped, not failed.
    const HeldCommand lingers(dir, "cat >/dev/null\n", "stopped");
    auto port = HostPrinterPort::Open(lingers.setting);
    port->SetStopCheck([] { return true; });
    EXPECT_EQ(kDelivered, port->Write("job"));
    EXPECT_TRUE(port->EndJob());
    lingers.Release();
  }
  {
    // Nobody stops it: the stall limit ends the wait as a failure.
    const HeldCommand lingers(dir, "cat >/dev/null\n", "stalled");
    auto port = HostPrinterPort::Open(lingers.setting, 100ms);
    EXPECT_EQ(kDelivered, port->Write("job"));
    EXPECT_FALSE(port->EndJob());
    EXPECT_EQ(port->error(), ETIMEDOUT);
    lingers.Release();
  }
}

TEST(HostPrinterPort, StatusOfAParallelPortPrinter) {
  struct Case {
    int lp_status;  // the status register: busy inverted, fault and acknowledge active low
    bool not_busy, out_of_paper, io_error;
  };
  const Case cases[] = {
      {0xD8, true, false, false},   // idle and well
      {0x58, false, false, false},  // busy
      {0xB8, true, true, false},    // out of paper
      {0x90, true, false, true},    // fault
      {0x00, false, false, true},   // switched off: busy and fault
  };
  for (const auto& c : cases) {
    const std::uint8_t bios = BiosStatusFromParallelPort(c.lp_status);
    EXPECT_EQ((bios & kPrinterNotBusy) != 0, c.not_busy) << c.lp_status;
    EXPECT_EQ((bios & kPrinterOutOfPaper) != 0, c.out_of_paper) << c.lp_status;
    EXPECT_EQ((bios & kPrinterIoError) != 0, c.io_error) << c.lp_status;
    EXPECT_EQ((bios & kPrinterSelected) != 0, (c.lp_status & 0x10) != 0) << c.lp_status;
  }
}

TEST(HostPrinterPort, StatusOfAUsbPrinterHasNoBusyLine) {
  struct Case {
    int port_status;  // the USB printer class port status: not-error, select, paper empty
    bool out_of_paper, io_error;
  };
  const Case cases[] = {{0x18, false, false}, {0x38, true, false}, {0x10, false, true}, {0x00, false, true}};
  for (const auto& c : cases) {
    const std::uint8_t bios = BiosStatusFromUsbPrinter(c.port_status);
    EXPECT_NE(bios & kPrinterNotBusy, 0) << c.port_status;
    EXPECT_EQ((bios & kPrinterOutOfPaper) != 0, c.out_of_paper) << c.port_status;
    EXPECT_EQ((bios & kPrinterIoError) != 0, c.io_error) << c.port_status;
  }
}

TEST(HostPrinterPort, CommandWordsSplitPlainly) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"lp -o raw", {"lp", "-o", "raw"}},
      {"  lp\t-d  office ", {"lp", "-d", "office"}},
      {"sh -c 'rm x'", {"sh", "-c", "'rm", "x'"}},
      {"", {}},
      {" \t ", {}},
  };
  for (const auto& [command, words] : cases) EXPECT_EQ(SplitCommandWords(command), words) << command;
}

}  // namespace

}  // namespace brevanto
