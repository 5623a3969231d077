// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the benchmarks that run the program's commands: the screen
// goes nowhere, tones and pauses cost nothing.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "host/host_file_system.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/sound.h"

namespace brevanto {

namespace bench {

class NoDisplay final : public Display {
 public:
  void Show(const ScreenCells&, int, int) override {}
  bool IsMonochrome() const override { return false; }
};

class Silence final : public Sound {
 public:
  void ToneOn(int) override {}
  void ToneOff() override {}
};

class NoWaitClock final : public Clock {
 public:
  CalendarDate Today() override { return {2024, 1, 1, 1}; }
  TimeOfDay Now() override { return {10, 0, 0}; }
  void Sleep(int) override {}
};

// Plays the key bytes, from the start again after Restart (and round again
// when a run reads more). A key check finds a key waiting always, or with
// `none_waiting_after` only until the bytes are used up (so a print job that
// checks for Esc between addresses finds none).
class ReplayedKeys final : public KeySource {
 public:
  explicit ReplayedKeys(std::string bytes, bool none_waiting_after = false)
      : bytes_(std::move(bytes)), none_waiting_after_(none_waiting_after) {}
  std::uint8_t ReadByte() override { return static_cast<std::uint8_t>(bytes_[next_++ % bytes_.size()]); }
  bool ByteWaiting(int) override { return !none_waiting_after_ || next_ < bytes_.size(); }
  void Restart() { next_ = 0; }

 private:
  std::string bytes_;
  bool none_waiting_after_;
  std::size_t next_ = 0;
};

// Drive C: on a fresh temporary directory (also the start directory), removed
// with everything in it at the end.
class TemporaryDriveC {
 public:
  explicit TemporaryDriveC(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    directory_ = pattern;
  }
  ~TemporaryDriveC() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  TemporaryDriveC(const TemporaryDriveC&) = delete;
  TemporaryDriveC& operator=(const TemporaryDriveC&) = delete;

  const std::string& directory() const { return directory_; }
  HostDriveConfig Config() const {
    HostDriveConfig config;
    config.roots[2] = directory_;
    config.start_directory = directory_;
    return config;
  }

 private:
  std::string directory_;
};

}  // namespace bench

}  // namespace brevanto
