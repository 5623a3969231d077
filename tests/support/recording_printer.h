#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/printer_port.h"

// A printer port for tests: keeps every byte written, reports the status byte
// the test sets (ready unless told otherwise), and can fail a write.
class RecordingPrinter : public PrinterPort {
 public:
  bool Write(std::string_view bytes) override;
  std::uint8_t Status() override { return status_; }

  void SetStatus(std::uint8_t status) { status_ = status; }
  // The n-th write from now on (n = 1: the next one) fails and delivers
  // nothing, and so does every write after it, as when the device went away.
  void FailWrite(int n);

  const std::string& bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }
  int writes() const { return writes_; }

 private:
  std::string bytes_;
  std::uint8_t status_ = kPrinterReady;
  int writes_ = 0;
  int fail_from_ = 0;  // the write number from which writes fail; 0 for never
};
