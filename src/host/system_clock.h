// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/clock.h"

namespace brevanto {

// The machine's clock in local time; Sleep really waits.
class SystemClock final : public Clock {
 public:
  CalendarDate Today() override;
  TimeOfDay Now() override;
  // Waits the whole time, also when a signal interrupts the wait.
  void Sleep(int milliseconds) override;
};

}  // namespace brevanto
