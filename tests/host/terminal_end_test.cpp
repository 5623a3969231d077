// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal at the end after a signal: a hang-up shows as a gone keyboard,
// and the restore never blocks, neither on a hung-up terminal nor on one that
// takes no output, while a terminal that is still there is given back whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "host/terminal.h"
#include "support/pty_fixture.h"

namespace brevanto {

namespace {

std::unique_ptr<Terminal> OpenOn(int slave) {
  TerminalOptions options;
  options.input_fd = options.output_fd = slave;
  options.type = "xterm-256color";
  options.sound = false;
  options.rescue_on_signals = false;
  return Terminal::Open(options);
}

// Runs body in a child process, then parent_part in this one, and gives the
// child's exit code; a child that has not ended after a long while is killed
// (-1): it blocked.
int InChild(const std::function<int()>& body, const std::function<void()>& parent_part) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  parent_part();
  int status = 0;
  for (int i = 0; i < 3000; ++i) {
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    usleep(10000);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

bool SameModes(int fd, const termios& before) {
  termios now{};
  return tcgetattr(fd, &now) == 0 && now.c_lflag == before.c_lflag && now.c_iflag == before.c_iflag;
}

TEST(TerminalEnd, AHungUpTerminalIsAGoneKeyboardAndIsGivenBackWithoutBlocking) {
  // A terminal of its own: the test closes its master side.
  int master = -1, slave = -1;
  winsize size{25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) GTEST_SKIP() << "no pseudo-terminal available";
  int opened[2], hung_up[2];
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(hung_up), 0);
  const int code = InChild(
      [&] {
        close(master);
        auto terminal = OpenOn(slave);
        if (write(opened[1], "o", 1) != 1) return 3;
        char byte = 0;
        if (read(hung_up[0], &byte, 1) != 1) return 3;
        bool gone = false;
        try {
          terminal->ByteWaiting(50);
        } catch (const KeyboardGone&) {
          gone = true;
        }
        terminal->RestoreAfterEnd();
        return gone ? 0 : 1;
      },
      [&] {
        char byte = 0;
        ASSERT_EQ(read(opened[0], &byte, 1), 1);
        close(master);  // the last master: the terminal hangs up
        ASSERT_EQ(write(hung_up[1], "h", 1), 1);
      });
  EXPECT_EQ(code, 0) << "1: no gone keyboard; -1: blocked";
  for (int fd : {opened[0], opened[1], hung_up[0], hung_up[1], slave}) close(fd);
}

// Nobody reads the terminal and its output is full (a stalled connection): the
// end sets the modes back and writes nothing, instead of waiting for room.
TEST(TerminalEnd, ATerminalThatTakesNoOutputGetsItsModesBackWithoutAWrite) {
  PtyFixture pty{80, 25, /*with_reader=*/false};
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal available";
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
  const int code = InChild(
      [&] {
        auto terminal = OpenOn(pty.slave());
        // Another description of the same terminal, non-blocking, fills its output.
        const int filler = open(ptsname(pty.master()), O_WRONLY | O_NONBLOCK | O_NOCTTY);
        if (filler < 0) return 3;
        const std::string block(4096, 'x');
        while (write(filler, block.data(), block.size()) > 0) {}
        terminal->RestoreAfterEnd();
        return SameModes(pty.slave(), before) ? 0 : 1;
      },
      [] {});
  EXPECT_EQ(code, 0) << "1: modes not set back; -1: blocked";
}

// A terminal that is still there (SIGTERM, a hang-up sent by kill) is given
// back in full: the main screen again, the cursor on, the modes from before.
TEST(TerminalEnd, ATerminalThatIsStillThereIsGivenBackInFull) {
  PtyFixture pty{80, 25};
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal available";
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
  auto terminal = OpenOn(pty.slave());
  pty.Output();
  terminal->RestoreAfterEnd();
  const std::string out = pty.Output();
  EXPECT_NE(out.find("\033[?1049l"), std::string::npos);
  EXPECT_NE(out.find("\033[?25h"), std::string::npos);
  EXPECT_TRUE(SameModes(pty.slave(), before));
}

}  // namespace

}  // namespace brevanto
