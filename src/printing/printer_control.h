// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/printer_kind.h"
#include "platform/printer_port.h"

namespace brevanto {

// A write to the printer failed in the middle of a job (the device went away,
// the command reading the pipe ended, the disk under the file is full). Thrown
// by every operation below that sends bytes; the print command catches it,
// stops the job at once and reports the printer as not ready.
class PrinterWriteFailed : public std::runtime_error {
 public:
  PrinterWriteFailed() : std::runtime_error("the printer took no more bytes") {}
};

// The user stopped the job with Esc while a write waited for a printer that
// took nothing. Thrown like PrinterWriteFailed; the print command ends the job
// at once, as after Esc between two addresses, without a message.
class PrintJobStopped : public std::runtime_error {
 public:
  PrintJobStopped() : std::runtime_error("the user stopped the print job") {}
};

inline constexpr char kCarriageReturn = 13;
inline constexpr char kLineFeed = 10;
inline constexpr char kFormFeed = 12;

// Sends the bytes unchanged. Throws PrinterWriteFailed or PrintJobStopped.
void SendToPrinter(PrinterPort& printer, std::string_view bytes);
// Sends the text followed by CR LF. Throws PrinterWriteFailed or PrintJobStopped.
void SendLine(PrinterPort& printer, std::string_view text);

// The readiness check every print command runs before it prints: reads the
// status afresh; when the printer is not busy and the kind is a PCL one,
// sends the PCL reset line for 10 pitch (even when the other bits then say the
// printer is not ready). That line goes with the job only if the job prints
// more (PrinterPort::WriteIfJobPrints), so a print cancelled after its check
// starts no spooler job. Returns true when the printer is NOT ready: I/O
// error, out of paper, or busy.
bool CheckPrinter(PrinterPort& printer, PrinterKind kind);

// CheckPrinter, and when the printer is ready the line that switches it to
// condensed print: SI for kNadel, the PCL reset for 16 pitch for the others.
// Sends nothing more when it is not ready.
void SetCondensedPrint(PrinterPort& printer, PrinterKind kind);
// As SetCondensedPrint, with DC2 and the PCL reset for 10 pitch.
void SetNormalPrint(PrinterPort& printer, PrinterKind kind);

}  // namespace brevanto
