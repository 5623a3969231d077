// SPDX-License-Identifier: GPL-3.0-or-later
// The print log and the printer port's entries in it: where it lives, how it
// is created (never through a link, modes 0700 and 0600), that it stays
// bounded, and that each cause of a failed or warned job leaves an entry that
// names it, with the command's own words.
#include "host/print_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "host/host_printer_port.h"
#include "support/host_files_for_tests.h"

namespace brevanto {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Script(const TempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir / name;
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

// Sets an environment variable for the time of a test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(PrintLog, ItsPlaceFollowsXdgStateHome) {
  {
    ScopedVariable state("XDG_STATE_HOME", "/srv/state");
    EXPECT_EQ(PrintLog::DefaultPath(), "/srv/state/brevanto/drucker.log");
  }
  ScopedVariable home("HOME", "/home/anna");
  for (const char* state_home : {static_cast<const char*>(nullptr), "", "relative/state"}) {
    ScopedVariable state("XDG_STATE_HOME", state_home);
    EXPECT_EQ(PrintLog::DefaultPath(), "/home/anna/.local/state/brevanto/drucker.log");
  }
}

TEST(PrintLog, CreatedWithItsDirectoriesPrivate) {
  TempDir dir;
  const mode_t old_mask = umask(022);
  PrintLog log(dir / "state/brevanto/drucker.log");
  EXPECT_TRUE(log.Append("one\n"));
  EXPECT_TRUE(log.Append("two\n"));
  umask(old_mask);
  EXPECT_EQ(ReadAll(log.path()), "one\ntwo\n");
  EXPECT_EQ(ModeOf(dir / "state"), 0700u);
  EXPECT_EQ(ModeOf(dir / "state/brevanto"), 0700u);
  EXPECT_EQ(ModeOf(log.path()), 0600u);
}

TEST(PrintLog, NeverWrittenThroughALinkOrIntoSomethingElse) {
  TempDir dir;
  std::ofstream(dir / "victim") << "keep";
  fs::create_symlink(dir / "victim", dir / "drucker.log");
  EXPECT_FALSE(PrintLog(dir / "drucker.log").Append("entry\n"));
  EXPECT_EQ(ReadAll(dir / "victim"), "keep");
  fs::create_symlink(dir / "new-file", dir / "dangling.log");
  EXPECT_FALSE(PrintLog(dir / "dangling.log").Append("entry\n"));
  EXPECT_FALSE(fs::exists(dir / "new-file"));
  mkfifo((dir / "fifo.log").c_str(), 0600);
  EXPECT_FALSE(PrintLog(dir / "fifo.log").Append("entry\n"));
}

TEST(PrintLog, StaysBoundedInSize) {
  TempDir dir;
  PrintLog log(dir / "drucker.log");
  const std::string entry(1000, 'x');
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(log.Append(entry + "\n"));
  EXPECT_LE(fs::file_size(dir / "drucker.log"), static_cast<std::uintmax_t>(PrintLog::kRotateSize));
  EXPECT_LE(fs::file_size(dir / "drucker.log.1"), static_cast<std::uintmax_t>(PrintLog::kRotateSize));
  EXPECT_GT(fs::file_size(dir / "drucker.log.1"), static_cast<std::uintmax_t>(PrintLog::kRotateSize) - 1002);
  // The newest entry is in the log itself.
  EXPECT_EQ(ReadAll(dir / "drucker.log").substr(0, 1001), entry + "\n");
}

TEST(PrintLog, TextFromOutsideIsShownSafely) {
  EXPECT_EQ(LogSafeText("lp: \x1b[2J\tKöln\x07\n\xff\xc3"), "lp: ?[2J Köln?\n??");
  EXPECT_EQ(LogSafeText("\xc2\x9b"
                        "31m"),
            "??31m");  // a C1 control (CSI), byte by byte
}

// One print job through the port, its log kept in the directory.
struct LoggedPort {
  LoggedPort(const TempDir& dir, const std::string& setting, std::chrono::milliseconds stall = 30000ms)
      : port(HostPrinterPort::Open(setting, stall)), log(dir / "log/drucker.log") {
    port->LogTo(log);
  }
  // A job as a print command runs it: named, checked, sent when ready, ended.
  bool Print(const std::string& bytes) {
    port->NameJob("Listendruck PRIVAT.QMD");
    const std::uint8_t status = port->Status();
    const bool ready = (status & kPrinterNotBusy) != 0 && (status & (kPrinterIoError | kPrinterOutOfPaper)) == 0;
    if (ready) port->Write(bytes);
    return port->EndJob() && ready;
  }
  std::string Entries() const { return ReadAll(log); }

