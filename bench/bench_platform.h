#pragma once
// Stand-ins for the benchmarks that run the program's commands: the screen
// goes nowhere, tones and pauses cost nothing.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "platform/host_file_system.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/sound.h"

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
