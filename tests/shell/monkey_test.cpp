// SPDX-License-Identifier: GPL-3.0-or-later
// Random-key runs of the whole program (support/monkey_run.h): seeded scripts
// of plausible keys from the main menu on a small prepared drive, and after each
// run the checks that hold whatever was pressed. Faults injected in some runs: a
// failed file operation, a full disk, odd host files. A failing seed prints its script, to be cut down to
// a fixed test of its own.
#include <gtest/gtest.h>

#include "support/monkey_run.h"

namespace brevanto {

namespace {

// The seed's run with typed texts, and the run of seed + 500 without them.
void ExpectBothStylesClean(std::uint32_t seed, Fault fault, bool odd_files = false) {
  const MonkeyRun run = RunMonkey(seed, {}, fault, odd_files);
  EXPECT_TRUE(run.findings.empty()) << run;
  const MonkeyRun kept = RunMonkey(seed + 500, MonkeyStyle{.keep_texts = true}, fault, odd_files);
  EXPECT_TRUE(kept.findings.empty()) << kept;
}

TEST(Monkey, RandomKeysLeaveEveryFileWellFormed) {
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    const MonkeyRun run = RunMonkey(seed);
    EXPECT_TRUE(run.findings.empty()) << run;
  }
}

TEST(Monkey, WithoutTypedTextsEveryFileKeepsItsAddresses) {
  for (std::uint32_t seed = 1001; seed <= 1040; ++seed) {
    const MonkeyRun run = RunMonkey(seed, MonkeyStyle{.keep_texts = true});
    EXPECT_TRUE(run.findings.empty()) << run;
  }
}

// One write, read, seek, flush or close fails somewhere in the run.
TEST(Monkey, AFailedFileOperationLosesNoAddress) {
  using Kind = FaultyFileSystem::Fault;
  const Kind kinds[] = {Kind::kWrite, Kind::kWrite, Kind::kRead, Kind::kSeek, Kind::kSync, Kind::kClose};
  for (std::uint32_t seed = 2001; seed <= 2048; ++seed) {
    ExpectBothStylesClean(seed, Fault{.kind = kinds[seed % 6], .nth = 1 + static_cast<int>(seed % 40)});
  }
}

TEST(Monkey, AFullDiskChangesNoAddressFile) {
  for (std::uint32_t seed = 3001; seed <= 3030; ++seed) {
    const MonkeyRun run = RunMonkey(seed, {}, Fault{.full_disk = true});
    EXPECT_TRUE(run.findings.empty()) << run;
  }
}

// Little free space: some records and sorts fit, others are refused.
TEST(Monkey, LittleFreeSpaceLosesNoAddress) {
  for (std::uint32_t seed = 5001; seed <= 5020; ++seed) {
    ExpectBothStylesClean(seed, Fault{.free_bytes = 401 + seed * 157 % 3000});
  }
}

// Host files no DOS disk holds: names that are no DOS names, links, a named
// pipe, a directory named like an address file, a broken and a sparse one.
TEST(Monkey, OddHostFilesNeitherStopNorHarmTheProgram) {
  for (std::uint32_t seed = 4001; seed <= 4020; ++seed) {
    ExpectBothStylesClean(seed, {}, true);
  }
}

}  // namespace

}  // namespace brevanto
