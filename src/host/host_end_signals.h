// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/end_signals.h"

namespace brevanto {

// The end signals of the host: SIGHUP, SIGTERM, SIGQUIT and SIGINT. Their
// handler does nothing but note the first signal; a second one during the
// save that follows changes nothing. The handlers restart interrupted system
// calls, so that a file write or a wait a signal comes into goes on as if
// nothing had happened; the key wait polls and sees the note within its poll
// interval. SIGQUIT dumps no core: the core would hold the user's addresses.
//
// Install it before the terminal is opened, so that the terminal library keeps
// its hands off these signals. One object at a time; the destructor puts the
// earlier actions back.
class HostEndSignals final : public EndSignals {
 public:
  HostEndSignals();
  ~HostEndSignals() override;
  HostEndSignals(const HostEndSignals&) = delete;
  HostEndSignals& operator=(const HostEndSignals&) = delete;

  int Pending() override;
};

}  // namespace brevanto
