// SPDX-License-Identifier: GPL-3.0-or-later
// A list print of 2000 addresses, every field chosen, on labels (condensed
// print) for a laser printer: how long the program takes to send the job, and
// how long brevanto-print takes to make a PDF of it, in the process and as the
// program a |command port starts (font lookup, reading the stream, writing
// the file). Beside it, in the same run: brevanto-print and paps | ps2pdf on
// the text of 2000 labels of the label print, and brevanto-print's peak
// memory for a job of 200,000 pages.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "host/host_file_system.h"
#include "host/host_printer_port.h"
#include "host/pty_command_runner.h"
#include "platform/platform.h"
#include "print/page_setup.h"
#include "print/pdf_writer.h"
#include "print/printer_stream.h"
#include "printing/list_print.h"
#include "printing/whole_file_print.h"
#include "records/address_file.h"
#include "text/cp437.h"

#include "bench_platform.h"

extern char** environ;

namespace brevanto {

namespace {

using bench::NoDisplay;
using bench::NoWaitClock;
using bench::ReplayedKeys;
using bench::Silence;

// Keeps what the job sends.
class CapturingPort final : public PrinterPort {
 public:
  PrinterWrite Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return PrinterWrite::kDelivered;
  }
  PrinterWrite WriteIfJobPrints(std::string_view bytes) override { return Write(bytes); }
  bool EndJob() override { return true; }
  std::uint8_t Status() override { return kPrinterReady; }
  void SetStopCheck(StopCheck) override {}
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

constexpr int kAddresses = 2000;
constexpr const char* kFileName = "DRUCK.QMD";

// Every field filled, umlauts included.
std::string FullFile() {
  std::string bytes;
  for (int i = 1; i <= kAddresses; ++i) {
    const std::string n = std::to_string(i);
    AddressRecord record = MakeBlankRecord();
    const std::pair<int, std::string> fields[] = {
        {kTitel, "Frau Dr."},
        {kName, "Müller-Lüdenscheidt " + n},
        {kVorname, "Jürgen"},
        {kStrasse, "Große Straße " + n},
        {kPlz, "50667"},
        {kOrt, "Köln"},
        {kTelPriv, "0221 " + n},
        {kGeboren, "01.02.1960"},
        {kFirma, "Bäckerei Schäfer GmbH"},
        {kBeruf, "Konditorin"},
        {kFax, "0221 99 " + n},
        {kTelBeruf, "0221 98 " + n},
        {kBemerk1, "Kundin seit 1987, Weihnachtskarte"},
        {kBemerk2, "Geschäftsführerin"},
    };
    for (const auto& [field, text] : fields) SetField(record, field, cp437(text));
    bytes.append(record.bytes.begin(), record.bytes.end());
  }
  return bytes;
}

// The boxes' keys: every field ticked (Space, Down, fourteen times), Return;
// labels stay ticked, Return; "j" for the warning about too many lines.
std::string AllFieldsOnLabels() {
  std::string keys;
  for (int field = 0; field < kFieldCount; ++field) keys += std::string(" \0\x50", 3);
  return keys + "\r\rj";
}

struct Bench {
  Bench() : files(drive.Config()) { std::ofstream(directory + "/" + kFileName, std::ios::binary) << FullFile(); }
  // Runs the list print on the port.
  void Print(PrinterPort& port) {
    Platform on_port{console, clock, files, port, commands};
    keys.Restart();
    AddressFile file(files);
    file.Bind(kFileName);
    ListPrint(on_port, file, kFileName, PrinterKind::kLaser);
  }
  std::string Stream() {
    CapturingPort capture;
    Print(capture);
    return capture.bytes();
  }
  // The label print of the file for a dot-matrix printer: 2000 labels of nine lines.
  std::string LabelStream() {
    CapturingPort capture;
    Platform on_port{console, clock, files, capture, commands};
    AddressFile file(files);
    file.Bind(kFileName);
    LabelPrint(on_port, file, kFileName, PrinterKind::kNadel);
    return capture.bytes();
  }

