// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_end_signals.h"

#include <csignal>
#include <iterator>

namespace brevanto {

namespace {

constexpr int kEndSignals[] = {SIGHUP, SIGTERM, SIGQUIT, SIGINT};

// A handler may only touch a flag of this type.
volatile std::sig_atomic_t first_signal = 0;
struct sigaction previous_actions[std::size(kEndSignals)];

// The other end signals are blocked while it runs, so that the first one wins.
void NoteEndSignal(int signal_number) {
  if (first_signal == 0) first_signal = signal_number;
}

}  // namespace

HostEndSignals::HostEndSignals() {
  first_signal = 0;
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int s : kEndSignals) sigaddset(&action.sa_mask, s);
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &action, &previous_actions[i]);
}

HostEndSignals::~HostEndSignals() {
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &previous_actions[i], nullptr);
}

int HostEndSignals::Pending() { return first_signal; }

}  // namespace brevanto
