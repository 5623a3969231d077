// SPDX-License-Identifier: GPL-3.0-or-later
// A list print of 2000 addresses, every field chosen, on labels (condensed
// print) for a laser printer: how long the program takes to send the job, and
// how long brevanto-print takes to make a PDF of it, in the process and as the
// program a |command port starts (font lookup, reading the stream, writing
// the file).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "host/host_file_system.h"
#include "host/host_printer_port.h"
#include "host/pty_command_runner.h"
#include "platform/platform.h"
#include "print/page_setup.h"
#include "print/pdf_writer.h"
#include "print/printer_stream.h"
#include "printing/list_print.h"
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

}  // namespace

}  // namespace brevanto
