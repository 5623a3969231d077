// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "platform/platform.h"
#include "printing/printer_control.h"
#include "records/address_file.h"

namespace brevanto {

// "Normaldruck": every address of the open file in five lines with an indent
// of 8 blanks and a dashed line under each, nine addresses to a page (a form
// feed before the 10th, 19th, ... address and one at the end), in normal print.
// "Etikettendruck": the same five lines with an indent of 4 blanks on labels
// of nine lines, in condensed print, switched back to normal print at the end.
//
// Both print from the file as the main loop hands it over, open (a file only
// bound to its path is opened for reading), and close it at the end; they save the
// screen in snapshot slot 8 and restore it before they return, and stop before
// the next address when the user presses Esc. When the printer is not ready
// nothing is printed (the file stays open). A write that fails stops the job
// at once with the printer's not-ready report.
void NormalPrint(Platform& platform, AddressFile& file, const std::string& file_name, PrinterKind kind);
void LabelPrint(Platform& platform, AddressFile& file, const std::string& file_name, PrinterKind kind);

}  // namespace brevanto
