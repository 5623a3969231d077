// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "text/cp437.h"

namespace brevanto {

namespace {

// Compares whole report lines, so the wording, the preposition for each operation and the reason
// text are all fixed.
TEST(IoErrorReport, GermanLineNamingOperationPathAndReason) {
  EXPECT_EQ(IoErrorReport(IoError(IoOperation::kRead, "C:\\DATEN\\PRIVAT.QMD", EIO)),
            "E/A-Fehler beim Lesen von C:\\DATEN\\PRIVAT.QMD: Eingabe-/Ausgabefehler");
  // The path goes in through cp437(), yet its umlaut must read normally in the report.
  EXPECT_EQ(IoErrorReport(IoError(IoOperation::kWrite, cp437("C:\\MÜLLER.QMD"), ENOSPC)),
            "E/A-Fehler beim Schreiben in C:\\MÜLLER.QMD: Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
  // 9999 has no German reason text, so the number itself is reported.
  EXPECT_EQ(IoErrorReport(IoError(IoOperation::kSeek, "A:\\X.QMD", 9999)),
            "E/A-Fehler beim Positionieren in A:\\X.QMD: Systemfehler 9999");
  EXPECT_EQ(kIoErrorExitCode, 2);
}

}  // namespace

}  // namespace brevanto
