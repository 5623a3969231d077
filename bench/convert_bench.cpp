// brevanto-convert on a full address file of 2000 addresses: the export to
// vCard 3.0 and to Google CSV, and the import of those files into a fresh
// address file, each beside one plain read of the same input file in the same
// run (the I/O floor), and reported as a ratio to it. Export and import write
// their target as the program does: a work file, flushed to the disk, renamed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "addresses/file/address_record.h"
#include "platform/text/cp437.h"
#include "export/contacts/contact_files.h"
#include "export/contacts/convert_command.h"

namespace {

struct BenchFiles {
  std::string dir;
  std::string address_file, vcard, google;
};

// 2000 addresses with every field filled, umlauts and punctuation among the letters.
std::string AddressFileBytes() {
  std::mt19937 random(42);
  const std::string letters = cp437("abcdefghijklmnopqrstuvwxyzäöüß ,;\"\\ABCDEFGHIJ0123456789");
  std::string bytes;
  for (int k = 0; k < 2000; ++k) {
    AddressRecord record = MakeBlankRecord();
    for (int n = 1; n <= kFieldCount; ++n) {
      std::string text;
      const int length = 1 + static_cast<int>(random() % FieldInfo(n).capacity);
      for (int i = 0; i < length; ++i) text += letters[random() % letters.size()];
      SetField(record, n, n == kGeboren ? "15.03.90" : text);
    }
    bytes.append(record.bytes.begin(), record.bytes.end());
  }
  return bytes;
}

int RunQuietly(const std::vector<std::string>& args) {
  ConvertIo io;
  io.write_out = [](std::string_view) { return true; };
  io.read_in = [](std::string&) { return false; };
  io.today = {2026, 12, 25, 5};
  return RunConvert(args, io);
}

const BenchFiles& Files() {
  static const BenchFiles files = [] {
    char pattern[] = "/tmp/brevanto-convert-bench-XXXXXX";
    BenchFiles f;
    f.dir = mkdtemp(pattern);
    f.address_file = f.dir + "/PRIVAT.QMD";
    f.vcard = f.dir + "/privat.vcf";
    f.google = f.dir + "/google.csv";
    std::ofstream(f.address_file, std::ios::binary) << AddressFileBytes();
    RunQuietly({"export", f.address_file, "--to", "vcard3", "-o", f.vcard});
    RunQuietly({"export", f.address_file, "--to", "google", "-o", f.google});
    return f;
  }();
  return files;
}

void PlainRead(benchmark::State& state, const std::string& path) {
  std::string bytes;
  for (auto _ : state) {
    ReadHostFile(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The best of a few plain reads of a file, in seconds.
double ReadOnce(const std::string& path) {
  std::string bytes;
  double best = 1e9;
  for (int i = 0; i < 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ReadHostFile(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Runs the conversion; its counter is the ratio of its time to one plain read of its input.
void Convert(benchmark::State& state, const std::vector<std::string>& args, const std::string& input) {
  const double floor_seconds = ReadOnce(input);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (RunQuietly(args) != kConvertDone) state.SkipWithError("the conversion failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ratio_to_read_once"] = seconds / static_cast<double>(state.iterations()) / floor_seconds;
}

void BM_PlainReadOfTheAddressFile(benchmark::State& state) { PlainRead(state, Files().address_file); }
void BM_ExportToVCard3(benchmark::State& state) {
  Convert(state, {"export", Files().address_file, "--to", "vcard3", "-o", Files().dir + "/out.vcf"}, Files().address_file);
}
void BM_ExportToGoogleCsv(benchmark::State& state) {
  Convert(state, {"export", Files().address_file, "--to", "google", "-o", Files().dir + "/out.csv"}, Files().address_file);
}
void BM_PlainReadOfTheVCardFile(benchmark::State& state) { PlainRead(state, Files().vcard); }
void BM_ImportFromVCard3(benchmark::State& state) {
  Convert(state, {"import", Files().vcard, Files().dir + "/NEU.QMD", "--replace"}, Files().vcard);
}
void BM_PlainReadOfTheGoogleFile(benchmark::State& state) { PlainRead(state, Files().google); }
void BM_ImportFromGoogleCsv(benchmark::State& state) {
  Convert(state, {"import", Files().google, Files().dir + "/NEU.QMD", "--replace"}, Files().google);
}

BENCHMARK(BM_PlainReadOfTheAddressFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToVCard3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToGoogleCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheVCardFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFromVCard3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheGoogleFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFromGoogleCsv)->Unit(benchmark::kMillisecond);

}  // namespace
