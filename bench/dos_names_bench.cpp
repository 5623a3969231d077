// SPDX-License-Identifier: GPL-3.0-or-later
// DOS names for large host directories: names that each get an alias of their
// own stem, and names that all begin alike (a manual section, a mail folder),
// whose aliases share one stem and run into the thousands.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos_names.h"

namespace brevanto {

namespace {

// count host names from a printf format with one number.
std::vector<std::string> NumberedNames(const char* format, int count) {
  std::vector<std::string> names;
  char name[48];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, format, i);
    names.push_back(name);
  }
  return names;
}

void BM_AliasesOfOneStem(benchmark::State& state) {
  const auto names = NumberedNames("gcloud_beta_%06d.1.gz", static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(AssignDosNames(names));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AliasesOfOneStem)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_AliasesOfDistinctStems(benchmark::State& state) {
  const auto names = NumberedNames("%06d long name.txt", static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(AssignDosNames(names));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AliasesOfDistinctStems)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace brevanto
