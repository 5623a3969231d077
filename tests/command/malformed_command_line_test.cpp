// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-command given command lines of every shape: commands, drives,
// patterns with parents and dots, switches glued anywhere, blanks and bytes of
// any value. It answers each with a code and a message, and whatever it does
// stays inside the mapped drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "command/command_interpreter.h"
#include "support/scripted_command_io.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

namespace fs = std::filesystem;

// Checks that 400 generated command lines cannot disturb anything beside the drive directories.
// RandomCommandLine builds a line, RunInterpreter takes it with /C, and TreeOutsideDrives lists
// the surroundings before the loop and again after each line. The listing maps relative path to
// size, with 0 for what is no regular file, and skips a and c with all below them. One TempDrive
// serves all rounds, so a line can meet what an earlier one left on the drives.
std::map<std::string, std::uintmax_t> TreeOutsideDrives(const std::string& base) {
  std::map<std::string, std::uintmax_t> tree;
  for (const auto& entry : fs::recursive_directory_iterator(base)) {
    const std::string relative = fs::relative(entry.path(), base).string();
    if (relative == "a" || relative == "c" || relative.rfind("a/", 0) == 0 || relative.rfind("c/", 0) == 0) continue;
    tree[relative] = entry.is_regular_file() ? entry.file_size() : 0;
  }
  return tree;
}

// Joins one to six pieces, each a word from the table or, one time in eight, a single byte of any
// value, NUL included.
std::string RandomCommandLine(std::mt19937& rng) {
  static const std::vector<std::string> kWords = {
      "backup",
      "restore",
      "BACKUP",
      "Restore",
      "dir",
      "a:",
      "A:",
      "c:",
      "C:",
      "b:",
      "z:",
      "1:",
      ":",
      "C:\\*.qmd",
      "C:\\*.*",
      "c:\\..\\*.qmd",
      "C:\\..\\..\\etc\\*.*",
      "C:\\FIRMA\\*.QMD",
      "C:\\NEU\\TIEF\\*.qmd",
      "..\\*.qmd",
      "\\*.qmd",
      "C:*.qmd",
      "C:\\",
      "C:\\FIRMA",
      "C:\\FIRMA\\",
      "a:\\",
      "a:/s",
      "/s",
      "/p",
      "/S/P",
      "/x",
      "/",
      "//",
      "*.QMD",
      "?",
      "C:\\....\\*.*",
      "C:\\. .\\x",
      std::string(300, 'Q'),
      "\xff",
      "\x01",
      "\t",
      "  ",
  };
  std::string line;
  for (int n = 1 + static_cast<int>(rng() % 6); n > 0; --n) {
    if (rng() % 8 == 0) {
      line += static_cast<char>(rng());
    } else {
      line += kWords[rng() % kWords.size()];
    }
    // One time in four the blank is left out, so "backup" and "a:" can arrive as "backupa:".
    if (rng() % 4 != 0) line += ' ';
  }
  return line;
}

TEST(MalformedCommandLine, AnyLineIsAnsweredAndStaysInsideTheDrives) {
  TempDrive drive{"A"};
  const std::string base = fs::path(drive.root()).parent_path().string();
  drive.WriteFile("PRIVAT.QMD", "privat");
  drive.MakeDir("FIRMA");
  drive.WriteFile("FIRMA/LIEFER.QMD", "liefer");
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // sizes are taken.
  std::ofstream(base + "/outside.qmd") << "draussen";
  fs::create_directory(base + "/etc");
  std::ofstream(base + "/etc/passwd") << "root";
  const auto outside = TreeOutsideDrives(base);
  // The fixed seed gives the same lines on each run, so a failing round can be repeated.
  std::mt19937 rng(1987);
  for (int round = 0; round < 400; ++round) {
    const std::string line = RandomCommandLine(rng);
    SCOPED_TRACE(line.substr(0, 200));
    ScriptedCommandIo io("jnJN");
    const int code = RunInterpreter({"/C", line}, drive.fs(), io);
    EXPECT_GE(code, 0);
    EXPECT_LE(code, 4);
    if (code != 0) {
      EXPECT_FALSE(io.output.empty()) << "a failure without a word";
    }
    // An ASSERT, because after one escape the later rounds would fail on the same difference.
    ASSERT_EQ(TreeOutsideDrives(base), outside);
    EXPECT_EQ(drive.ReadFile("FIRMA/LIEFER.QMD"), "liefer");
  }
}

}  // namespace

}  // namespace brevanto
