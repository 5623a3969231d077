// SPDX-License-Identifier: GPL-3.0-or-later
// The command interpreter on a pseudo-terminal: the output on the console, the
// keys to the child, the start failures, and no child left behind.
#include "host/pty_command_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "host/pty_child.h"
#include "platform/dos_error.h"
#include "platform/key_source.h"
#include "support/console_fixture.h"

namespace brevanto {

namespace {

namespace fs = std::filesystem;

bool NoChildLeft() {
  int status = 0;
  return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

// A temporary directory with executable scripts in it.
struct ScriptDir {
  ScriptDir() {
    std::string pattern = (fs::temp_directory_path() / "brevanto-runner-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~ScriptDir() { fs::remove_all(path); }
  std::string Write(const std::string& name, const std::string& text, fs::perms perms = fs::perms::owner_all) {
    std::string file = path + "/" + name;
    std::ofstream(file) << text;
    fs::permissions(file, perms);
    return file;
  }
  std::string path;
};

// Whether a row of the screen reads `text`, blanks after it not counting.
bool HasLine(const Console& console, const std::string& text) {
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line = RowText(console, row);
    if (line.erase(line.find_last_not_of(' ') + 1) == text) return true;
  }
  return false;
}

// The scripted keys at a pace of real time: a check that finds no key also
// lets a real millisecond pass, so that the child gets time to run (on a busy
// machine too) while the fake clock moves on.
class PacedKeys : public KeySource {
 public:
  explicit PacedKeys(ScriptedKeys& keys) : keys_(keys) {}
  std::uint8_t ReadByte() override { return keys_.ReadByte(); }
  bool ByteWaiting(int wait_ms) override {
    if (keys_.ByteWaiting(wait_ms)) return true;
    usleep(1000);
    return false;
  }

 private:
  ScriptedKeys& keys_;
};

// The runner looks for keys while the child runs; a key that arrives only ten
// minutes later (some twelve seconds of real time at the least) lets those
// checks find nothing instead of ending the script.
struct PtyRunnerTest : ConsoleTest {
  PacedKeys paced{keys};
  Console console{display, paced, clock, sound};  // in place of the fixture's own
  void NothingMoreTyped() { keys.After(10LL * 60 * 1000).Press("x"); }
};

TEST_F(PtyRunnerTest, OutputOfTheProgramStandsOnTheConsoleFromTheCursorOn) {
  PtyCommandRunner runner("/bin/echo");
  NothingMoreTyped();
  console.WriteAt(1, 3, "> ");
  EXPECT_EQ(runner.Run(console, "backup C:\\*.qmd a: /s"), 0);
  EXPECT_EQ(TextAt(console, 1, 3, 26), "> /C backup C:\\*.qmd a: /s");
  EXPECT_EQ(console.CursorRow(), 4);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(display.cells(), console.Cells()) << "the console was flushed";
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(PtyRunnerTest, UmlautsArriveAsCp437AndKeysReachTheChild) {
  ScriptDir dir;
  std::string script =
      dir.Write("ask", "#!/bin/sh\nprintf 'Grüße %s\\n' \"$2\"\nread answer\necho \"Antwort: $answer\"\n");
  PtyCommandRunner runner(script);
  // The keys are typed at once; the terminal's echo of them may come before,
  // after or at the start of the greeting's line, so the texts are looked for anywhere.
  keys.Type("jä").Press("Return");
  NothingMoreTyped();
  EXPECT_EQ(runner.Run(console, "restore a: C:\\*.qmd /s/p"), 0);
  std::string screen = ScreenDump(console);
  EXPECT_NE(screen.find("Grüße restore a: C:\\*.qmd /s/p"), std::string::npos) << screen;
  EXPECT_NE(screen.find("jä"), std::string::npos) << screen;
  EXPECT_TRUE(HasLine(console, "Antwort: jä")) << screen;
  EXPECT_EQ(keys.Remaining(), 1u);
  EXPECT_TRUE(NoChildLeft());
}

// Ctrl+C, typed once a marker file exists (real time, not the fake clock's), and
// again every 100 ms until the child has ended, as a user presses it again when
// a signal came at a moment the shell could not act on it.
class CtrlCOnceThere : public KeySource {
 public:
  explicit CtrlCOnceThere(std::string marker) : marker_(std::move(marker)) {}
  std::uint8_t ReadByte() override {
    polls_until_next_ = 10;
    return 3;
  }
  bool ByteWaiting(int) override {
    if (fs::exists(marker_) && polls_until_next_-- <= 0) return true;
    usleep(10000);
    return false;
  }

 private:
  std::string marker_;
  int polls_until_next_ = 0;
};

TEST_F(PtyRunnerTest, CtrlCInterruptsTheChild) {
  ScriptDir dir;
  // The Ctrl+C is typed once the child runs (a Ctrl+C typed before the child has
  // its terminal has no one to interrupt).
  std::string script =
      dir.Write("slow", "#!/bin/sh\necho start\ntouch \"" + dir.path + "/running\"\nsleep 30\necho never\n");
  CtrlCOnceThere ctrl_c(dir.path + "/running");
  Console own{display, ctrl_c, clock, sound};
  PtyCommandRunner runner(script);
  auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(runner.Run(own, "x"), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
  EXPECT_EQ(ScreenDump(own).find("never"), std::string::npos);
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(PtyRunnerTest, AChildThatLetGoOfItsTerminalIsWaitedForAndCtrlCStillReachesIt) {
  ScriptDir dir;
  std::string script = dir.Write("detach", "#!/bin/sh\necho start\nexec </dev/null >/dev/null 2>&1\ntouch \"" +
                                               dir.path + "/gone\"\nsleep 30\ntouch \"" + dir.path + "/never\"\n");
  CtrlCOnceThere ctrl_c(dir.path + "/gone");
  Console own{display, ctrl_c, clock, sound};
  PtyCommandRunner runner(script);
  auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(runner.Run(own, "x"), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
  EXPECT_TRUE(HasLine(own, "start"));
  EXPECT_FALSE(fs::exists(dir.path + "/never"));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(PtyRunnerTest, EverythingPrintedBeforeTheEndIsShown) {
  // More output than the terminal holds, from a program that ends at once.
  NothingMoreTyped();
  ScriptDir dir;
  std::string script = dir.Write("many", "#!/bin/sh\nseq 1 40000\necho Ende\n");
  PtyCommandRunner many(script);
  EXPECT_EQ(many.Run(console, ""), 0);
  EXPECT_TRUE(HasLine(console, "40000")) << ScreenDump(console);
  EXPECT_TRUE(HasLine(console, "Ende")) << ScreenDump(console);
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(PtyRunnerTest, ProgramsThatCannotStartGiveTheirDosCode) {
  ScriptDir dir;
  std::string not_executable =
      dir.Write("plain", "#!/bin/sh\necho hi\n", fs::perms::owner_read | fs::perms::owner_write);
  std::string no_format = dir.Write("garbage", std::string("\x7f\x01\x02garbage\n"));
  const std::pair<std::string, int> cases[] = {
      {dir.path + "/missing", dos::kFileNotFound},
      {not_executable, dos::kAccessDenied},
      {no_format, 11},
      {dir.path, dos::kAccessDenied},
  };
  for (const auto& [program, code] : cases) {
    PtyCommandRunner runner(program);
    EXPECT_EQ(runner.Run(console, "backup C:\\*.qmd a: /s"), code) << program;
    EXPECT_EQ(RowText(console, 1), std::string(80, ' ')) << program;
  }
  EXPECT_TRUE(NoChildLeft());
}

TEST(PtyChild, DestroyedWhileRunningTheChildIsEndedAndReaped) {
  auto begin = std::chrono::steady_clock::now();
  {
    PtyChild child;
    ASSERT_EQ(child.Start("/bin/sleep", {"30"}), 0);
    EXPECT_FALSE(child.Ended());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(PtyRunnerTest, TheChildsTerminalIsDumbAnd80By25) {
  ScriptDir dir;
  std::string script = dir.Write("env", "#!/bin/sh\necho \"TERM=$TERM\"\nstty size\n");
  PtyCommandRunner runner(script);
  NothingMoreTyped();
  ASSERT_EQ(runner.Run(console, ""), 0);
  EXPECT_EQ(RowText(console, 1, 1, 9), "TERM=dumb");
  EXPECT_EQ(RowText(console, 2, 1, 5), "25 80");
}

// The signals the program ignores for itself (a broken pipe, a file beyond the
// size limit: both come back as failed writes) are the usual ones again in the
// child.
TEST_F(PtyRunnerTest, TheChildDoesNotInheritTheSignalsTheProgramIgnores) {
  struct sigaction ignore {
  }, old_pipe{}, old_size{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old_pipe);
  sigaction(SIGXFSZ, &ignore, &old_size);
  ScriptDir dir;
  std::string script = dir.Write("ignored", "#!/bin/sh\ngrep SigIgn /proc/$$/status\n");
  PtyCommandRunner runner(script);
  NothingMoreTyped();
  const int code = runner.Run(console, "");
  sigaction(SIGPIPE, &old_pipe, nullptr);
  sigaction(SIGXFSZ, &old_size, nullptr);
  ASSERT_EQ(code, 0);
  const std::string line = RowText(console, 1);
  ASSERT_EQ(line.substr(0, 7), "SigIgn:") << line;
  const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << line;
  EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0u) << line;
}

TEST(InterpreterProgram, ComspecOrTheCompanionBesideTheProgram) {
  EXPECT_EQ(InterpreterProgram("/usr/bin/other", "/opt/brevanto/bin/brevanto"), "/usr/bin/other");
  EXPECT_EQ(InterpreterProgram("", "/opt/brevanto/bin/brevanto"), "/opt/brevanto/bin/brevanto-command");
  EXPECT_EQ(InterpreterProgram(nullptr, "/opt/brevanto/bin/brevanto"), "/opt/brevanto/bin/brevanto-command");
  EXPECT_EQ(InterpreterProgram(nullptr, "/brevanto"), "/brevanto-command");
}

TEST(InterpreterProgram, ArgumentsAreSlashCAndTheLineInUtf8) {
  EXPECT_EQ(InterpreterArguments("backup C:\\*.qmd a: /s"), (std::vector<std::string>{"/C", "backup C:\\*.qmd a: /s"}));
  EXPECT_EQ(InterpreterArguments("restore a: C:\\\x84.qmd"), (std::vector<std::string>{"/C", "restore a: C:\\ä.qmd"}));
}

}  // namespace

}  // namespace brevanto
