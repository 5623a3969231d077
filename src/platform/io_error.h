// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <stdexcept>
#include <string>

namespace brevanto {

// An unexpected failure of a seek, read or write: the program cannot go on
// safely. main catches it, restores the terminal, prints IoErrorReport on
// standard error and ends with kIoErrorExitCode.
enum class IoOperation { kRead, kWrite, kSeek, kSync };

inline constexpr int kIoErrorExitCode = 2;

class IoError : public std::runtime_error {
 public:
  // dos_path in CP437, as the program names the file; host_errno the reason.
  IoError(IoOperation operation, std::string dos_path, int host_errno);
  IoOperation operation() const { return operation_; }
  const std::string& dos_path() const { return dos_path_; }
  int host_errno() const { return host_errno_; }

 private:
  IoOperation operation_;
  std::string dos_path_;
  int host_errno_;
};

// The German report line in UTF-8, without a line break:
// "E/A-Fehler beim Lesen von C:\DATEN\PRIVAT.QMD: Eingabe-/Ausgabefehler".
std::string IoErrorReport(const IoError& error);
// The German text of a host errno value ("Eingabe-/Ausgabefehler" for EIO).
std::string GermanErrnoText(int host_errno);

}  // namespace brevanto