  bench::TemporaryDriveC drive{"brevanto-print"};
  const std::string& directory = drive.directory();
  ReplayedKeys keys{AllFieldsOnLabels(), true};  // none waiting once the boxes are through
  NoDisplay display;
  Silence sound;
  NoWaitClock clock;
  Console console{display, keys, clock, sound};
  HostFileSystem files;
  std::unique_ptr<HostPrinterPort> printer = HostPrinterPort::Open("/dev/null");
  PtyCommandRunner commands{"/bin/false"};  // never run here
};

void ReportJob(benchmark::State& run, const std::string& stream) {
  run.counters["job_bytes"] = static_cast<double>(stream.size());
}

// The program sends the job to a printer device (/dev/null): reading the
// file, making the lines, the writes.
void BM_SendListPrintOf2000Addresses(benchmark::State& run) {
  Bench bench;
  const std::string stream = bench.Stream();
  for (auto _ : run) bench.Print(*bench.printer);
  ReportJob(run, stream);
}
BENCHMARK(BM_SendListPrintOf2000Addresses)->Unit(benchmark::kMillisecond);

// brevanto-print's work in the process: the font, the interpreter, the PDF.
void BM_RenderListPrintAsPdf(benchmark::State& run) {
  Bench bench;
  const std::string stream = bench.Stream();
  const PageSetup setup;
  std::size_t pdf_bytes = 0, pages = 0;
  for (auto _ : run) {
    const PrintFont font = PrintFont::Load();
    pdf_bytes = 0;
    PdfDocument document(setup, font, [&pdf_bytes](const unsigned char*, std::size_t length) {
      pdf_bytes += length;
      return true;
    });
    const auto layout = setup.MakeLayout([&document](const PrintedPage& page) { document.AddPage(page); });
    PrinterStream interpreter(*layout);
    interpreter.Feed(stream);
    interpreter.Finish();
    document.Finish();
    pages = static_cast<std::size_t>(document.pages());
  }
  ReleaseFontLibraries();
  ReportJob(run, stream);
  run.counters["pages"] = static_cast<double>(pages);
  run.counters["pdf_bytes"] = static_cast<double>(pdf_bytes);
}
BENCHMARK(BM_RenderListPrintAsPdf)->Unit(benchmark::kMillisecond);

// brevanto-print as a |command port runs it: the stream on standard input,
// the PDF into a file.
void BM_BrevantoPrintProgram(benchmark::State& run) {
  Bench bench;
  const std::string stream_path = bench.directory + "/job.prn", pdf_path = bench.directory + "/job.pdf";
  std::ofstream(stream_path, std::ios::binary) << bench.Stream();
  std::string program = BREVANTO_PRINT_PROGRAM, output = "-o";
  char* argv[] = {program.data(), output.data(), const_cast<char*>(pdf_path.c_str()), nullptr};
  for (auto _ : run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stream_path.c_str(), O_RDONLY, 0);
    pid_t pid = -1;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
      run.SkipWithError("brevanto-print failed");
      break;
    }
  }
  run.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(pdf_path));
}
BENCHMARK(BM_BrevantoPrintProgram)->Unit(benchmark::kMillisecond);

