// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/print_log.h"
#include "platform/printer_port.h"

namespace brevanto {

// The first parallel port on Linux, chosen by the setting BREVANTO_PRINTER:
//   - empty: the file LPT1.PRN in the current directory (the start directory);
//   - "|command words": a pipe to the command, started directly (never through
//     a shell) with its words split at blanks and tabs, no quoting; its output
//     goes to /dev/null so it cannot write over the screen;
//   - a path naming a character device (/dev/usb/lp0, /dev/lp0) or a FIFO: that
//     device, status from the kernel's LPGETSTATUS where the driver has it;
//   - any other path: a file, created when missing, always appended to.
//
// Jobs: a pipe runs its command once per job. The command starts at the job's
// first byte; at the job's end its input is closed and its exit status awaited,
// so a spooler submits each print at once. A file is flushed to the disk at the
// end of each job; a device takes the jobs as one stream.
//
// The channel is opened once, by Open. Status: an open file, and a pipe whose
// command can be found, report ready; a channel that could not be opened, and a
// job whose command failed or ended early, report an I/O error. A device whose
// driver has no printer status (a serial line, /dev/null) reports ready while it
// is open; one that went away is opened again at the next status read, so a
// printer plugged in again is found.
//
// Writes never block without end: a channel that takes no byte for stall_limit
// fails the write. Once a write has waited half a second (the end of a job a
// second for its command), the stop check is asked every 10 ms or so; before
// that the keyboard is left alone, so keys typed ahead are kept.
// Opening any channel ignores SIGPIPE for the whole process, so a reader that
// ended makes a write fail instead of killing the program.
//
// A pipe's command gets the job's name (NameJob) in BREVANTO_PRINT_JOB, UTF-8;
// what it writes to standard error is kept (the first kMostErrorBytes). A job
// that failed, found the printer not ready, or whose command wrote to standard
// error leaves one entry in the print log (LogTo): the time, the job's name,
// the channel, the outcome with its cause, and the command's error output.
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

  // Ends a job still open and closes the channel; waits a few seconds at most
  // for pipe commands to finish with what they were given.
  ~HostPrinterPort() override;
  HostPrinterPort(const HostPrinterPort&) = delete;
  HostPrinterPort& operator=(const HostPrinterPort&) = delete;

  PrinterWrite Write(std::string_view bytes) override;
  PrinterWrite WriteIfJobPrints(std::string_view bytes) override;
  bool EndJob() override;
  std::uint8_t Status() override;
  void SetStopCheck(StopCheck stop_check) override { stop_check_ = std::move(stop_check); }
  void NameJob(std::string_view name) override;

  // Keeps the print log in the file from now on (PrintLog::DefaultPath() for
  // the one of the user); none until then.
  void LogTo(std::string path);

  // For the program's end on a signal: ends at once, without the waits of the
  // destructor. The command of a job still printing gets SIGTERM, so that the
  // job cut short does not print by halves; commands still running a moment
  // later are left and named in the returned German lines (empty when none is),
  // and the cut job goes into the print log.
  std::string EndAtOnce(int signal_number);

  static constexpr std::size_t kMostErrorBytes = 4096;

  Channel channel() const { return channel_; }
  // A file or device that is open; a pipe whose command was found.
  bool IsOpen() const;
  // The host errno of the failed open, of the last failed write or job end
  // (EIO for a command that reported a failure, ETIMEDOUT for one that did not
  // finish in time); 0 if none.
  int error() const { return error_; }

 private:
  enum class JobState { kIdle, kPrinting, kFailed, kStopped };

  HostPrinterPort(Channel channel, std::string target, std::chrono::milliseconds stall_limit);
  void OpenFile();
  void OpenDevice();
  // Closes the file, the device or the input of the job's command.
  void CloseChannel();
  bool FindCommand();
  bool StartCommand();
  bool FinishCommand();
  void AbandonCommand();
  bool CommandEnded();
  void ReapAbandoned(bool wait);
  PrinterWrite Deliver(std::string_view bytes);
  bool WaitForRoom(int timeout_ms);
  std::uint8_t DeviceStatus();
  std::uint8_t ChannelStatus();
  void DrainErrors();
  void CloseErrors();
  void AwaitFailedCommand();
  void NoteNotReady(std::uint8_t status);
  std::string ChannelLine() const;
  std::string FailureText() const;
  std::string ExitText() const;
  void LogJob(const std::string& outcome);
  void ForgetJob();

  Channel channel_;
  std::string target_;  // the path, or the command line of a pipe
  std::vector<std::string> command_words_;
  std::chrono::milliseconds stall_limit_;
  int fd_ = -1;  // the file or device; for a pipe, the input of the job's command
  int error_ = 0;
  bool command_found_ = false;
  pid_t child_ = -1;              // the job's command while it has not been waited for
  int child_status_ = -1;         // its wait status once it ended during the job
  std::vector<pid_t> abandoned_;  // commands of stopped or failed jobs, reaped when they end
  std::string held_;              // bytes that go out only if the job prints more
  JobState job_ = JobState::kIdle;
  bool usb_printer_ = false;  // the device is a USB printer (its status has no busy bit)
  StopCheck stop_check_;

  std::string job_name_;  // UTF-8
  int errors_fd_ = -1;    // the read end of the command's standard error
  std::string errors_;    // what it wrote there, the first kMostErrorBytes
  std::size_t errors_dropped_ = 0;
  int last_exit_status_ = -1;  // the wait status of the job's command, once it ended
  std::string not_ready_;      // why the job's first status check found the printer not ready
  std::unique_ptr<PrintLog> log_;
};

// The words of a pipe command: split at blanks and tabs, nothing else interpreted.
std::vector<std::string> SplitCommandWords(std::string_view command);

// The BIOS status byte from the status register of a parallel-port printer as
// LPGETSTATUS gives it (fault and acknowledge are active low there).
std::uint8_t BiosStatusFromParallelPort(int lp_status);
// The BIOS status byte from the port status of a USB printer: it has no busy
// line (USB paces the bytes itself), so it counts as not busy.
std::uint8_t BiosStatusFromUsbPrinter(int lp_status);

}  // namespace brevanto
