#include "support/recording_printer.h"

bool RecordingPrinter::Write(std::string_view bytes) {
  ++writes_;
  if (fail_from_ != 0 && writes_ >= fail_from_) return false;
  bytes_.append(bytes);
  return true;
}

void RecordingPrinter::FailWrite(int n) { fail_from_ = writes_ + n; }
