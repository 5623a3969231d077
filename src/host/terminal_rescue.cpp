// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/terminal_rescue.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <exception>

namespace brevanto {

namespace {

// The rescue must be reachable from a signal handler: file-level state is the
// only way. It is written before the handlers are installed.
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr std::size_t kMaxReset = 512;

int rescue_fd = -1;
char reset_bytes[kMaxReset];
std::size_t reset_length = 0;
termios saved_modes;
bool have_modes = false;
volatile std::sig_atomic_t armed = 0;
bool signals_taken = false;
struct sigaction previous_actions[std::size(kSignals)];
std::terminate_handler previous_terminate = nullptr;

void RescueNow() {
  if (!armed) return;
  armed = 0;
  if (reset_length > 0) {
    ssize_t ignored = write(rescue_fd, reset_bytes, reset_length);
    (void)ignored;
  }
  if (have_modes) tcsetattr(rescue_fd, TCSANOW, &saved_modes);
}

void OnSignal(int signal_number) {
  RescueNow();
  _exit(128 + signal_number);
}

void OnTerminate() {
  RescueNow();
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

}  // namespace

void ArmTerminalRescue(int output_fd, const termios& modes_before, const std::string& reset, bool on_signals) {
  if (armed) DisarmTerminalRescue();
  rescue_fd = output_fd;
  // CAN first: it cancels an escape sequence the program may have been
  // writing when the signal came, so the reset is read as such.
  std::string bytes = "\030" + reset;
  reset_length = std::min(bytes.size(), kMaxReset);
  std::memcpy(reset_bytes, bytes.data(), reset_length);
  saved_modes = modes_before;
  have_modes = true;
  armed = 1;
  previous_terminate = std::set_terminate(OnTerminate);
  signals_taken = on_signals;
  if (!on_signals) return;

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous_actions[i]);
}

void DisarmTerminalRescue() {
  if (!armed) return;
  armed = 0;
  if (signals_taken)
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous_actions[i], nullptr);
  signals_taken = false;
  std::set_terminate(previous_terminate);
  previous_terminate = nullptr;
}

}  // namespace brevanto
