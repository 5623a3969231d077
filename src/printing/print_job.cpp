#include "printing/print_job.h"

#include "printing/printer_boxes.h"
#include "printing/printer_control.h"

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool EscPressedDuringJob(Console& console) {
  if (!console.KeyWaiting()) return false;
  std::uint8_t key = console.NextKeyByte();
  if (key == 0) {
    console.NextKeyByte();  // the scan code of an extended key, which is never Esc
    return false;
  }
  return key == 27;
}

void PrintAddressLines(PrinterPort& printer, const AddressRecord& record, std::string_view indent) {
  const std::string prefix(indent);
  SendLine(printer, prefix + StoredField(record, kTitel));
  SendLine(printer, prefix + WithoutTrailingBlanks(StoredField(record, kName)) + ' ' +
                        WithoutTrailingBlanks(StoredField(record, kVorname)));
  SendLine(printer, prefix + StoredField(record, kStrasse));
  SendLine(printer, "");
  SendLine(printer, prefix + StoredField(record, kPlz) + ' ' + StoredField(record, kOrt));
}

bool RunPrintJob(Console& console, const std::function<void()>& job) {
  try {
    job();
    return true;
  } catch (const PrinterWriteFailed&) {
    ReportPrinterNotReady(console);
    return false;
  }
}
