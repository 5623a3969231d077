// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-print: renders the printer stream of BREVANTO as PDF, into a file
// or through CUPS' lp, so that printers which take neither PCL nor the
// dot-matrix codes print the program's lists and labels.
//
//   BREVANTO_PRINTER='|brevanto-print --lp -d Buero'
//
// The pages are set and written out as the stream comes, so memory does not
// grow with the job; the PDF goes where it is told only once it is complete.
// Exit code 0 when the PDF went where it was told (or the job held no text),
// 1 when it could not be written, the job was too large or lp failed, 2 for
// wrong usage, 128 + the signal's number when a signal cut the job short.
#include <malloc.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/program_options.h"
#include "print/job_signals.h"
#include "print/pdf_delivery.h"
#include "print/pdf_writer.h"
#include "print/print_options.h"
#include "print/printer_stream.h"
#include "text/shown_safely.h"

namespace brevanto {

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kSignalBase = 128;
// More pages than a printer takes in a day: a production printer of 170
// pages a minute running round the clock prints 244,800. The largest job the
// program makes is a few hundred (2000 addresses with every field as a list:
// 400 pages; as labels: 286 A4 sheets or 84 sheets of 3 x 8).
constexpr long kMostPages = 250000;

int Fail(const std::string& message, int code = kFailed) {
  std::fprintf(stderr, "brevanto-print: %s\n", message.c_str());
  return code;
}

// The job has more pages than any printer would print in a day.
struct TooManyPages {};
// A job end signal came while the job was being set.
struct CutBySignal {};

// Reads standard input to its end into the interpreter; false on a read error.
bool ReadStream(PrinterStream& stream) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (JobEndSignal() != 0) throw CutBySignal{};
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    stream.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
}

// A number with a decimal comma, as German readers write it.
std::string GermanDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string shown = text;
  for (char& c : shown)
    if (c == '.') c = ',';
  return shown;
}

// What the layout had to change, once per job, on standard error.
void ReportLayout(const PrinterStream& stream, const StreamLayout& layout, const PageSetup& setup) {
  if (stream.clipped() > 0) {
    const char* edge = setup.labels ? "des rechten Randes ihres Etiketts" : "des rechten Randes";
    std::fprintf(stderr, "brevanto-print: %ld Zeichen in %ld %s standen jenseits %s und fehlen im PDF.\n",
                 stream.clipped(), stream.clipped_lines(), stream.clipped_lines() == 1 ? "Zeile" : "Zeilen", edge);
  }
  const auto* pages = dynamic_cast<const PageLayout*>(&layout);
  if (pages != nullptr && pages->form().tighter_pages() > 0) {
    std::fprintf(stderr,
                 "brevanto-print: %ld %s mit 6 Zeilen je Zoll nicht auf das Blatt (Platz für %d "
                 "Zeilen); die Zeilen stehen dort enger, mit bis zu %s Zeilen je Zoll.\n",
                 pages->form().tighter_pages(), pages->form().tighter_pages() == 1 ? "Seite passte" : "Seiten passten",
                 pages->form().sheet_lines(), GermanDecimal(pages->form().tightest_lines_per_inch()).c_str());
  }
}

// The PDF of the stream on standard input, into the spool. Returns the number
// of pages; throws PdfError, TooManyPages, CutBySignal.
long SetJob(const PrintOptions& options, PdfSpool& spool, std::string& read_problem) {
  const PrintFont font = PrintFont::Load();
  PdfDocument document(options.setup, font,
                       [&spool](const unsigned char* bytes, std::size_t length) { return spool.Write(bytes, length); });
  const std::unique_ptr<StreamLayout> layout = options.setup.MakeLayout([&document](const PrintedPage& page) {
    if (JobEndSignal() != 0) throw CutBySignal{};
    if (document.pages() >= kMostPages) throw TooManyPages{};
    document.AddPage(page);
  });
  PrinterStream stream(*layout);
  if (!ReadStream(stream)) {
    read_problem = std::string("Die Standardeingabe lässt sich nicht lesen: ") + std::strerror(errno);
    return 0;
  }
  stream.Finish();
  ReportLayout(stream, *layout, options.setup);
  if (document.pages() > 0) document.Finish();
  return document.pages();
}