  std::unique_ptr<HostPrinterPort> port;
  std::string log;
};

TEST(HostPrinterPortLog, EachCauseOfAFailedJobLeavesAnEntryNamingIt) {
  TempDir dir;
  std::ofstream(dir / "other") << "";
  fs::create_symlink(dir / "other", dir / "LINK.PRN");
  struct Case {
    std::string setting;
    std::string cause;  // what the entry's outcome says
    std::string words;  // what the command said on standard error, in the entry too
  };
  const Case cases[] = {
      {"|" + Script(dir, "rejecting",
                    "cat >/dev/null\necho 'lp: Destination \"Buero\" is not accepting jobs.' >&2\n"
                    "exit 1\n"),
       "Ergebnis: der Befehl meldete einen Fehler (Rückgabewert 1)",
       "| lp: Destination \"Buero\" is not accepting jobs."},
      {"|brevanto-no-such-lp -d Buero", "der Befehl brevanto-no-such-lp wurde nicht gefunden", ""},
      {dir / "LINK.PRN", "die Druckdatei lässt sich nicht öffnen: sie ist ein symbolischer Link", ""},
      {dir / "missing/LPT1.PRN", "die Druckdatei lässt sich nicht öffnen: nicht gefunden", ""},
      {"|" + Script(dir, "early", "head -c 1 >/dev/null\necho 'kaputt' >&2\nexit 4\n"),
       "der Befehl endete, bevor er den ganzen Auftrag gelesen hatte (Rückgabewert 4)", "| kaputt"},
      {"|" + Script(dir, "killed", "cat >/dev/null\nkill -9 $$\n"),
       "der Befehl meldete einen Fehler (beendet durch Signal 9)", ""},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir / "log");
    LoggedPort job(dir, c.setting);
    EXPECT_FALSE(job.Print(std::string(1 << 20, 'x'))) << c.setting;
    const std::string entries = job.Entries();
    EXPECT_NE(entries.find("Listendruck PRIVAT.QMD\n"), std::string::npos) << entries;
    EXPECT_NE(entries.find(c.cause), std::string::npos) << entries;
    EXPECT_NE(entries.find(c.words), std::string::npos) << entries;
    // One entry, headed by the time and the job's name.
    EXPECT_EQ(entries.find("Listendruck", entries.find("Listendruck") + 1), std::string::npos) << entries;
  }
}

TEST(HostPrinterPortLog, AJobThatWentWellLeavesNoEntryUnlessItsCommandWarned) {
  TempDir dir;
  {
    LoggedPort job(dir, "|" + Script(dir, "quiet", "cat >/dev/null\n"));
    EXPECT_TRUE(job.Print("x"));
    EXPECT_FALSE(fs::exists(job.log));
  }
  LoggedPort job(dir, "|" + Script(dir, "warning", "cat >/dev/null\necho 'brevanto-print: 3 Zeichen ...' >&2\n"));
  EXPECT_TRUE(job.Print("x"));
  const std::string entries = job.Entries();
  EXPECT_NE(entries.find("Ergebnis: gedruckt, mit Meldungen des Befehls"), std::string::npos) << entries;
  EXPECT_NE(entries.find("Standardfehler des Befehls (Rückgabewert 0):\n  | brevanto-print: 3 Zeichen ..."),
            std::string::npos)
      << entries;
}

