// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/printer_control.h"

#include <gtest/gtest.h>

#include "printing/print_fixture.h"
#include "support/recording_printer.h"

namespace brevanto {

namespace {

using enum PrinterKind;

using namespace print_test;

enum class Operation { kCheck, kCondensed, kNormal };

struct Case {
  PrinterKind kind;
  std::uint8_t status;
  Operation operation;
  std::string bytes;  // what the printer receives
  bool not_ready;     // what the check inside reports
};

constexpr std::uint8_t kBusy = kPrinterSelected;  // not-busy bit clear

TEST(PrinterControl, ModeSwitchesAndChecksOfTheThreeKinds) {
  const Case cases[] = {
      // Ready printers.
      {kNadel, kPrinterReady, Operation::kCheck, "", false},
      {kNadel, kPrinterReady, Operation::kCondensed, "\x0f\r\n", false},
      {kNadel, kPrinterReady, Operation::kNormal, "\x12\r\n", false},
      {kLaser, kPrinterReady, Operation::kCheck, kPcl10, false},
      {kLaser, kPrinterReady, Operation::kCondensed, kPcl10 + kPcl16, false},
      {kLaser, kPrinterReady, Operation::kNormal, kPcl10 + kPcl10, false},
      {kDeskjet, kPrinterReady, Operation::kCheck, kPcl10, false},
      {kDeskjet, kPrinterReady, Operation::kCondensed, kPcl10 + kPcl16, false},
      {kDeskjet, kPrinterReady, Operation::kNormal, kPcl10 + kPcl10, false},
      // Selected and acknowledge play no part: not busy alone is ready.
      {kLaser, kPrinterNotBusy, Operation::kCondensed, kPcl10 + kPcl16, false},
      {kNadel, kPrinterNotBusy | kPrinterAcknowledge, Operation::kNormal, "\x12\r\n", false},
      // Busy: nothing is sent, whatever the kind.
      {kNadel, kBusy, Operation::kCondensed, "", true},
      {kLaser, kBusy, Operation::kCheck, "", true},
      {kDeskjet, 0, Operation::kNormal, "", true},
      {kLaser, kBusy | kPrinterOutOfPaper | kPrinterIoError, Operation::kCondensed, "", true},
      // Not busy but out of paper or faulty: a PCL printer still gets the 10-pitch line of the check.
      {kLaser, kPrinterReady | kPrinterOutOfPaper, Operation::kCheck, kPcl10, true},
      {kLaser, kPrinterReady | kPrinterOutOfPaper, Operation::kCondensed, kPcl10, true},
      {kDeskjet, kPrinterReady | kPrinterIoError, Operation::kNormal, kPcl10, true},
      {kNadel, kPrinterReady | kPrinterOutOfPaper, Operation::kCondensed, "", true},
      {kNadel, kPrinterReady | kPrinterIoError, Operation::kNormal, "", true},
  };
  for (const auto& c : cases) {
    RecordingPrinter printer;
    printer.SetStatus(c.status);
    bool not_ready = false;
    switch (c.operation) {
      case Operation::kCheck: not_ready = CheckPrinter(printer, c.kind); break;
      case Operation::kCondensed: SetCondensedPrint(printer, c.kind); break;
      case Operation::kNormal: SetNormalPrint(printer, c.kind); break;
    }
    const std::string label = std::string(PrinterKindText(c.kind)) + " status " + std::to_string(c.status) +
                              " operation " + std::to_string(static_cast<int>(c.operation));
    EXPECT_EQ(printer.bytes(), c.bytes) << label;
    if (c.operation == Operation::kCheck) {
      EXPECT_EQ(not_ready, c.not_ready) << label;
    }
    // The check reads the status afresh every time: once more gives the same answer.
    EXPECT_EQ(CheckPrinter(printer, c.kind), c.not_ready) << label;
  }
}

TEST(PrinterControl, LinesEndInCrLfAndBytesPassUnchanged) {
  RecordingPrinter printer;
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  SendToPrinter(printer, every_byte);
  SendLine(printer, "abc");
  SendLine(printer, "");
  EXPECT_EQ(printer.bytes(), every_byte + "abc\r\n\r\n");
}

TEST(PrinterControl, AFailingWriteThrows) {
  RecordingPrinter printer;
  printer.FailWrite(1);
  EXPECT_THROW(SendLine(printer, "x"), PrinterWriteFailed);
  EXPECT_THROW(CheckPrinter(printer, kLaser), PrinterWriteFailed);
  EXPECT_THROW(SetNormalPrint(printer, kNadel), PrinterWriteFailed);
  // A dot-matrix check sends nothing, so it cannot fail.
  EXPECT_FALSE(CheckPrinter(printer, kNadel));
  EXPECT_EQ(printer.bytes(), "");
}

}  // namespace

}  // namespace brevanto
