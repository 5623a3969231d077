#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "addresses/address_record.h"
#include "console/console.h"
#include "platform/printer_port.h"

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

// Runs the part of a print command that sends bytes. When a write fails in it,
// the job stops there and the printer is reported as not ready
// (ReportPrinterNotReady). Returns false in that case; the caller then ends the
// command as it ends otherwise (screen restored, file closed), sending nothing more.
bool RunPrintJob(Console& console, const std::function<void()>& job);