TEST(HostPrinterPortLog, ACommandsErrorOutputIsKeptBoundedAndNeverBlocksIt) {
  TempDir dir;
  // 1 MB on standard error before it reads its input: the port must read it
  // meanwhile, or both would wait for each other until the stall limit.
  LoggedPort job(dir, "|" + Script(dir, "chatty", "head -c 1048576 /dev/zero | tr '\\0' e >&2\ncat >/dev/null\n"),
                 5000ms);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(job.Print(std::string(1 << 18, 'x')));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
  const std::string entries = job.Entries();
  EXPECT_LT(entries.size(), HostPrinterPort::kMostErrorBytes + 1000);
  EXPECT_NE(entries.find("(" + std::to_string(1048576 - HostPrinterPort::kMostErrorBytes) + " Bytes mehr"),
            std::string::npos)
      << entries.substr(entries.size() - 200);
}

TEST(HostPrinterPortLog, TheCommandIsToldTheJobsName) {
  TempDir dir;
  const std::string script =
      Script(dir, "title", "printf '%s' \"$BREVANTO_PRINT_JOB\" >" + (dir / "title") + "\ncat >/dev/null\n");
  ScopedVariable stale("BREVANTO_PRINT_JOB", "an old one");
  auto port = HostPrinterPort::Open("|" + script);
  port->NameJob("Etikettendruck K\x94LN.QMD");  // CP437 in the program, UTF-8 outside
  ASSERT_EQ(port->Write("x"), PrinterWrite::kDelivered);
  EXPECT_TRUE(port->EndJob());
  EXPECT_EQ(ReadAll(dir / "title"), "Etikettendruck KöLN.QMD");
}

// The end on a signal while a job waits for a command that takes nothing: at
// once, the command stopped (its half job is not printed), the job logged.
TEST(HostPrinterPortLog, TheEndOnASignalStopsAStalledCommandAtOnce) {
  TempDir dir;
  const std::string stalled = Script(dir, "stalled", "echo $$ >" + (dir / "pid") + "\nsleep 30\n");
  LoggedPort job(dir, "|" + stalled);
  job.port->NameJob("Listendruck PRIVAT.QMD");
  bool asked = false;
  job.port->SetStopCheck([&asked] {
    asked = true;
    throw std::runtime_error("the end signal");  // as the console's check throws EndRequested
    return false;
  });
  EXPECT_THROW(job.port->Write(std::string(1 << 20, 'x')), std::runtime_error);
  ASSERT_TRUE(asked);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(job.port->EndAtOnce(SIGTERM), "");
  job.port.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  const pid_t pid = std::stoi(ReadAll(dir / "pid"));
  EXPECT_NE(kill(pid, 0), 0) << "the stalled command still runs";
  EXPECT_NE(job.Entries().find("abgebrochen durch Signal 15"), std::string::npos) << job.Entries();
}

TEST(HostPrinterPortLog, ACommandThatWillNotEndIsNamed) {
  TempDir dir;
  const std::string stubborn =
      Script(dir, "stubborn", "trap '' TERM\necho $$ >" + (dir / "pid") + "\nwhile :; do sleep 0.05; done\n");
  auto port = HostPrinterPort::Open("|" + stubborn);
  port->SetStopCheck([]() -> bool { throw std::runtime_error("the end signal"); });
  EXPECT_THROW(port->Write(std::string(1 << 20, 'x')), std::runtime_error);
  const std::string report = port->EndAtOnce(SIGHUP);
  port.reset();
  for (int i = 0; i < 100 && !fs::exists(dir / "pid"); ++i) std::this_thread::sleep_for(10ms);
  const pid_t pid = std::stoi(ReadAll(dir / "pid"));
  EXPECT_NE(report.find("(Prozess "), std::string::npos) << report;
  EXPECT_NE(report.find("endet nicht und läuft weiter"), std::string::npos) << report;
  kill(pid, SIGKILL);
}

}  // namespace

}  // namespace brevanto
