// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "records/address_record.h"

namespace brevanto {

// Pieces shared by the print commands.

// The text without its trailing blanks; an empty text stays empty.
std::string WithoutTrailingBlanks(std::string text);

// The check a print loop makes between two addresses: when a key is waiting it
// is read (both bytes of an extended key) and true is returned for Esc; other
// keys are dropped. Returns false at once when no key is waiting.
bool EscPressedDuringJob(Console& console);

// The five address lines of normal print, label print and single-address
// print, each ending in CR LF: indent TITEL; indent NAME, a blank, VORNAME
// (both without trailing blanks); indent STRASSE; an empty line without
// indent; indent PLZ, a blank, ORT. Fields other than NAME and VORNAME go out
// as stored. Throws PrinterWriteFailed.
void PrintAddressLines(PrinterPort& printer, const AddressRecord& record, std::string_view indent);

// Runs the part of a print command that sends bytes, as one job of the printer
// port, and ends that job afterwards whatever happened in it: printed through,
// cancelled, stopped as not ready. While it runs, a write that waits for a
// printer that takes nothing looks at the keyboard too, and Esc stops the job.
//
// When a write fails, the job stops there; when the job's end fails (the
// spooler command reported a failure), the printer is reported as not ready
// (ReportPrinterNotReady) after the job. Esc during a waiting write stops the
// job without a message, as Esc between two addresses does. Returns false when
// the job was cut short (a failed or stopped write); the caller then ends the
// command as it ends otherwise (screen restored, file closed), sending nothing more.
// The job carries its name (NameJob): the print's German name, a blank and the
// address file's name.
bool RunPrintJob(Platform& platform, std::string_view job_name, const std::function<void()>& job);

// The name of a print job: the print's German name (UTF-8 in the code) and the
// address file's name as the user chose it, in CP437.
std::string PrintJobName(std::string_view print_name, std::string_view file_name);

}  // namespace brevanto
