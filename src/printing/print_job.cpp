// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/print_job.h"

#include "printing/printer_boxes.h"
#include "printing/printer_control.h"
#include "text/cp437.h"

namespace brevanto {

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

namespace {

// Reads a waiting key (both bytes of an extended key); true for Esc.
bool WaitingKeyIsEsc(Console& console) {
  std::uint8_t key = console.NextKeyByte();
  if (key == 0) {
    console.NextKeyByte();  // the scan code of an extended key, which is never Esc
    return false;
  }
  return key == 27;
}

// Uninstalls the stop check however the job ends.
class StopCheckDuringJob {
 public:
  StopCheckDuringJob(PrinterPort& printer, Console& console) : printer_(printer) {
    // KeyWaitingSoon comes first, so no key byte is read unless one is waiting. The console is
    // held by reference and must outlive the installed check.
    printer_.SetStopCheck([&console] { return console.KeyWaitingSoon() && WaitingKeyIsEsc(console); });
  }
  ~StopCheckDuringJob() { printer_.SetStopCheck(nullptr); }
  StopCheckDuringJob(const StopCheckDuringJob&) = delete;
  StopCheckDuringJob& operator=(const StopCheckDuringJob&) = delete;

 private:
  PrinterPort& printer_;
};

}  // namespace

bool EscPressedDuringJob(Console& console) { return console.KeyWaiting() && WaitingKeyIsEsc(console); }

void PrintAddressLines(PrinterPort& printer, const AddressRecord& record, std::string_view indent) {
  const std::string prefix(indent);
  SendLine(printer, prefix + StoredField(record, kTitel));
  // NAME "Meier  " and VORNAME "Eva " give "Meier Eva"; with both blank, the indent and the single
  // blank remain.
  SendLine(printer, prefix + WithoutTrailingBlanks(StoredField(record, kName)) + ' ' +
                        WithoutTrailingBlanks(StoredField(record, kVorname)));
  SendLine(printer, prefix + StoredField(record, kStrasse));
  SendLine(printer, "");
  SendLine(printer, prefix + StoredField(record, kPlz) + ' ' + StoredField(record, kOrt));
}

std::string PrintJobName(std::string_view print_name, std::string_view file_name) {
  std::string name = cp437(print_name);
  // The name as DOS reads it: blanks before the extension and at the end do not count.
  std::string file = WithoutTrailingBlanks(std::string(file_name));
  const std::size_t dot = file.rfind('.');
  if (dot != std::string::npos) {
    std::size_t blanks = dot;
    while (blanks > 0 && file[blanks - 1] == ' ') --blanks;
    file.erase(blanks, dot - blanks);
  }
  if (!file.empty()) name += ' ' + file;
  return name;
}

bool RunPrintJob(Platform& platform, std::string_view job_name, const std::function<void()>& job) {
  platform.printer.NameJob(job_name);
  StopCheckDuringJob stop_check(platform.printer, platform.console);
  bool ran_through = true, stopped = false;
  try {
    job();
  } catch (const PrinterWriteFailed&) {
    ran_through = false;
  } catch (const PrintJobStopped&) {
    ran_through = false;
    stopped = true;
  }
  const bool came_through = platform.printer.EndJob();
  if (!stopped && (!ran_through || !came_through)) ReportPrinterNotReady(platform.console);
  return ran_through;
}

}  // namespace brevanto
