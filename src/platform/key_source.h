// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <stdexcept>

namespace brevanto {

// The keyboard as the PC delivers it: one raw byte per read, a character in
// CP437 or 0 followed by the PC scan code at the next read.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for a key and returns its next byte.
  virtual std::uint8_t ReadByte() = 0;
  // True when a byte can be read without waiting; reads nothing. Waits at most
  // wait_ms for a key to arrive (0: only looks), so that loops that do nothing
  // but wait for a key need not spin.
  virtual bool ByteWaiting(int wait_ms) = 0;
};

// Thrown by ReadByte and ByteWaiting when the keyboard is gone for good: the
// terminal hung up or its input was closed. The console ends the program as on
// SIGHUP, which usually comes with it.
struct KeyboardGone : std::runtime_error {
  KeyboardGone() : std::runtime_error("Das Terminal ist nicht mehr erreichbar.") {}
};

}  // namespace brevanto