// Starts the words with standard input from the file and output to the other
// (either may be empty for none), and waits; the exit status, and the child's
// peak resident memory in KiB in `peak`.
int RunWaited(const std::vector<std::string>& words, const std::string& input, const std::string& output,
              long* peak = nullptr) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!input.empty()) posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  // The output is made anew in the benchmark's own directory, never through a
  // file or link that stands under its name.
  if (!output.empty()) {
    unlink(output.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  }
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (auto& word : copy) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int status = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (peak != nullptr) *peak = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

double MillisecondsOf(const std::function<bool()>& run) {
  const auto start = std::chrono::steady_clock::now();
  if (!run()) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The same 2000 labels set by brevanto-print (the printer stream) and by
// paps | ps2pdf (their text in UTF-8), one after the other in each iteration.
void BM_BrevantoPrintBesidePapsOn2000Labels(benchmark::State& run) {
  if (access("/usr/bin/paps", X_OK) != 0 || access("/usr/bin/ps2pdf", X_OK) != 0) {
    run.SkipWithError("paps or ps2pdf is not installed (scripts/install-deps installs them)");
    return;
  }
  Bench bench;
  const std::string stream = bench.LabelStream();
  // The label lines in UTF-8, without the printer's control bytes.
  std::string text, line;
  for (char c : stream) {
    if (c == '\n') {
      text += Utf8FromCp437(line) + '\n';
      line.clear();
    } else if (c != '\r' && c != '\x0f' && c != '\x12') {
      line += c;
    }
  }
  const std::string dir = bench.directory, stream_path = dir + "/labels.prn", text_path = dir + "/labels.txt",
                    ps_path = dir + "/labels.ps";
  std::ofstream(stream_path, std::ios::binary) << stream;
  std::ofstream(text_path, std::ios::binary) << text;
  double ours = 0, theirs = 0;
  for (auto _ : run) {
    ours = MillisecondsOf([&] {
      return RunWaited({BREVANTO_PRINT_PROGRAM, "-o", dir + "/ours.pdf"}, stream_path, "") == 0;
    });
    theirs = MillisecondsOf([&] {
      const int paps = RunWaited({"paps", "--paper", "a4"}, text_path, ps_path);
      const int ps2pdf = paps == 0 ? RunWaited({"ps2pdf", ps_path, dir + "/theirs.pdf"}, "", "") : -1;
      return paps == 0 && ps2pdf == 0;
    });
    if (ours < 0 || theirs < 0) {
      run.SkipWithError(ours < 0 ? "brevanto-print failed" : "paps or ps2pdf failed");
      break;
    }
  }
  run.counters["brevanto_print_ms"] = ours;
  run.counters["paps_ps2pdf_ms"] = theirs;
  run.counters["times_faster"] = ours > 0 ? theirs / ours : 0;
}
BENCHMARK(BM_BrevantoPrintBesidePapsOn2000Labels)->Unit(benchmark::kMillisecond)->Iterations(3);

// brevanto-print on 200,000 pages of one character each: its peak resident
// memory stays the same as for a few pages, the pages being written out as
// they are set.
void BM_BrevantoPrintPeakMemoryFor200000Pages(benchmark::State& run) {
  Bench bench;
  const std::string input = bench.directory + "/pages.prn";
  {
    std::string pages;
    for (int page = 0; page < 200000; ++page) pages += "x\x0c";
    std::ofstream(input, std::ios::binary) << pages;
  }
  long peak = 0, small_peak = 0;
  for (auto _ : run) {
    if (RunWaited({BREVANTO_PRINT_PROGRAM, "-o", bench.directory + "/pages.pdf"}, input, "", &peak) != 0) {
      run.SkipWithError("brevanto-print failed");
      break;
    }
  }
  std::ofstream(bench.directory + "/one.prn", std::ios::binary) << "x\x0c";
  RunWaited({BREVANTO_PRINT_PROGRAM, "-o", bench.directory + "/one.pdf"}, bench.directory + "/one.prn", "",
            &small_peak);
  run.counters["peak_mib"] = static_cast<double>(peak) / 1024.0;
  run.counters["peak_mib_one_page"] = static_cast<double>(small_peak) / 1024.0;
  run.counters["pdf_mib"] = static_cast<double>(std::filesystem::file_size(bench.directory + "/pages.pdf")) / 1048576.0;
}
BENCHMARK(BM_BrevantoPrintPeakMemoryFor200000Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

}  // namespace brevanto
