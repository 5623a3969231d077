// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/command_io.h"

#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

namespace brevanto {

bool AskYesNo(CommandIo& io, std::string_view question) {
  for (;;) {
    io.Write(question);
    char answer = io.ReadAnswer();
    if (answer == 0) {
      io.Write("\n");
      return false;
    }
    io.Write(std::string(1, answer) + "\n");
    if (answer == 'j' || answer == 'J') return true;
    if (answer == 'n' || answer == 'N') return false;
  }
}

namespace {

// Set by the signal handler; the only state a handler may safely touch.
volatile std::sig_atomic_t g_interrupted = 0;

void MarkInterrupted(int) { g_interrupted = 1; }

// Reads one byte; false at the end of the input, on an error or an interruption.
bool ReadByte(char& byte) {
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR && !g_interrupted) continue;
    return false;
  }
}

char ReadKey() {
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios one_key = saved;
  one_key.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  one_key.c_cc[VMIN] = 1;
  one_key.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &one_key);
  char byte = 0;
  for (;;) {
    if (!ReadByte(byte)) {
      byte = 0;
      break;
    }
    if (static_cast<unsigned char>(byte) < 0x80 && byte != '\r' && byte != '\n') break;
    // A character beyond ASCII is no answer: skip its continuation bytes too.
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return byte;
}

char ReadLineAnswer() {
  char byte = 0, answer = 0;
  while (ReadByte(byte)) {
    if (byte == '\n') {
      if (answer != 0) return answer;
      continue;
    }
    if (answer == 0 && byte != ' ' && byte != '\t' && byte != '\r') answer = byte;
  }
  return answer;
}

}  // namespace

TerminalCommandIo::TerminalCommandIo() {
  struct sigaction action {};
  action.sa_handler = MarkInterrupted;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a waiting read returns at once
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal_number, &action, nullptr);
}

void TerminalCommandIo::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

char TerminalCommandIo::ReadAnswer() {
  if (g_interrupted) return 0;
  return isatty(STDIN_FILENO) ? ReadKey() : ReadLineAnswer();
}

bool TerminalCommandIo::Interrupted() { return g_interrupted != 0; }

}  // namespace brevanto
