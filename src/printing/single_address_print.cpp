// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/single_address_print.h"

#include "console/message_boxes.h"
#include "console/messages.h"
#include "printing/print_job.h"
#include "printing/print_pick_lists.h"
#include "printing/printer_boxes.h"
#include "printing/printer_control.h"
#include "records/address_file.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Prints either the record on screen or the addresses of the file, as the user picks.
// PrintSingleAddress saves the screen, colours and cursor around the run; RunSingleAddressPrint
// asks for the mode, then does its sending inside RunPrintJob, which catches a failed or stopped
// write. After the readiness check the job goes to PrintShownAddress, which needs no file, or to
// PrintEveryAddress, which reads record by record.
constexpr int kAddressesPerPage = 9;

void SetModeOf(PrinterPort& printer, PrinterKind kind, const PrintModeChoice& mode) {
  if (mode.labels) SetCondensedPrint(printer, kind);
  else SetNormalPrint(printer, kind);
}

void PrintShownAddress(Platform& platform, const AddressRecord& record, PrinterKind kind, const PrintModeChoice& mode,
                       const std::string& indent) {
  SetModeOf(platform.printer, kind, mode);
  ShowPrinting(platform.console);
  PrintAddressLines(platform.printer, record, indent);
  SendToPrinter(platform.printer, indent + "\r\n\r\n");
  SetNormalPrint(platform.printer, kind);
  SetNormalPrint(platform.printer, kind);
}

void PrintEveryAddress(Platform& platform, AddressFile& file, PrinterKind kind, const PrintModeChoice& mode,
                       const std::string& indent) {
  SetModeOf(platform.printer, kind, mode);
  ShowPrinting(platform.console);
  int on_page = 0;
  AddressRecord record;
  bool stopped = false;
  for (int number = 0; number < file.RecordCount(); ++number) {
    // Counts before printing: the tenth address raises on_page to 10, so a form feed goes out and
    // that address becomes the first of the new page.
    if (++on_page == kAddressesPerPage + 1) {
      SendLine(platform.printer, std::string(1, kFormFeed));
      on_page = 1;
    }
    if (EscPressedDuringJob(platform.console)) {
      stopped = true;
      break;
    }
    ReadRecordAt(file, record, number);
    PrintAddressLines(platform.printer, record, indent);
    // Four line ends after the five address lines make nine lines a label; in normal print the
    // dashed line makes six lines an address, 54 for a full page.
    if (mode.labels) SendToPrinter(platform.printer, "\r\n\r\n\r\n\r\n");
    else SendLine(platform.printer, indent + std::string(31, '-'));
  }
  // After Esc the form feed is left out, but the printer is still switched back to normal print
  // below.
  if (!stopped) {
    SendLine(platform.printer, std::string(1, kFormFeed));
    SetNormalPrint(platform.printer, kind);
  }
  SetNormalPrint(platform.printer, kind);
}

void RunSingleAddressPrint(Platform& platform, AddressFile& file, const AddressRecord& record, PrinterKind kind) {
  Console& console = platform.console;
  LowBeep(console);
  // Asked before the job starts, because the job's name depends on the mode and a cancelled choice
  // must start no job.
  const PrintModeChoice mode = PickAddressPrintMode(console);
  if (mode.cancelled) return;
  const char* print_name = mode.single ? (mode.labels ? "Einzeldruck (Etikett)" : "Einzeldruck")
                                       : (mode.labels ? "Dateidruck (Etiketten)" : "Dateidruck");
  RunPrintJob(platform, PrintJobName(print_name, file.Path()), [&] {
    ShowPrinting(console);
    if (CheckPrinter(platform.printer, kind)) {
      // A plain return counts as a job that ran through, so RunPrintJob does not repeat this
      // report for it.
      ReportPrinterNotReady(console);
      return;
    }
    const std::string indent(mode.labels ? 3 : 10, ' ');
    if (mode.single) {
      PrintShownAddress(platform, record, kind, mode, indent);
      return;
    }
    // An open file is used as it is; an empty path is refused without trying to open it.
    if (!file.IsOpen() && (file.Path().empty() || file.Open(OpenMode::kRead) != 0)) {
      AlertAndWait(console, cp437(message::kFileError));
      return;
    }
    PrintEveryAddress(platform, file, kind, mode, indent);
  });
}

// The attribute as the console's colour setters take it.
void RestoreAttribute(Console& console, std::uint8_t attribute) {
  // The low four bits are the foreground, bit 7 is blink and bits 4 to 6 the background: 0x9E
  // gives foreground 14 + 16 = 30 on background 1.
  const int blink = (attribute & 0x80) != 0 ? 16 : 0;
  console.SetColours((attribute & 0x0F) + blink, (attribute >> 4) & 0x07);
}

}  // namespace

void PrintSingleAddress(Platform& platform, AddressFile& file, const AddressRecord& record, PrinterKind printer_kind) {
  Console& console = platform.console;
  // Read before any box is drawn, since the boxes set their own colours and move the cursor.
  const int column = console.CursorColumn(), row = console.CursorRow();
  const std::uint8_t attribute = console.Attribute();
  console.SaveScreen(SnapshotSlot::kPrintJob);
  RunSingleAddressPrint(platform, file, record, printer_kind);
  console.RestoreScreen(SnapshotSlot::kPrintJob);
  RestoreAttribute(console, attribute);
  console.GotoCell(column, row);
}

}  // namespace brevanto
