// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "filemanager/file_manager.h"
#include "support/test_machine.h"
#include "text/cp437.h"

namespace brevanto {

// The mode's and the result's names in a test's failure message.
inline std::ostream& operator<<(std::ostream& out, FileManagerMode mode) {
  static const char* const kNames[] = {"laden", "dateien", "fcopy"};
  return out << kNames[static_cast<int>(mode)];
}
inline std::ostream& operator<<(std::ostream& out, FileManagerResult result) {
  static const char* const kNames[] = {"esc", "address file", "directory chosen"};
  return out << kNames[static_cast<int>(result)];
}

// The file manager on the test machine: drive C: on a temporary directory,
// keys scripted, the screen and the files read afterwards.
struct FileManagerTest : ::testing::Test {
  TestMachine m;
  std::string name = "unchanged";
  FileManagerMode mode{};
  std::optional<FileManagerResult> result;  // none while the file manager still runs

  RunOutcome Open(FileManagerMode start_mode) {
    mode = start_mode;
    result.reset();
    return m.Run([&] { result = FileManager(m.platform, name, mode); });
  }
  // The text of list row 1..15 of the page on screen, columns 11 to 69.
  std::string ListRow(int row) const { return m.Text(11, row + 4, 59); }
  // The name column of a list row.
  std::string NameOnRow(int row) const { return m.Text(13, row + 4, 12); }
  // The list row (1..15) under the green bar, 0 when there is none.
  int BarRow() const {
    for (int row = 1; row <= 15; ++row)
      if (BackgroundAt(m.console, 11, row + 4) == kGreen) return row;
    return 0;
  }
  int LowBeeps() const {
    const auto tones = m.sound.Frequencies();
    return static_cast<int>(std::count(tones.begin(), tones.end(), 1000));
  }
  // n address files "F001.QMD" ... in the current directory's host folder.
  void MakeAddressFiles(int n, const std::string& folder = "") {
    for (int i = 1; i <= n; ++i) {
      std::string number = std::to_string(i);
      m.drive.WriteFile(folder + "F" + std::string(3 - std::min<std::size_t>(3, number.size()), '0') + number + ".QMD",
                        "");
    }
  }
};

}  // namespace brevanto
