// SPDX-License-Identifier: GPL-3.0-or-later
// A longer search with the random-key runs than the suite's, run by hand:
//
//   MONKEY_SEEDS=2000 MONKEY_FIRST=100000 MONKEY_KEYS=300 build/bin/brevanto_tests
//       --gtest_also_run_disabled_tests --gtest_filter='MonkeyExplore.*'
//
// The seeds take turns at the styles and faults of the suite's tests. The first
// failing runs are printed, each followed by its script cut down to the keys
// that still make it fail the same way: the start of a fixed test of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "support/monkey_run.h"

namespace brevanto {

namespace {

int Setting(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : otherwise;
}

// The run again with pieces cut out of its script, as long as its first
// finding stays the same up to the first colon.
MonkeyRun Reduced(const MonkeyRun& failing) {
  const std::string& first = failing.findings.front();
  const std::string want = first.substr(0, first.find(':'));
  auto fails_so = [&](const std::vector<std::string>& script) {
    const MonkeyRun run = RunScript(failing.seed, failing.style, failing.fault, script, failing.odd_files);
    return !run.findings.empty() && run.findings.front().rfind(want, 0) == 0;
  };
  std::vector<std::string> script = failing.script;
  for (std::size_t chunk = script.size() / 2; chunk >= 1; chunk /= 2)
    for (std::size_t at = 0; at + chunk <= script.size();) {
      std::vector<std::string> shorter = script;
      shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at),
                    shorter.begin() + static_cast<std::ptrdiff_t>(at + chunk));
      if (fails_so(shorter)) script = shorter;
      else at += chunk;
    }
  return RunScript(failing.seed, failing.style, failing.fault, script, failing.odd_files);
}

TEST(MonkeyExplore, DISABLED_ManySeeds) {
  const int seeds = Setting("MONKEY_SEEDS", 500);
  const int first = Setting("MONKEY_FIRST", 100000);
  const int keys = Setting("MONKEY_KEYS", kKeysPerRun);
  using Kind = FaultyFileSystem::Fault;
  const Kind kinds[] = {Kind::kWrite, Kind::kRead, Kind::kSeek, Kind::kSync, Kind::kClose};
  int failures = 0;
  for (int i = 0; i < seeds && failures < 5; ++i) {
    const auto seed = static_cast<std::uint32_t>(first + i);
    const int turn = i % 8;
    const MonkeyStyle style{.keep_texts = turn % 2 == 1};
    Fault fault;
    if (turn == 2 || turn == 3) fault = {.kind = kinds[i / 8 % 5], .nth = 1 + i % 60};
    if (turn == 4) fault.full_disk = true;
    if (turn == 5) fault.free_bytes = 401 + i * 157 % 3000;
    const bool odd_files = turn >= 6;
    const MonkeyRun run = RunScript(seed, style, fault, MonkeyKeys(seed, style).Script(keys), odd_files);
    if (run.findings.empty()) continue;
    ++failures;
    ADD_FAILURE() << run;
    std::cerr << "cut down:\n" << Reduced(run) << "\n";
  }
}

}  // namespace

}  // namespace brevanto
