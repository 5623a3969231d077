// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting and searching a full address file of 2000 addresses on the host file
// system, each reported also as a ratio to reading the same file once record by
// record, measured in the same run; the sort also as a ratio to the floor of any
// safe rewrite of the file: one read of the whole file, one write of a copy, its
// flush to the disk and the rename over the file. Keys come from a replayed
// script, the screen goes nowhere, tones and pauses cost nothing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "addresses/address_delete.h"
#include "addresses/search.h"
#include "console/console.h"
#include "host/host_file_system.h"
#include "host/host_printer_port.h"
#include "host/pty_command_runner.h"
#include "platform/platform.h"
#include "records/address_file.h"
#include "records/record_scan.h"
#include "sorting/sort_address_file.h"

#include "bench_platform.h"

namespace brevanto {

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
  explicit Bench(std::string keys)
      : keys(std::move(keys)), files(drive.Config()), platform{console, clock, files, *printer, commands} {
    WriteFile(UnsortedFile());
    floor_seconds = ReadOnceSeconds();
  }
  // Writes the file and flushes it to the disk, so that a timed run does not
  // also pay for flushing the fixture.
  void WriteFile(const std::string& bytes) {
    const std::string path = directory + "/" + kFileName;
    std::ofstream(path, std::ios::binary) << bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) throw std::runtime_error("the fixture is not on the disk");
    close(fd);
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
  // The floor of a rewrite: read the whole file (of up to 2000 addresses) in one
  // call, write it to a new file in one call, flush that to the disk and rename
  // it over the file; best of 20, each from the state a timed run starts in
  // (the file just written and flushed).
  double RewriteFloorSeconds(const std::string& contents) {
    const std::string file = directory + "/" + kFileName;
    const std::string copy = directory + "/FLOOR.DAT";
    std::string bytes(static_cast<std::size_t>(kAddresses) * kAddressRecordSize, '\0');
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
      WriteFile(contents);
      const auto start = std::chrono::steady_clock::now();
      const int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
      const ssize_t size = in >= 0 ? read(in, bytes.data(), bytes.size()) : -1;
      const bool read_whole = size > 0;
      if (in >= 0) close(in);
      const int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      const bool written =
          out >= 0 && write(out, bytes.data(), static_cast<std::size_t>(size)) == size && fsync(out) == 0;
      if (out >= 0) close(out);
      if (!read_whole || !written || rename(copy.c_str(), file.c_str()) != 0)
        throw std::runtime_error("the floor's rewrite failed");
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }
  void Report(benchmark::State& run, double seconds) {
    run.counters["read_once_us"] = floor_seconds * 1e6;
    run.counters["ratio_to_read_once"] = seconds / static_cast<double>(run.iterations()) / floor_seconds;
  }
  void ReportRewrite(benchmark::State& run, double seconds, const std::string& contents) {
    Report(run, seconds);
    const double rewrite = RewriteFloorSeconds(contents);
    run.counters["rewrite_floor_us"] = rewrite * 1e6;
    run.counters["ratio_to_rewrite_floor"] = seconds / static_cast<double>(run.iterations()) / rewrite;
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
    AddressFile file(bench.files);
    file.Bind(kFileName);
    SortAddressFile(bench.platform, file, kFileName);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  bench.ReportRewrite(run, seconds, unsorted);
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

// Alt+L and "j" on the address in the middle of the file: the other 1999 are
// copied to the work file, flushed, and moved over the file.
void BM_DeleteAddress(benchmark::State& run) {
  Bench bench(std::string("j", 1));
  const std::string unsorted = UnsortedFile();
  double seconds = 0;
  for (auto _ : run) {
    run.PauseTiming();
    bench.WriteFile(unsorted);
    bench.keys.Restart();
    AddressFile file(bench.files);
    file.Bind(kFileName);
    OpenOrThrow(file);
    AddressRecord record;
    SeekOrThrow(file, kAddresses / 2);
    ReadOrThrow(file, record);
    std::uint32_t current = kAddresses / 2 + 1;
    run.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const DeleteOutcome outcome = DeleteCurrentAddress(bench.platform, file, record, current);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (outcome != DeleteOutcome::kDeleted) throw std::runtime_error("the address was not deleted");
  }
  bench.ReportRewrite(run, seconds, unsorted);
}
BENCHMARK(BM_DeleteAddress)->Unit(benchmark::kMillisecond);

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

}  // namespace brevanto
