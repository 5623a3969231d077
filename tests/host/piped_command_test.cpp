// SPDX-License-Identifier: GPL-3.0-or-later
// A command started directly with a pipe to its standard input: what cannot be
// started, what reaches it (words, input, environment, descriptors, signals)
// and what comes back (its outputs, its exit status).
#include "host/piped_command.h"
#include "support/host_files_for_tests.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace brevanto {

namespace {

namespace fs = std::filesystem;

std::string ReadToEnd(int fd) {
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

// What a started command did with a small input and small outputs.
struct Finished {
  int status = -1;  // the wait status
  std::string out, err;
};

Finished Finish(PipedCommand& command, const std::string& input = "") {
  Finished finished;
  if (!input.empty()) {
    EXPECT_EQ(write(command.input, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  }
  close(command.input);
  if (command.output >= 0) finished.out = ReadToEnd(command.output);
  if (command.errors >= 0) finished.err = ReadToEnd(command.errors);
  for (int fd : {command.output, command.errors})
    if (fd >= 0) close(fd);
  while (waitpid(command.pid, &finished.status, 0) < 0 && errno == EINTR) {}
  return finished;
}

std::string StatusText(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "other";
}

// The descriptors a process has open ("self": this one), each with what it refers to.
std::map<int, std::string> DescriptorsOf(const std::string& process) {
  std::map<int, std::string> open;
  for (const auto& entry : fs::directory_iterator("/proc/" + process + "/fd")) {
    std::error_code failed;
    const std::string target = fs::read_symlink(entry.path(), failed).string();
    if (!failed) open[std::stoi(entry.path().filename().string())] = target;
  }
  return open;
}

std::map<int, std::string> OpenDescriptors() { return DescriptorsOf("self"); }

// What a pipe descriptor refers to in /proc: the same for both of its ends.
std::string PipeName(int fd) {
  struct stat info {};
  EXPECT_EQ(fstat(fd, &info), 0);
  return "pipe:[" + std::to_string(info.st_ino) + "]";
}

TEST(PipedCommand, WhatCannotBeStartedIsReportedAndLeavesNothingOpen) {
  TempDir dir;
  const std::string plain = dir / "plain";
  std::ofstream(plain) << "x\n";
  // Shell words without a #! line: a shell would run them, the start refuses them.
  const std::string shell_words = dir / "shell-words";
  std::ofstream(shell_words) << "echo ran >" << (dir / "ran") << "\n";
  fs::permissions(shell_words, fs::perms::owner_all);
  struct Case {
    std::vector<std::string> words;
    int error;
  };
  const Case cases[] = {
      {{}, ENOENT},
      {{dir / "missing"}, ENOENT},
      {{"brevanto-no-such-command"}, ENOENT},
      {{dir.path.string()}, EACCES},
      {{plain}, EACCES},
      {{shell_words}, ENOEXEC},
  };
  for (const Case& c : cases) {
    for (CommandOutput output : {CommandOutput::kInherited, CommandOutput::kPiped}) {
      SCOPED_TRACE(c.words.empty() ? "(no words)" : c.words.front());
      PipedCommandSetup setup;
      setup.words = c.words;
      setup.output = output;
      setup.errors = output;
      const std::map<int, std::string> before = OpenDescriptors();
      PipedCommand started;
      started.pid = 4711;  // whatever it held before
      EXPECT_EQ(StartPipedCommand(setup, started), c.error);
      EXPECT_EQ(started.pid, -1);
      EXPECT_EQ(started.input, -1);
      EXPECT_EQ(started.output, -1);
      EXPECT_EQ(started.errors, -1);
      EXPECT_EQ(OpenDescriptors(), before);
    }
  }
  EXPECT_FALSE(fs::exists(dir / "ran"));
}

TEST(PipedCommand, TheCommandGetsItsWordsAndInputAndItsExitStatusComesBack) {
  struct Case {
    std::vector<std::string> words;
    std::string input;
    std::string status;
    std::string out, err;
  };
  const Case cases[] = {
      {{"cat"}, "Zeile 1\nZeile 2\n", "exit 0", "Zeile 1\nZeile 2\n", ""},
      // Every word reaches the command as it is: no shell in between.
      {{"printf", "[%s]", "a  b", "$HOME", "*", ";", "`id`", "|", ">x"},
       "",
       "exit 0",
       "[a  b][$HOME][*][;][`id`][|][>x]",
       ""},
      {{"false"}, "", "exit 1", "", ""},
      {{"sh", "-c", "cat >/dev/null; echo kaputt >&2; exit 3"}, "viel\n", "exit 3", "", "kaputt\n"},
      {{"sh", "-c", "kill -TERM $$"}, "", "signal 15", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    PipedCommandSetup setup;
    setup.words = c.words;
    setup.output = CommandOutput::kPiped;
    setup.errors = CommandOutput::kPiped;
    PipedCommand started;
    ASSERT_EQ(StartPipedCommand(setup, started), 0);
    EXPECT_GT(started.pid, 0);
    const Finished finished = Finish(started, c.input);
    EXPECT_EQ(StatusText(finished.status), c.status);
    EXPECT_EQ(finished.out, c.out);
    EXPECT_EQ(finished.err, c.err);
  }
}

TEST(PipedCommand, TheOutputsGoWhereTheSetupSays) {
  using Out = CommandOutput;
  const std::map<int, std::string> ours = OpenDescriptors();
  struct Case {
    Out output, errors;
  };
  const Case cases[] = {
      {Out::kInherited, Out::kInherited},
      {Out::kDiscarded, Out::kPiped},
      {Out::kPiped, Out::kDiscarded},
      {Out::kPiped, Out::kPiped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.output) * 10 + static_cast<int>(c.errors));
    PipedCommandSetup setup;
    setup.words = {"cat"};  // waits for its input, which is there as soon as it started
    setup.output = c.output;
    setup.errors = c.errors;
    PipedCommand started;
    ASSERT_EQ(StartPipedCommand(setup, started), 0);
    EXPECT_EQ(started.output >= 0, c.output == Out::kPiped);
    EXPECT_EQ(started.errors >= 0, c.errors == Out::kPiped);
    auto expected = [&](Out how, int ours_fd, int pipe_fd) {
      if (how == Out::kInherited) return ours.at(ours_fd);
      return how == Out::kDiscarded ? std::string("/dev/null") : PipeName(pipe_fd);
    };
    const std::map<int, std::string> its = DescriptorsOf(std::to_string(started.pid));
    EXPECT_EQ(its.at(1), expected(c.output, 1, started.output));
    EXPECT_EQ(its.at(2), expected(c.errors, 2, started.errors));
    EXPECT_EQ(StatusText(Finish(started).status), "exit 0");
  }
}

// The descriptors of /proc/self/fd as ls lists them for itself, without the
// one it reads that directory through.
std::map<int, std::string> ListedDescriptors(const std::string& listing) {
  std::map<int, std::string> listed;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    const std::size_t name = line.rfind(' ', arrow - 1) + 1;
    const std::string target = line.substr(arrow + 4);
    if (target.rfind("/proc/", 0) == 0 && target.size() > 3 && target.substr(target.size() - 3) == "/fd") continue;
    listed[std::stoi(line.substr(name, arrow - name))] = target;
  }
  return listed;
}

// The program's ends of a started command's pipes, as OpenDescriptors names them.
void AddEnds(const PipedCommand& command, std::map<int, std::string>& open) {
  for (int fd : {command.input, command.output, command.errors})
    if (fd >= 0) open[fd] = PipeName(fd);
}

// The program keeps only its own ends of the pipes. Beyond its three standard
// descriptors the command holds only what this process passes on to every
// program it starts (descriptors without close-on-exec, as the test runner
// may leave some): no end of its own pipes, nor of those of a command started
// before that still runs.
TEST(PipedCommand, TheCommandGetsNoStrayDescriptor) {
  const std::map<int, std::string> before = OpenDescriptors();
  std::map<int, std::string> passed_on;
  for (const auto& [fd, target] : before)
    if (fd > 2 && (fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) passed_on[fd] = target;
  struct Case {
    CommandOutput errors;
    bool another_runs;
  };
  const Case cases[] = {
      {CommandOutput::kInherited, false},
      {CommandOutput::kDiscarded, false},
      {CommandOutput::kPiped, false},
      {CommandOutput::kPiped, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.errors) * 10 + (c.another_runs ? 1 : 0));
    std::map<int, std::string> ours = before;
    PipedCommand first;
    if (c.another_runs) {
      PipedCommandSetup first_setup;
      first_setup.words = {"sleep", "60"};
      first_setup.output = CommandOutput::kPiped;
      first_setup.errors = CommandOutput::kPiped;
      ASSERT_EQ(StartPipedCommand(first_setup, first), 0);
      AddEnds(first, ours);
    }
    PipedCommandSetup setup;
    setup.words = {"ls", "-ln", "/proc/self/fd"};
    setup.output = CommandOutput::kPiped;
    setup.errors = c.errors;
    PipedCommand started;
    ASSERT_EQ(StartPipedCommand(setup, started), 0);
    AddEnds(started, ours);
    ASSERT_EQ(OpenDescriptors(), ours);
    std::map<int, std::string> expected = passed_on;
    expected[0] = PipeName(started.input);
    expected[1] = PipeName(started.output);
    expected[2] = c.errors == CommandOutput::kPiped       ? PipeName(started.errors)
                  : c.errors == CommandOutput::kDiscarded ? "/dev/null"
                                                          : before.at(2);
    const Finished listing = Finish(started);
    EXPECT_EQ(StatusText(listing.status), "exit 0") << listing.err;
    EXPECT_EQ(ListedDescriptors(listing.out), expected) << listing.out;
    if (c.another_runs) {
      kill(first.pid, SIGTERM);
      EXPECT_EQ(StatusText(Finish(first).status), "signal 15");
    }
  }
}

// SigIgn and SigBlk of /proc/self/status, as numbers.
struct SignalSets {
  unsigned long long ignored = 0, blocked = 0;
};

SignalSets ReadSignalSets(const std::string& status) {
  SignalSets sets;
  std::istringstream lines(status);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("SigIgn:", 0) == 0) sets.ignored = std::stoull(line.substr(7), nullptr, 16);
    if (line.rfind("SigBlk:", 0) == 0) sets.blocked = std::stoull(line.substr(7), nullptr, 16);
  }
  return sets;
}

bool Has(unsigned long long set, int signal_number) { return (set & (1ULL << (signal_number - 1))) != 0; }

// This process ignores SIGPIPE and SIGXFSZ and blocks SIGUSR2, as the
// programs do the first two for themselves.
TEST(PipedCommand, TheSignalsAreTheDefaultOnesWhereTheSetupSays) {
  struct sigaction ignore {
  }, old_pipe{}, old_size{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old_pipe);
  sigaction(SIGXFSZ, &ignore, &old_size);
  sigset_t usr2, old_mask;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  sigprocmask(SIG_BLOCK, &usr2, &old_mask);
  struct Case {
    std::vector<int> default_signals;
    bool unblock;
    bool pipe_ignored, size_ignored, usr2_blocked;
  };
  const Case cases[] = {
      {{}, false, true, true, true},
      {{SIGPIPE}, false, false, true, true},
      {{SIGPIPE, SIGXFSZ}, true, false, false, false},
      {{SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM}, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.default_signals.size() * 10 + (c.unblock ? 1 : 0));
    PipedCommandSetup setup;
    setup.words = {"cat", "/proc/self/status"};
    setup.output = CommandOutput::kPiped;
    setup.default_signals = c.default_signals;
    setup.unblock_signals = c.unblock;
    PipedCommand started;
    ASSERT_EQ(StartPipedCommand(setup, started), 0);
    const Finished finished = Finish(started);
    const SignalSets sets = ReadSignalSets(finished.out);
    EXPECT_EQ(Has(sets.ignored, SIGPIPE), c.pipe_ignored) << finished.out;
    EXPECT_EQ(Has(sets.ignored, SIGXFSZ), c.size_ignored) << finished.out;
    EXPECT_EQ(Has(sets.blocked, SIGUSR2), c.usr2_blocked) << finished.out;
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGXFSZ, &old_size, nullptr);
  sigaction(SIGPIPE, &old_pipe, nullptr);
}

TEST(PipedCommand, TheEnvironmentIsTheProgramsOrTheOneGiven) {
  setenv("BREVANTO_PIPED_TEST", "vom Programm", 1);
  struct Case {
    std::optional<std::vector<std::string>> environment;
    std::vector<std::string> words;
    std::string out;
  };
  const Case cases[] = {
      {std::nullopt, {"printenv", "BREVANTO_PIPED_TEST"}, "vom Programm\n"},
      {std::vector<std::string>{"A=1", "BREVANTO_PIPED_TEST=eigen"}, {"env"}, "A=1\nBREVANTO_PIPED_TEST=eigen\n"},
      // Only the program's PATH finds the command; the command gets none.
      {std::vector<std::string>{}, {"env"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    PipedCommandSetup setup;
    setup.words = c.words;
    setup.environment = c.environment;
    setup.output = CommandOutput::kPiped;
    PipedCommand started;
    ASSERT_EQ(StartPipedCommand(setup, started), 0);
    const Finished finished = Finish(started);
    EXPECT_EQ(StatusText(finished.status), "exit 0");
    EXPECT_EQ(finished.out, c.out);
  }
  unsetenv("BREVANTO_PIPED_TEST");
}

}  // namespace

}  // namespace brevanto
