// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/printer_control.h"

namespace brevanto {

namespace {

// Sends bytes and pitch switches to the printer and turns a failed or stopped write into an
// exception that ends the job. SetCondensedPrint and SetNormalPrint run CheckPrinter first and
// send nothing further when it reports not ready. The printer kind decides between a single
// control character and a PCL sequence.
const std::string kPclTenPitch =
    "\x1b"
    "E"
    "\x1b"
    "(s10H";
// The literal is split because a hex escape takes in every hex digit after it: "\x1bE" would read
// as one number. The reset comes first, as it would undo a pitch set before it.
const std::string kPclSixteenPitch =
    "\x1b"
    "E"
    "\x1b"
    "(s16H";
constexpr char kShiftIn = 15;           // SI: condensed print on a dot-matrix printer
constexpr char kDeviceControlTwo = 18;  // DC2: normal print on a dot-matrix printer

bool IsNeedlePrinter(PrinterKind kind) { return kind == PrinterKind::kNadel; }

void ThrowUnlessDelivered(PrinterWrite result) {
  if (result == PrinterWrite::kFailed) throw PrinterWriteFailed();
  if (result == PrinterWrite::kStopped) throw PrintJobStopped();
}

std::string Line(std::string_view text) {
  std::string line(text);
  line += kCarriageReturn;
  line += kLineFeed;
  return line;
}

}  // namespace

void SendToPrinter(PrinterPort& printer, std::string_view bytes) { ThrowUnlessDelivered(printer.Write(bytes)); }

void SendLine(PrinterPort& printer, std::string_view text) { SendToPrinter(printer, Line(text)); }

bool CheckPrinter(PrinterPort& printer, PrinterKind kind) {
  const std::uint8_t status = printer.Status();
  const bool not_busy = (status & kPrinterNotBusy) != 0;
  // Sent ahead of the verdict below: a printer that is not busy but out of paper is handed this
  // line and still reported as not ready.
  if (not_busy && !IsNeedlePrinter(kind)) ThrowUnlessDelivered(printer.WriteIfJobPrints(Line(kPclTenPitch)));
  return (status & kPrinterIoError) != 0 || (status & kPrinterOutOfPaper) != 0 || !not_busy;
}

void SetCondensedPrint(PrinterPort& printer, PrinterKind kind) {
  if (CheckPrinter(printer, kind)) return;
  SendLine(printer, IsNeedlePrinter(kind) ? std::string(1, kShiftIn) : kPclSixteenPitch);
}

void SetNormalPrint(PrinterPort& printer, PrinterKind kind) {
  if (CheckPrinter(printer, kind)) return;
  SendLine(printer, IsNeedlePrinter(kind) ? std::string(1, kDeviceControlTwo) : kPclTenPitch);
}

}  // namespace brevanto
