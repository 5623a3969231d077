// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-convert on a full address file of 2000 addresses: the export to
// vCard 3.0 and 4.0 and to Google and Outlook CSV, and the import of those
// files (and of 2000 vCards 2.1 with character sets) into a fresh address
// file, each beside one plain read of its input file in the same run (the I/O
// floor), and reported as a ratio to it, in wall and in processor time. The
// same for 2000 addresses as an address book holds them (most fields short or
// empty), to vCard 3.0 and Google CSV and back. Export and import write their
// target as the program does: a work file, flushed to the disk, renamed. One
// export goes to standard output (a no-op here) to show the conversion without
// the write of its file.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_platform.h"
#include "convert/contact_files.h"
#include "convert/convert_command.h"
#include "records/address_record.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The temporary directory and the files in it, removed with it at the end of the run.
struct BenchFiles {
  bench::TemporaryDriveC dir{"brevanto-convert-bench"};
  std::string address_file = dir.directory() + "/PRIVAT.QMD";
  std::string vcard3 = dir.directory() + "/privat3.vcf";
  std::string vcard4 = dir.directory() + "/privat4.vcf";
  std::string google = dir.directory() + "/google.csv";
  std::string outlook = dir.directory() + "/outlook.csv";
  std::string vcard21 = dir.directory() + "/android21.vcf";
  std::string typical_file = dir.directory() + "/TYPISCH.QMD";
  std::string typical_vcard3 = dir.directory() + "/typisch3.vcf";
  std::string typical_google = dir.directory() + "/typisch.csv";
  std::string Target(const char* name) const { return dir.directory() + "/" + name; }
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

// 2000 addresses as an address book holds them: names, streets and towns of a few
// words with umlauts here and there, postcodes and telephone numbers, a firm and a
// remark in some, and the fields an address does not need left empty.
std::string TypicalAddressFileBytes() {
  std::mt19937 random(7);
  const char* given[] = {"Jörg", "Anna", "Hans-Peter", "Müge", "Karl", "Ute", "Björn", "Sabine"};
  const char* family[] = {"Müller", "Schmidt", "Weiß", "Schäfer", "Becker", "Hoffmann", "Groß", "Köhler"};
  const char* street[] = {"Hauptstraße 12", "Am Markt 3", "Kölner Weg 140", "Lindenallee 7a", "Grüner Ring 55"};
  const char* city[] = {"Köln", "Düsseldorf", "Bonn", "Münster", "Aachen", "Essen"};
  const char* firm[] = {"Müller & Söhne GmbH", "Stadtwerke", "Praxis Dr. Weiß"};
  std::string bytes;
  for (int k = 0; k < 2000; ++k) {
    auto pick = [&](const auto& list) { return std::string(list[random() % std::size(list)]); };
    AddressRecord record = MakeBlankRecord();
    SetField(record, kName, cp437(pick(family)));
    SetField(record, kVorname, cp437(pick(given)));
    SetField(record, kStrasse, cp437(pick(street)));
    SetField(record, kPlz, std::to_string(1000 + random() % 9000));
    SetField(record, kOrt, cp437(pick(city)));
    SetField(record, kTelPriv, "0221 " + std::to_string(100000 + random() % 900000));
    if (k % 3 == 0)
      SetField(record, kGeboren, std::to_string(1 + random() % 9).insert(0, 1, '0') + ".05.6" + std::to_string(k % 10));
    if (k % 4 == 0) {
      SetField(record, kFirma, cp437(pick(firm)));
      SetField(record, kTelBeruf, "0221 " + std::to_string(200000 + random() % 700000));
    }
    if (k % 5 == 0) SetField(record, kBemerk1, cp437("Weihnachtskarte schicken"));
    bytes.append(record.bytes.begin(), record.bytes.end());
  }
  return bytes;
}

// 2000 vCards 2.1 as older phones write them: values in ISO-8859-1 or
// Windows-1252 named by a CHARSET parameter, some quoted-printable.
std::string VCard21Bytes() {
  std::string bytes;
  for (int k = 0; k < 2000; ++k) {
    const std::string n = std::to_string(k);
    bytes += "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    bytes += "N;CHARSET=ISO-8859-1:M\xFCller" + n + ";J\xF6rg;;Dr.;\r\n";
    bytes += "FN;CHARSET=ISO-8859-1:J\xF6rg M\xFCller" + n + "\r\n";
    bytes +=
        "ADR;HOME;CHARSET=ISO-8859-1:;;Stra\xDF"
        "e " +
        n + ";K\xF6ln;;5067;\r\n";
    bytes += "TEL;HOME;VOICE:0221 " + n + "\r\nTEL;WORK;VOICE:0221 9" + n + "\r\n";
    bytes +=
        "NOTE;CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:Gr=FC=DF"
        "e=0D=0Aaus K=F6ln\r\n";
    bytes += "END:VCARD\r\n";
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
  static const BenchFiles files;
  static const bool written = [] {
    std::ofstream(files.address_file, std::ios::binary) << AddressFileBytes();
    RunQuietly({"export", files.address_file, "--to", "vcard3", "-o", files.vcard3});
    RunQuietly({"export", files.address_file, "--to", "vcard4", "-o", files.vcard4});
    RunQuietly({"export", files.address_file, "--to", "google", "-o", files.google});
    RunQuietly({"export", files.address_file, "--to", "outlook", "-o", files.outlook});
    std::ofstream(files.vcard21, std::ios::binary) << VCard21Bytes();
    std::ofstream(files.typical_file, std::ios::binary) << TypicalAddressFileBytes();
    RunQuietly({"export", files.typical_file, "--to", "vcard3", "-o", files.typical_vcard3});
    RunQuietly({"export", files.typical_file, "--to", "google", "-o", files.typical_google});
    return true;
  }();
  (void)written;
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

double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The best of a few plain reads of a file, in wall and processor seconds.
struct ReadFloor {
  double wall = 1e9, processor = 1e9;
};

ReadFloor ReadOnce(const std::string& path) {
  std::string bytes;
  ReadFloor best;
  for (int i = 0; i < 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double processor_start = ProcessorSeconds();
    ReadHostFile(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
    best.processor = std::min(best.processor, ProcessorSeconds() - processor_start);
    best.wall = std::min(best.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Runs the conversion; its counters are the ratios of its wall and processor
// time to one plain read of its input.
void Convert(benchmark::State& state, const std::vector<std::string>& args, const std::string& input) {
  const ReadFloor floor = ReadOnce(input);
  double wall = 0, processor = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double processor_start = ProcessorSeconds();
    if (RunQuietly(args) != kConvertDone) state.SkipWithError("the conversion failed");
    processor += ProcessorSeconds() - processor_start;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["ratio_to_read_once"] = wall / runs / floor.wall;
  state.counters["cpu_ratio_to_read_once"] = processor / runs / std::max(floor.processor, 1e-9);
}

void Export(benchmark::State& state, const char* format, const char* target) {
  std::vector<std::string> args = {"export", Files().address_file, "--to", format};
  if (target != nullptr) {
    args.push_back("-o");
    args.push_back(Files().Target(target));
  }
  Convert(state, args, Files().address_file);
}

void Import(benchmark::State& state, const std::string& input) {
  Convert(state, {"import", input, Files().Target("NEU.QMD"), "--replace"}, input);
}

void BM_PlainReadOfTheAddressFile(benchmark::State& state) { PlainRead(state, Files().address_file); }
void BM_ExportToVCard3(benchmark::State& state) { Export(state, "vcard3", "out.vcf"); }
void BM_ExportToVCard3OnStandardOutput(benchmark::State& state) { Export(state, "vcard3", nullptr); }
void BM_ExportToVCard4(benchmark::State& state) { Export(state, "vcard4", "out.vcf"); }
void BM_ExportToGoogleCsv(benchmark::State& state) { Export(state, "google", "out.csv"); }
void BM_ExportToOutlookCsv(benchmark::State& state) { Export(state, "outlook", "out.csv"); }
void BM_PlainReadOfTheVCard3File(benchmark::State& state) { PlainRead(state, Files().vcard3); }
void BM_ImportFromVCard3(benchmark::State& state) { Import(state, Files().vcard3); }
void BM_PlainReadOfTheVCard4File(benchmark::State& state) { PlainRead(state, Files().vcard4); }
void BM_ImportFromVCard4(benchmark::State& state) { Import(state, Files().vcard4); }
void BM_PlainReadOfTheGoogleFile(benchmark::State& state) { PlainRead(state, Files().google); }
void BM_ImportFromGoogleCsv(benchmark::State& state) { Import(state, Files().google); }
void BM_PlainReadOfTheOutlookFile(benchmark::State& state) { PlainRead(state, Files().outlook); }
void BM_ImportFromOutlookCsv(benchmark::State& state) { Import(state, Files().outlook); }
void BM_PlainReadOfTheVCard21File(benchmark::State& state) { PlainRead(state, Files().vcard21); }
void BM_ImportFromVCard21WithCharsets(benchmark::State& state) { Import(state, Files().vcard21); }
void BM_PlainReadOfTheTypicalAddressFile(benchmark::State& state) { PlainRead(state, Files().typical_file); }
void BM_ExportTypicalToVCard3(benchmark::State& state) {
  Convert(state, {"export", Files().typical_file, "--to", "vcard3", "-o", Files().Target("out.vcf")},
          Files().typical_file);
}
void BM_ExportTypicalToVCard3OnStandardOutput(benchmark::State& state) {
  Convert(state, {"export", Files().typical_file}, Files().typical_file);
}
void BM_ExportTypicalToGoogleCsv(benchmark::State& state) {
  Convert(state, {"export", Files().typical_file, "--to", "google", "-o", Files().Target("out.csv")},
          Files().typical_file);
}
void BM_PlainReadOfTheTypicalVCard3File(benchmark::State& state) { PlainRead(state, Files().typical_vcard3); }
void BM_ImportTypicalFromVCard3(benchmark::State& state) { Import(state, Files().typical_vcard3); }
void BM_PlainReadOfTheTypicalGoogleFile(benchmark::State& state) { PlainRead(state, Files().typical_google); }
void BM_ImportTypicalFromGoogleCsv(benchmark::State& state) { Import(state, Files().typical_google); }

BENCHMARK(BM_PlainReadOfTheAddressFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToVCard3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToVCard3OnStandardOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToVCard4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToGoogleCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToOutlookCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheVCard3File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFromVCard3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheVCard4File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFromVCard4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheGoogleFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFromGoogleCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheOutlookFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFromOutlookCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheVCard21File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFromVCard21WithCharsets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheTypicalAddressFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTypicalToVCard3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTypicalToVCard3OnStandardOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTypicalToGoogleCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheTypicalVCard3File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTypicalFromVCard3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheTypicalGoogleFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTypicalFromGoogleCsv)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace brevanto
