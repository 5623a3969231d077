// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io_error.h"

#include <cerrno>

#include "text/cp437.h"

namespace brevanto {

namespace {

// Carries a failed file operation as an exception and words it twice: the constructor builds the
// what() text with the bare operation and errno numbers, and IoErrorReport joins the German line
// from OperationPhrase, the path and GermanErrnoText when asked. Both convert the path to UTF-8,
// while the exception itself keeps it in CP437.
std::string WhatOf(IoOperation operation, const std::string& dos_path, int host_errno) {
  return "I/O error (" + std::to_string(static_cast<int>(operation)) + ") on " + Utf8FromCp437(dos_path) + ", errno " +
         std::to_string(host_errno);
}

// Each phrase ends in a blank because IoErrorReport appends the path directly.
const char* OperationPhrase(IoOperation operation) {
  switch (operation) {
    case IoOperation::kRead: return "beim Lesen von ";
    case IoOperation::kWrite: return "beim Schreiben in ";
    case IoOperation::kSeek: return "beim Positionieren in ";
    case IoOperation::kSync: return "beim Sichern von ";
  }
  return "bei ";
}

}  // namespace

// The base class is initialised first, so WhatOf still reads the full dos_path before the member
// takes it over by move.
IoError::IoError(IoOperation operation, std::string dos_path, int host_errno)
    : std::runtime_error(WhatOf(operation, dos_path, host_errno)),
      operation_(operation),
      dos_path_(std::move(dos_path)),
      host_errno_(host_errno) {}

std::string GermanErrnoText(int host_errno) {
  switch (host_errno) {
    case EIO: return "Eingabe-/Ausgabefehler";
    case ENOSPC: return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EDQUOT: return "Der zugewiesene Plattenplatz (Quota) ist überschritten";
    case EROFS: return "Dateisystem ist nur lesbar";
    case EACCES: return "Keine Berechtigung";
    case EPERM: return "Die Operation ist nicht erlaubt";
    case EBADF: return "Ungültiger Dateideskriptor";
    case EINVAL: return "Ungültiges Argument";
    case EFBIG: return "Die Datei ist zu groß";
    case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
    case ENXIO: return "Kein solches Gerät oder keine solche Adresse";
    case ENODEV: return "Kein passendes Gerät gefunden";
    case ESTALE: return "Veraltete Dateizugriffsnummer (file handle)";
    case ENOMEM: return "Nicht genügend Hauptspeicher verfügbar";
    case EINTR: return "Unterbrechung während des Betriebssystemaufrufs";
    // Zero is no host error; it is reported as a transfer that came out short.
    case 0: return "Unvollständige Übertragung";
    // Keeps the number where there is no text of its own: 32 gives "Systemfehler 32".
    default: return "Systemfehler " + std::to_string(host_errno);
  }
}

std::string IoErrorReport(const IoError& error) {
  return std::string("E/A-Fehler ") + OperationPhrase(error.operation()) + Utf8FromCp437(error.dos_path()) + ": " +
         GermanErrnoText(error.host_errno());
}

}  // namespace brevanto
