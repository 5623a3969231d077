// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/whole_file_print.h"

#include "console/message_boxes.h"
#include "console/messages.h"
#include "printing/print_job.h"
#include "printing/printer_boxes.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Prints the addresses of a file as normal pages or as labels, with PrintWholeFile as the common
// path for both commands. It saves the screen, then within one print job opens the file if needed,
// checks the printer, sets the pitch, runs the loop for the layout and sends that layout's ending.
// Write failures leave the job by exception, so closing the file and restoring the screen are
// finished after RunPrintJob returns.
constexpr int kAddressesPerPage = 9;

enum class Layout { kNormal, kLabels };

// The file as the main loop hands it over, open; one only bound to its path
// is opened for reading. Tells the user when that fails.
bool OpenForPrinting(Console& console, AddressFile& file, const std::string& file_name) {
  // An empty name is refused even when the file is open; otherwise Open is tried only on a file
  // that is not open yet.
  if (!file_name.empty() && (file.IsOpen() || file.Open(OpenMode::kRead) == 0)) return true;
  AlertAndWait(console, cp437(message::kNoFileChosen));
  return false;
}

void PrintNormalAddresses(Platform& platform, AddressFile& file) {
  const std::string indent(8, ' ');
  int on_page = 0;
  AddressRecord record;
  for (int number = 0; number < file.RecordCount(); ++number) {
    // Looked at before the page change: Esc ahead of the tenth address sends no form feed here, so
    // the one from FinishJob does not push out an extra blank page.
    if (EscPressedDuringJob(platform.console)) return;
    ReadRecordAt(file, record, number);
    if (++on_page == kAddressesPerPage + 1) {
      SendLine(platform.printer, std::string(1, kFormFeed));
      on_page = 1;
    }
    PrintAddressLines(platform.printer, record, indent);
    SendLine(platform.printer, indent + std::string(29, '-'));
  }
}

void PrintLabels(Platform& platform, AddressFile& file) {
  const std::string indent(4, ' ');
  AddressRecord record;
  for (int number = 0; number < file.RecordCount(); ++number) {
    if (EscPressedDuringJob(platform.console)) return;
    ReadRecordAt(file, record, number);
    PrintAddressLines(platform.printer, record, indent);
    // Four line feeds, the third without a carriage return; with the five address lines they
    // advance the paper nine lines, one label.
    SendToPrinter(platform.printer, "\r\n\r\n\n\r\n");
  }
}

// The end of either command, after printing, after Esc, and when the file
// could not be opened.
void FinishJob(Platform& platform, PrinterKind kind, Layout layout) {
  // The form feed pushes out the last, perhaps partly filled page; labels need only the pitch
  // switched back.
  if (layout == Layout::kNormal) SendLine(platform.printer, std::string(1, kFormFeed));
  else SetNormalPrint(platform.printer, kind);
}

void PrintWholeFile(Platform& platform, AddressFile& file, const std::string& file_name, PrinterKind kind,
                    Layout layout) {
  Console& console = platform.console;
  console.SaveScreen(SnapshotSlot::kPrintJob);
  const char* print_name = layout == Layout::kNormal ? "Normaldruck" : "Etikettendruck";
  bool job_done = RunPrintJob(platform, PrintJobName(print_name, file_name), [&] {
    if (!OpenForPrinting(console, file, file_name)) {
      FinishJob(platform, kind, layout);
      return;
    }
    if (CheckPrinter(platform.printer, kind)) {
      ReportPrinterNotReady(console);
      // Returns normally, so job_done is true and the file stays open.
      return;
    }
    if (layout == Layout::kNormal) {
      SetNormalPrint(platform.printer, kind);
      ShowPrinting(console);
      PrintNormalAddresses(platform, file);
    } else {
      ShowPrinting(console);
      SetCondensedPrint(platform.printer, kind);
      PrintLabels(platform, file);
    }
    FinishJob(platform, kind, layout);
    file.Close();
  });
  // A failed or stopped write skips the Close inside the job, even when it happens in FinishJob,
  // so the file is closed here.
  if (!job_done) file.Close();
  console.RestoreScreen(SnapshotSlot::kPrintJob);
}

}  // namespace

void NormalPrint(Platform& platform, AddressFile& file, const std::string& file_name, PrinterKind kind) {
  PrintWholeFile(platform, file, file_name, kind, Layout::kNormal);
}

void LabelPrint(Platform& platform, AddressFile& file, const std::string& file_name, PrinterKind kind) {
  PrintWholeFile(platform, file, file_name, kind, Layout::kLabels);
}

}  // namespace brevanto
