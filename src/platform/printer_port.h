#pragma once
#include <cstdint>
#include <string_view>

// The bits of the printer status byte, as the PC BIOS reports it for the first
// parallel port. Only the first three decide whether the printer is ready.
inline constexpr std::uint8_t kPrinterIoError = 0x08;     // bit 3: the printer reports a fault
inline constexpr std::uint8_t kPrinterOutOfPaper = 0x20;  // bit 5
inline constexpr std::uint8_t kPrinterNotBusy = 0x80;     // bit 7: set when it can take bytes
inline constexpr std::uint8_t kPrinterSelected = 0x10;    // bit 4: reported, never decides anything
inline constexpr std::uint8_t kPrinterAcknowledge = 0x40; // bit 6: reported, never decides anything

// A ready printer as the status byte shows it.
inline constexpr std::uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;

// The first parallel port: a raw byte stream to the printer, opened once for the
// whole run, and its status byte.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;

  // Sends the bytes unchanged (no translation of any byte). Returns false when
  // they could not all be delivered: the device went away, the command reading
  // them ended, the disk under the file is full, or the printer took nothing for
  // too long. Never blocks without end.
  virtual bool Write(std::string_view bytes) = 0;

  // Reads the status byte afresh (the bits above).
  virtual std::uint8_t Status() = 0;
};