// Sets the job into the spool: the number of pages, or -1 with the reason told
// (and the exit code in `code`).
long SetJobReported(const PrintOptions& options, PdfSpool& spool, int& code) {
  std::string problem;
  long pages = -1;
  code = kFailed;
  try {
    pages = SetJob(options, spool, problem);
    if (!problem.empty()) pages = -1;
  } catch (const PdfError& error) {
    problem = error.what();
  } catch (const TooManyPages&) {
    problem = "Der Druckauftrag hat mehr als " + std::to_string(kMostPages) +
              " Seiten, mehr als ein Drucker an einem Tag druckt; er wurde abgelehnt und nichts ausgegeben.";
  } catch (const CutBySignal&) {
    code = kSignalBase + JobEndSignal();
    problem = "Der Druckauftrag wurde durch ein Signal abgebrochen; es wurde nichts ausgegeben.";
  }
  ReleaseFontLibraries();
  if (pages < 0) Fail(problem);
  return pages;
}

// The spool's PDF where the options say; the exit code.
int Deliver(const PrintOptions& options, PdfSpool& spool) {
  std::string problem = spool.Finish();
  if (!problem.empty()) {
    if (options.output) RemoveStalePdf(*options.output);
    return Fail(problem);
  }
  if (options.lp) {
    std::fflush(stdout);
    problem = spool.SendToLp(LpWords(*options.lp, std::getenv("BREVANTO_PRINT_JOB"), options.setup.MediaName()));
    if (!problem.empty()) return Fail(problem, JobEndSignal() != 0 ? kSignalBase + JobEndSignal() : kFailed);
  }
  return 0;
}

}  // namespace

int Main(int argc, char** argv) {
  // A reader that went away (lp, a closed standard output) fails the write
  // instead of ending the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
  const CommandLine line = ParseCommandLine(argc, argv, PrintCommandLineRules());
  if (std::optional<int> answered = AnswerHelpOrVersion(line, PrintCommandLineRules())) return *answered;
  const ParsedOptions parsed = PrintOptionsOf(line);
  if (!parsed.problem.empty()) {
    Fail(ShownSafely(parsed.problem), kUsage);
    std::fprintf(stderr, "Mehr mit: brevanto-print --help\n");
    return kUsage;
  }
  const PrintOptions& options = parsed.options;
  if (isatty(STDIN_FILENO))
    return Fail("Der Druckdatenstrom kommt auf der Standardeingabe, nicht vom Terminal (--help).", kUsage);
  if (options.output && *options.output == "-" && isatty(STDOUT_FILENO))
    return Fail("Ein PDF gehört nicht auf das Terminal; bitte -o DATEI.pdf angeben.", kUsage);
  CatchJobEndSignals();
  // cairo frees and takes back a page's worth of memory for every page; the
  // heap keeps it instead of handing it back to the system each time (which
  // made setting a page more expensive than drawing it).
  mallopt(M_TRIM_THRESHOLD, 16 << 20);
  mallopt(M_TOP_PAD, 1 << 20);

  std::string problem;
  const std::unique_ptr<PdfSpool> spool = PdfSpool::Open(options.output, problem);
  if (!spool) {
    if (options.output) RemoveStalePdf(*options.output);
    return Fail(problem);
  }
  int code = 0;
  const long pages = SetJobReported(options, *spool, code);
  if (pages <= 0) {
    const bool removed = options.output && RemoveStalePdf(*options.output);
    if (pages < 0) return code;
    std::fprintf(stderr, "brevanto-print: Der Druckauftrag enthält keinen Text; es wurde nichts ausgegeben%s.\n",
                 removed ? " und das PDF eines früheren Auftrags entfernt" : "");
    return 0;
  }
  return Deliver(options, *spool);
}

}  // namespace brevanto

// The entry point stays global; the program itself is brevanto::Main.
int main(int argc, char** argv) { return brevanto::Main(argc, argv); }
