// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/job_signals.h"

#include <csignal>
#include <initializer_list>

namespace brevanto {

namespace {

volatile std::sig_atomic_t first_signal = 0;

void NoteSignal(int signal_number) {
  if (first_signal == 0) first_signal = signal_number;
}

}  // namespace

void CatchJobEndSignals() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  action.sa_flags = 0;  // no SA_RESTART: a blocked read or write comes back
  sigemptyset(&action.sa_mask);
  for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaction(s, &action, nullptr);
}

int JobEndSignal() { return first_signal; }

}  // namespace brevanto
