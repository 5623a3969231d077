// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/list_print.h"

#include <algorithm>

#include "console/message_boxes.h"
#include "console/messages.h"
#include "printing/print_job.h"
#include "printing/printer_boxes.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr int kLabelLines = 7;  // field lines a label holds without filler
constexpr int kPageLines = 65;  // lines of a list page

// The warning for labels with more field lines than fit: true when the user
// answers with a small j, false for Esc or a small n. Other keys, capitals and
// extended keys included, are passed over.
bool PrintTooManyLinesAnyway(Console& console) {
  HighBeep(console);
  WideNoteBox(console, cp437("   Achtung: Zu viele Daten !    "), cp437("   Trotzdem drucken ? (J/N/ESC) "));
  for (;;) {
    std::uint8_t key = console.NextKeyByte();
    if (key == 0) {
      console.NextKeyByte();
      continue;
    }
    if (key == 'j') return true;
    if (key == 'n' || key == 27) return false;
  }
}

// Prints every record; false when the user stopped it with Esc.
bool PrintEveryAddress(Platform& platform, AddressFile& file, const FieldChoice& choice, bool labels) {
  const int lines = FieldLineCount(choice);
  const int per_page = kPageLines / (lines + 1);
  int on_page = 0;
  AddressRecord record;
  for (int number = 0; number < file.RecordCount(); ++number) {
    ReadRecordAt(file, record, number);
    PrintListAddress(platform.printer, record, choice, labels);
    if (EscPressedDuringJob(platform.console)) return false;
    if (labels) {
      for (int filler = lines; filler < kLabelLines; ++filler) SendLine(platform.printer, "");
    } else if (++on_page == per_page) {
      on_page = 0;
      SendLine(platform.printer, std::string(1, kFormFeed));
    }
  }
  return true;
}

void RunListPrint(Platform& platform, AddressFile& file, const std::string& file_name, PrinterKind kind) {
  Console& console = platform.console;
  if (file_name.empty() || (!file.IsOpen() && file.Open(OpenMode::kRead) != 0)) {
    AlertAndWait(console, cp437(message::kNoFileChosen));
    return;
  }
  RunPrintJob(platform, PrintJobName("Listendruck", file_name), [&] {
    if (CheckPrinter(platform.printer, kind)) {
      ReportPrinterNotReady(console);
      return;
    }
    const FieldChoice choice = PickPrintFields(console);
    if (choice.cancelled) return;
    const PrintModeChoice mode = PickListPrintMode(console);
    if (mode.cancelled) return;
    const int lines = FieldLineCount(choice);
    if (std::find(choice.fields.begin(), choice.fields.end(), true) == choice.fields.end()) return;
    if (mode.labels && lines > kLabelLines && !PrintTooManyLinesAnyway(console)) return;

    ShowPrinting(console);
    if (mode.labels) SetCondensedPrint(platform.printer, kind);
    else SetNormalPrint(platform.printer, kind);
    if (!PrintEveryAddress(platform, file, choice, mode.labels)) return;
    SetNormalPrint(platform.printer, kind);
    if (!mode.labels) SendLine(platform.printer, std::string(1, kFormFeed));
  });
}

}  // namespace

void ListPrint(Platform& platform, AddressFile& file, const std::string& file_name, PrinterKind kind) {
  RunListPrint(platform, file, file_name, kind);
  file.Close();
}

}  // namespace brevanto
