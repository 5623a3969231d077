// SPDX-License-Identifier: GPL-3.0-or-later
// The real brevanto-command told to end while RESTORE waits for an answer:
// the terminal hung up (SIGHUP), a termination (SIGTERM), Ctrl+C (SIGINT) or
// Ctrl+\ (SIGQUIT). Each ends it cleanly, as an interruption: exit code 3,
// no core, the file it asked about as it was and no work file left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "command/command_interpreter.h"
#include "support/scripted_command_io.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

namespace fs = std::filesystem;

std::string InterpreterProgram() {
  char self[PATH_MAX] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "";
  return (fs::path(self).parent_path() / "brevanto-command").string();
}

// brevanto-command started on the drives of a TempDrive, its standard input
// a pipe that gives no answer until it is closed, its output read back.
class RunningInterpreter {
 public:
  RunningInterpreter(const TempDrive& drive, const std::string& line) {
    const std::string program = InterpreterProgram();
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, drive.root().c_str());
    std::vector<std::string> env_text = {"BREVANTO_DRIVE_C=" + drive.root(), "BREVANTO_DRIVE_A=" + drive.RootOf('A'),
                                         "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::string slash_c = "/C", command_line = line;
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), slash_c.data(), command_line.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    answers_ = input[1];
    output_ = output[0];
  }
  ~RunningInterpreter() {
    if (answers_ >= 0) close(answers_);
    if (output_ >= 0) close(output_);
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  RunningInterpreter(const RunningInterpreter&) = delete;
  RunningInterpreter& operator=(const RunningInterpreter&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Reads its output until it holds `text` or ends; false when the text has
  // not come within a few seconds.
  bool WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (text.empty() || output.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd ready{output_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(output_, buffer, sizeof buffer);
      if (n == 0) return text.empty();
      if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
      else if (errno != EINTR) return false;
    }
    return true;
  }
  // Reads the rest of its output and waits for its end: its wait status.
  int Finish() {
    WaitFor("");
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  std::string output;

 private:
  pid_t pid_ = -1;
  int answers_ = -1;
  int output_ = -1;
};

TEST(InterpreterSignalsTest, EachEndSignalEndsARestoreCleanly) {
  ASSERT_TRUE(fs::exists(InterpreterProgram())) << InterpreterProgram();
  for (const int signal_number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDrive drive("A");
    drive.WriteFile("PRIVAT.QMD", "gesichert");
    ScriptedCommandIo io;
    ASSERT_EQ(RunInterpreter({"/C", "backup C:\\*.qmd a:"}, drive.fs(), io), 0) << io.output;
    drive.WriteFile("PRIVAT.QMD", "seither geändert");

    RunningInterpreter interpreter(drive, "restore a: C:\\*.qmd /p");
    ASSERT_TRUE(interpreter.Started());
    // The archived copy stands whole in its work file while the question waits.
    ASSERT_TRUE(interpreter.WaitFor("Ersetzen (J/N)? ")) << interpreter.output;
    ASSERT_EQ(kill(interpreter.pid(), signal_number), 0);
    const int status = interpreter.Finish();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << interpreter.output;
    EXPECT_EQ(WEXITSTATUS(status), 3) << interpreter.output;
    EXPECT_NE(interpreter.output.find("\nRücksicherung abgebrochen.\n"), std::string::npos) << interpreter.output;
    EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "seither geändert");
    EXPECT_EQ(drive.List(), std::vector<std::string>{"PRIVAT.QMD"}) << "no work file left";
  }
}

}  // namespace

}  // namespace brevanto
