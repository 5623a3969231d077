// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-print: renders the printer stream of BREVANTO as PDF, into a file
// or through CUPS' lp, so that printers which take neither PCL nor the
// dot-matrix codes print the program's lists and labels.
//
//   BREVANTO_PRINTER='|brevanto-print --lp -d Buero'
//
// Exit code 0 when the PDF went where it was told (or the job held no text),
// 1 when it could not be written or lp failed, 2 for wrong usage.
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/locale_text.h"
#include "platform/program_options.h"
#include "print/pdf_delivery.h"
#include "print/pdf_writer.h"
#include "print/print_options.h"
#include "print/printer_stream.h"

namespace brevanto {

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Fail(const std::string& message, int code = kFailed) {
  std::fprintf(stderr, "brevanto-print: %s\n", message.c_str());
  return code;
}

// Reads standard input to its end into the interpreter; false on a read error.
bool ReadStream(PrinterStream& stream) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    stream.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
}

}  // namespace

int Main(int argc, char** argv) {
  // A reader that went away (lp, a closed standard output) fails the write
  // instead of ending the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
  const ParsedOptions parsed = ParsePrintOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.problem.empty()) {
    Fail(ShownSafely(parsed.problem), kUsage);
    std::fprintf(stderr, "Mehr mit: brevanto-print --help\n");
    return kUsage;
  }
  const PrintOptions& options = parsed.options;
  if (options.action == PrintOptions::Action::kHelp) {
    std::fputs(InLocaleCharacters(PrintHelpText()).c_str(), stdout);
    return 0;
  }
  if (options.action == PrintOptions::Action::kVersion) {
    std::fputs(VersionText("brevanto-print").c_str(), stdout);
    return 0;
  }
  if (isatty(STDIN_FILENO))
    return Fail("Der Druckdatenstrom kommt auf der Standardeingabe, nicht vom Terminal (--help).", kUsage);
  if (options.output && *options.output == "-" && isatty(STDOUT_FILENO))
    return Fail("Ein PDF gehört nicht auf das Terminal; bitte -o DATEI.pdf angeben.", kUsage);

  PrinterStream stream(options.setup.Area());
  if (!ReadStream(stream))
    return Fail(std::string("Die Standardeingabe lässt sich nicht lesen: ") + std::strerror(errno));
  const std::vector<PrintedPage> pages = stream.Finish();
  if (stream.clipped() > 0)
    std::fprintf(stderr, "brevanto-print: %ld Zeichen standen jenseits des rechten Randes und fehlen im PDF.\n",
                 stream.clipped());
  if (pages.empty()) {
    std::fprintf(stderr, "brevanto-print: Der Druckauftrag enthält keinen Text; es wurde nichts ausgegeben.\n");
    return 0;
  }

  std::string pdf;
  std::string problem;
  try {
    const PrintFont font = PrintFont::Load();
    WritePdf(pages, options.setup, font, [&pdf](const unsigned char* bytes, std::size_t length) {
      pdf.append(reinterpret_cast<const char*>(bytes), length);
      return true;
    });
  } catch (const PdfError& error) {
    problem = error.what();
  }
  ReleaseFontLibraries();
  if (!problem.empty()) return Fail(problem);
  if (options.output) {
    const std::string problem = DeliverToFile(*options.output, pdf);
    if (!problem.empty()) return Fail(problem);
  }
  if (options.lp) {
    std::fflush(stdout);
    const std::string problem = DeliverToLp(*options.lp, pdf);
    if (!problem.empty()) return Fail(problem);
  }
  return 0;
}

}  // namespace brevanto

// The entry point stays global; the program itself is brevanto::Main.
int main(int argc, char** argv) { return brevanto::Main(argc, argv); }
