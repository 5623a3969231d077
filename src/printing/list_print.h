// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "platform/platform.h"
#include "platform/printer_port.h"
#include "printing/print_pick_lists.h"
#include "printing/printer_control.h"
#include "records/address_file.h"
#include "records/address_record.h"

namespace brevanto {

// "Listendruck" (F8): prints the fields the user picks of every address of the
// open file, as a list on continuous paper (10 blanks indent, a form feed after
// every 65 / (L + 1) addresses and at the end) or on labels in condensed print
// (3 blanks indent, nine lines to a label; more than seven field lines only
// after the user confirms). Esc between two addresses stops the job there.
// It prints from the file as the main loop hands it over, open (a file only
// bound to its path is opened for reading), and closes it at the end. Nothing reaches
// the printer when the file cannot be opened, the printer is not ready, a
// pick list is left with Esc or no field is chosen. A write that fails stops
// the job at once with the printer's not-ready report.
void ListPrint(Platform& platform, AddressFile& file, const std::string& file_name, PrinterKind kind);

// L: the printed lines per address that carry fields. NAME with VORNAME and
// PLZ with ORT share a line.
int FieldLineCount(const FieldChoice& choice);

// One address of the list print: the chosen fields' lines, each with the
// indent and CR LF (on labels an empty line at the place after the street),
// then the closing CR CR LF. NAME, VORNAME and ORT without trailing blanks.
// Throws PrinterWriteFailed.
void PrintListAddress(PrinterPort& printer, const AddressRecord& record, const FieldChoice& choice, bool labels);

}  // namespace brevanto
