// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brevanto {

// The PC loudspeaker: a continuous tone until switched off.
class Sound {
 public:
  virtual ~Sound() = default;
  virtual void ToneOn(int frequency_hz) = 0;
  virtual void ToneOff() = 0;
};

}  // namespace brevanto
