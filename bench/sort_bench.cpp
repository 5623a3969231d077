// Sorting and searching a full address file of 2000 addresses on the host file
// system, each reported also as a ratio to reading the same file once (the I/O
// floor), measured in the same run. Keys come from a replayed script, the screen
// goes nowhere, tones and pauses cost nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "addresses/address_file.h"
#include "addresses/record_scan.h"
#include "addresses/search.h"
#include "console/console.h"
#include "platform/host_file_system.h"
#include "platform/host_printer_port.h"
#include "platform/pty_command_runner.h"
#include "shell/platform.h"
#include "sorting/sort_address_file.h"

#include "bench_platform.h"

namespace {

using bench::NoDisplay;
using bench::NoWaitClock;
using bench::ReplayedKeys;
using bench::Silence;

constexpr int kAddresses = 2000;
constexpr const char* kFileName = "BENCH.QMD";

// 2000 addresses with random names of capitals and small letters.
std::string UnsortedFile() {
  std::mt19937 random(371);
  std::string bytes;
  for (int i = 0; i < kAddresses; ++i) {
    AddressRecord record = MakeBlankRecord();
    std::string name;
    for (int c = 0; c < 8; ++c) name += static_cast<char>((c == 0 ? 'A' : 'a') + random() % 26);
    SetField(record, kName, name);
    SetField(record, kOrt, "Musterstadt");
    bytes.append(record.bytes.begin(), record.bytes.end());
  }
  return bytes;
}

struct Bench {
  explicit Bench(std::string keys) : keys(std::move(keys)), files(drive.Config()), platform{console, clock, files, *printer, commands} {
    WriteFile(UnsortedFile());
    floor_seconds = ReadOnceSeconds();
  }
  void WriteFile(const std::string& bytes) {
    std::ofstream(directory + "/" + kFileName, std::ios::binary) << bytes;
  }
  // The I/O floor: open the file and read every record once, best of 20.
  double ReadOnceSeconds() {
    double best = 1e9;
    AddressRecord record;
    for (int round = 0; round < 20; ++round) {
      const auto start = std::chrono::steady_clock::now();
      AddressFile file(files);
      file.Bind(kFileName);
      OpenOrThrow(file);
      for (std::int64_t r = 0, n = file.RecordCount(); r < n; ++r) ReadOrThrow(file, record);
      benchmark::DoNotOptimize(record);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }
  void Report(benchmark::State& run, double seconds) {
    run.counters["read_once_us"] = floor_seconds * 1e6;
    run.counters["ratio_to_read_once"] = seconds / static_cast<double>(run.iterations()) / floor_seconds;
  }

  bench::TemporaryDriveC drive{"brevanto-sort"};
  const std::string& directory = drive.directory();
  ReplayedKeys keys;
  NoDisplay display;
  Silence sound;
  NoWaitClock clock;
  Console console{display, keys, clock, sound};
  HostFileSystem files;
  std::unique_ptr<HostPrinterPort> printer = HostPrinterPort::Open("/dev/null");
  PtyCommandRunner commands{"/bin/false"};  // never run here
  Platform platform;
  double floor_seconds = 0;
};

// F6 by NAME: the pick list (Down, Return), loading, the quicksort, the copy
// through sort.dat with its flush and the atomic replace.
void BM_SortByName(benchmark::State& run) {
  Bench bench(std::string("\0\x50\r", 3));
  const std::string unsorted = UnsortedFile();
  double seconds = 0;
  for (auto _ : run) {
    run.PauseTiming();
    bench.WriteFile(unsorted);
    bench.keys.Restart();
    run.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    SortAddressFile(bench.platform, kFileName);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  bench.Report(run, seconds);
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

// Alt+S in NAME for a term that matches one address near the end.
void BM_SearchWholeFile(benchmark::State& run) {
  Bench bench(std::string("\0\x50\rZzz\r", 7));
  AddressFile file(bench.files);
  file.Bind(kFileName);
  OpenOrThrow(file);
  double seconds = 0;
  for (auto _ : run) {
    std::uint32_t position = 1;
    SearchState state;
    bench.keys.Restart();
    const auto start = std::chrono::steady_clock::now();
    SearchAddress(bench.platform, file, position, state);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(position);
  }
  bench.Report(run, seconds);
}
BENCHMARK(BM_SearchWholeFile)->Unit(benchmark::kMillisecond);

// Alt+W from the first address: the rest of the file.
void BM_SearchNextFromTheFirst(benchmark::State& run) {
  Bench bench(std::string("\x1b", 1));  // closes the no-match box if there is one
  AddressFile file(bench.files);
  file.Bind(kFileName);
  OpenOrThrow(file);
  const SearchState state{kName, "Meier"};
  double seconds = 0;
  for (auto _ : run) {
    std::uint32_t position = 1;
    const auto start = std::chrono::steady_clock::now();
    SearchNextAddress(bench.platform, file, position, state);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(position);
  }
  bench.Report(run, seconds);
}
BENCHMARK(BM_SearchNextFromTheFirst)->Unit(benchmark::kMillisecond);

}  // namespace
