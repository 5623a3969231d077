// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>
#include <string>
#include <string_view>

namespace brevanto {

// The print log: one entry for every print job that failed or warned, with why
// (the red box " Drucker nicht bereit! " says only that it did). It lives in
// $XDG_STATE_HOME/brevanto/drucker.log, or ~/.local/state/brevanto/drucker.log
// where XDG_STATE_HOME is unset or not an absolute path.
//
// The directories it needs are made with mode 0700; the file is created
// exclusively with mode 0600 (less what the umask takes away) and only ever
// opened without following a link, and only when it is a regular file of the
// user's own. Its size is bounded: when an entry would take it past
// kRotateSize, it becomes drucker.log.1 (replacing the one before) and a new
// log begins, so the two together never hold much more than twice that.
class PrintLog {
 public:
  static constexpr off_t kRotateSize = 256 * 1024;

  // The log's place by the rules above; empty when there is no home directory.
  static std::string DefaultPath();

  explicit PrintLog(std::string path) : path_(std::move(path)) {}

  // Appends the entry (UTF-8 text lines) in one write. False when the log
  // cannot be written; printing goes on regardless.
  bool Append(std::string_view entry);

  const std::string& path() const { return path_; }

 private:
  int OpenForAppend();

  std::string path_;
};

// A text from outside (a command's error output, a file name) as it may stand
// in the log: valid UTF-8 kept, control characters and broken bytes as '?',
// tabs as blanks; line ends stay.
std::string LogSafeText(std::string_view text);

}  // namespace brevanto
