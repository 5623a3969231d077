// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

#include "host/terminal_keys.h"

namespace brevanto {

// Raw events in bursts: the events of one burst arrive together (a key's
// sequence, Esc with the letter of Alt+letter); a wait of 0 sees only what
// is left of the current burst; a wait past the last burst sees nothing, and a
// blocking read there throws std::runtime_error, so no test can hang.
class BurstInput final : public RawKeyInput {
 public:
  explicit BurstInput(std::vector<std::vector<RawKey>> bursts) : bursts_(std::move(bursts)) {}
  std::optional<RawKey> Next(int timeout_ms) override {
    if (current_ == current_burst().size() && timeout_ms != 0) {
      if (next_burst_ == bursts_.size()) {
        if (timeout_ms < 0) throw std::runtime_error("blocking read past the script");
        return std::nullopt;
      }
      burst_index_ = next_burst_++;
      current_ = 0;
    }
    if (current_ == current_burst().size()) return std::nullopt;
    return current_burst()[current_++];
  }
  bool Done() const { return next_burst_ == bursts_.size() && current_ == current_burst().size(); }

 private:
  const std::vector<RawKey>& current_burst() const {
    static const std::vector<RawKey> kNone;
    return burst_index_ < bursts_.size() ? bursts_[burst_index_] : kNone;
  }
  std::vector<std::vector<RawKey>> bursts_;
  std::size_t next_burst_ = 0;
  std::size_t burst_index_ = static_cast<std::size_t>(-1);
  std::size_t current_ = 0;
};

}  // namespace brevanto
