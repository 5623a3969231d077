// SPDX-License-Identifier: GPL-3.0-or-later
// The host's end signals: noted, never ending the process on the spot, the
// first one kept, interrupted system calls going on.
#include "host/host_end_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

namespace brevanto {

namespace {

TEST(HostEndSignals, EachEndSignalIsNotedAndTheFirstOneKept) {
  for (int first : {SIGHUP, SIGTERM, SIGQUIT, SIGINT}) {
    HostEndSignals signals;
    EXPECT_EQ(signals.Pending(), 0);
    std::raise(first);  // the test process goes on: nothing ends it
    EXPECT_EQ(signals.Pending(), first);
    std::raise(first == SIGTERM ? SIGHUP : SIGTERM);
    EXPECT_EQ(signals.Pending(), first);
  }
}

TEST(HostEndSignals, TheEarlierActionsComeBack) {
  struct sigaction before {};
  sigaction(SIGHUP, nullptr, &before);
  {
    HostEndSignals signals;
    struct sigaction during {};
    sigaction(SIGHUP, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  sigaction(SIGHUP, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The state letter of a process from /proc: 'S' while it sleeps in a call.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

// A read the signal comes into goes on and returns its byte instead of
// failing with EINTR: a write or a wait of the program is never cut short.
TEST(HostEndSignals, ACallTheSignalInterruptsGoesOn) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HostEndSignals signals;
    char byte = 0;
    const ssize_t n = read(pipe_fds[0], &byte, 1);
    _exit(n == 1 && byte == 'x' && signals.Pending() == SIGHUP ? 0 : 1);
  }
  for (int i = 0; i < 2000 && ProcessState(child) != 'S'; ++i) usleep(1000);
  kill(child, SIGHUP);
  usleep(20000);
  ASSERT_EQ(write(pipe_fds[1], "x", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

}  // namespace brevanto
