#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/printer_port.h"

// The first parallel port on Linux, chosen by the setting BREVANTO_PRINTER:
//   - empty: the file LPT1.PRN in the current directory (the start directory);
//   - "|command words": a pipe to the command, started directly (never through
//     a shell) with its words split at blanks and tabs, no quoting; its output
//     goes to /dev/null so it cannot write over the screen;
//   - a path naming a character device (/dev/usb/lp0, /dev/lp0) or a FIFO: that
//     device, status from the kernel's LPGETSTATUS where the driver has it;
//   - any other path: a file, created when missing, always appended to.
//
// The channel is opened once, by Open. Status: a file or pipe that is open
// reports ready; a channel that could not be opened, and a pipe whose command
// has ended, report an I/O error. A device whose driver has no printer status
// (a serial line, /dev/null) reports ready while it is open; one that went away
// is opened again at the next status read, so a printer plugged in again is found.
//
// Writes never block without end: a channel that takes no byte for stall_limit
// fails the write. Opening any channel ignores SIGPIPE for the whole process,
// so a reader that ended makes a write fail instead of killing the program.
class HostPrinterPort : public PrinterPort {
 public:
  enum class Channel { kFile, kDevice, kPipe };

  static constexpr std::chrono::milliseconds kDefaultStallLimit{30000};

  // Never fails: a channel that cannot be opened gives a port that reports an
  // I/O error. error() then holds the reason.
  static std::unique_ptr<HostPrinterPort> Open(std::string_view setting,
                                               std::chrono::milliseconds stall_limit = kDefaultStallLimit);
  // Open with the value of the environment variable BREVANTO_PRINTER.
  static std::unique_ptr<HostPrinterPort> OpenFromEnvironment();

  // Closes the channel; for a pipe, waits a few seconds at most for the command
  // to finish with what it was given (a print spooler submits the job then).
  ~HostPrinterPort() override;
  HostPrinterPort(const HostPrinterPort&) = delete;
  HostPrinterPort& operator=(const HostPrinterPort&) = delete;

  bool Write(std::string_view bytes) override;
  std::uint8_t Status() override;

  Channel channel() const { return channel_; }
  bool IsOpen() const { return fd_ >= 0; }
  // The host errno of the failed open or of the last failed write; 0 if none.
  int error() const { return error_; }

 private:
  HostPrinterPort(Channel channel, std::string target, std::chrono::milliseconds stall_limit);
  void OpenFile();
  void OpenDevice();
  void OpenPipe();
  std::uint8_t DeviceStatus();
  bool PipeReaderEnded();
  void CloseChannel();

  Channel channel_;
  std::string target_;  // the path, or the command words of a pipe
  std::chrono::milliseconds stall_limit_;
  int fd_ = -1;
  int error_ = 0;
  pid_t child_ = -1;      // the pipe's command while it runs
  bool usb_printer_ = false;  // the device is a USB printer (its status has no busy bit)
};

// The words of a pipe command: split at blanks and tabs, nothing else interpreted.
std::vector<std::string> SplitCommandWords(std::string_view command);

// The BIOS status byte from the status register of a parallel-port printer as
// LPGETSTATUS gives it (fault and acknowledge are active low there).
std::uint8_t BiosStatusFromParallelPort(int lp_status);
// The BIOS status byte from the port status of a USB printer: it has no busy
// line (USB paces the bytes itself), so it counts as not busy.
std::uint8_t BiosStatusFromUsbPrinter(int lp_status);
