// SPDX-License-Identifier: GPL-3.0-or-later
// An end signal while the command interpreter runs: the interpreter is hung up
// on and waited for until it has finished what it was doing, then the end
// goes on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "host/pty_command_runner.h"
#include "support/console_fixture.h"

namespace brevanto {

namespace {

namespace fs = std::filesystem;

// No key is ever typed; a real millisecond passes at each check, and the
// signal comes once the child has said that it is ready.
class ReadyWatch : public KeySource {
 public:
  ReadyWatch(Console*& console, FakeEndSignals& signals) : console_(console), signals_(signals) {}
  std::uint8_t ReadByte() override { return 0; }
  bool ByteWaiting(int) override {
    usleep(1000);
    if (console_ != nullptr && RowText(*console_, 1, 1, 6) == "bereit") signals_.Raise(SIGHUP);
    return false;
  }

 private:
  Console*& console_;
  FakeEndSignals& signals_;
};

TEST(PtyRunnerEnd, TheInterpreterIsHungUpOnAndGivenTimeToEndCleanly) {
  std::string pattern = (fs::temp_directory_path() / "brevanto-end-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  const fs::path script = dir / "interpreter";
  const fs::path ended = dir / "ended";
  // Like a RESTORE in the middle of a file: on the hang-up it takes a moment
  // (longer than a plain hang-up on a child gets) to finish, then ends by itself.
  std::ofstream(script) << "#!/bin/sh\n"
                        << "trap 'sleep 1; echo sauber > \"" << ended.string() << "\"; exit 0' HUP\n"
                        << "echo bereit\n"
                        << "while :; do sleep 0.05; done\n";
  fs::permissions(script, fs::perms::owner_all);

  FakeClock clock;
  FakeEndSignals signals;
  Console* watched = nullptr;
  ReadyWatch keys(watched, signals);
  HeadlessDisplay display;
  RecordingSound sound{clock};
  Console console(display, keys, clock, sound);
  console.ListenForEnd(signals);
  watched = &console;

  PtyCommandRunner runner(script.string());
  int signal_number = 0;
  try {
    runner.Run(console, "restore a: c:\\*.qmd");
  } catch (const EndRequested& end) {
    signal_number = end.signal_number;
  }
  EXPECT_EQ(signal_number, SIGHUP);
  std::string text;
  std::getline(std::ifstream(ended), text);
  EXPECT_EQ(text, "sauber") << "the interpreter was not given the time to end";
  int status = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "a child is left";
  fs::remove_all(dir);
}

}  // namespace

}  // namespace brevanto
