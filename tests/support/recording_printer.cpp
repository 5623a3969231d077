// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_printer.h"

namespace brevanto {

// Collects delivered bytes and acts out print jobs that can fail or be stopped. Once a write has
// failed or been stopped, later writes of that job get the same answer, uncounted, until EndJob
// makes the state idle again. Bytes held back by WriteIfJobPrints go out just ahead of the next
// delivered write; EndJob drops them if none came.
PrinterWrite RecordingPrinter::Write(std::string_view bytes) {
  if (job_ == JobState::kFailed) return PrinterWrite::kFailed;
  if (job_ == JobState::kStopped) return PrinterWrite::kStopped;
  ++writes_;
  if (stall_from_ != 0 && writes_ >= stall_from_) {
    job_ = JobState::kFailed;
    for (int check = 0; check < kStallChecks && stop_check_; ++check) {
      ++stop_checks_;
      if (stop_check_()) {
        job_ = JobState::kStopped;
        break;
      }
    }
    return job_ == JobState::kStopped ? PrinterWrite::kStopped : PrinterWrite::kFailed;
  }
  if (fail_from_ != 0 && writes_ >= fail_from_) {
    job_ = JobState::kFailed;
    return PrinterWrite::kFailed;
  }
  job_ = JobState::kPrinting;
  bytes_.append(held_);
  held_.clear();
  bytes_.append(bytes);
  return PrinterWrite::kDelivered;
}

PrinterWrite RecordingPrinter::WriteIfJobPrints(std::string_view bytes) {
  if (!hold_ || job_ != JobState::kIdle) return Write(bytes);
  held_.append(bytes);
  return PrinterWrite::kDelivered;
}

bool RecordingPrinter::EndJob() {
  ++job_ends_;
  held_.clear();
  if (bytes_.size() > job_start_) jobs_.push_back(bytes_.substr(job_start_));
  job_start_ = bytes_.size();
  const bool came_through = job_ == JobState::kStopped || (job_ != JobState::kFailed && !fail_job_end_);
  fail_job_end_ = false;
  job_ = JobState::kIdle;
  return came_through;
}

// Counts from the writes made so far: after 4 writes, n = 1 fails the 5th and, as EndJob keeps the
// threshold, later jobs too.
void RecordingPrinter::FailWrite(int n) { fail_from_ = writes_ + n; }

void RecordingPrinter::StallWrite(int n) { stall_from_ = writes_ + n; }

}  // namespace brevanto
