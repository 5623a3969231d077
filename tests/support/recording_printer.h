// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_port.h"

namespace brevanto {

// A printer port for tests: keeps every byte written and where each job ended,
// reports the status byte the test sets (ready unless told otherwise), and can
// fail a write, stall like a printer that takes nothing, fail the end of a job
// like a spooler command that fails, or hold the readiness line back as a pipe
// to a spooler does.
class RecordingPrinter : public PrinterPort {
 public:
  PrinterWrite Write(std::string_view bytes) override;
  PrinterWrite WriteIfJobPrints(std::string_view bytes) override;
  bool EndJob() override;
  std::uint8_t Status() override { return status_; }
  void SetStopCheck(StopCheck stop_check) override { stop_check_ = std::move(stop_check); }

  // A stalled write asks the stop check this often before it gives up: 30 s of
  // checks that each wait 50 ms for a key.
  static constexpr int kStallChecks = 600;

  void SetStatus(std::uint8_t status) { status_ = status; }
  // The n-th write from now on (n = 1: the next one) fails and delivers
  // nothing, and so does every write after it, as when the device went away.
  void FailWrite(int n);
  // The n-th write from now on, and every one after it, finds a printer that
  // takes nothing: it asks the stop check (kStallChecks times at most) and then
  // fails, delivering nothing; a stop check that answers true stops it.
  void StallWrite(int n);
  // The next job's end reports a failure, as a spooler command that exits
  // with an error status.
  void FailNextJobEnd() { fail_job_end_ = true; }
  // Behave as a pipe to a spooler: WriteIfJobPrints holds its bytes until the
  // job's next write and drops them at the job's end.
  void HoldUntilJobPrints() { hold_ = true; }

  const std::string& bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }
  int writes() const { return writes_; }
  // The bytes of every job that printed anything, in order, as EndJob cut them.
  const std::vector<std::string>& jobs() const { return jobs_; }
  int job_ends() const { return job_ends_; }
  // The bytes since the last job's end.
  std::string OpenJob() const { return bytes_.substr(job_start_); }
  // Stop checks asked by stalled writes.
  int stop_checks() const { return stop_checks_; }
  bool HasStopCheck() const { return static_cast<bool>(stop_check_); }

 private:
  enum class JobState { kIdle, kPrinting, kFailed, kStopped };

  std::string bytes_;
  std::string held_;
  std::uint8_t status_ = kPrinterReady;
  int writes_ = 0;
  int fail_from_ = 0;   // the write number from which writes fail; 0 for never
  int stall_from_ = 0;  // the write number from which writes stall; 0 for never
  bool fail_job_end_ = false;
  bool hold_ = false;
  JobState job_ = JobState::kIdle;
  std::size_t job_start_ = 0;
  std::vector<std::string> jobs_;
  int job_ends_ = 0;
  int stop_checks_ = 0;
  StopCheck stop_check_;
};

}  // namespace brevanto
