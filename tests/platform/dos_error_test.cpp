// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace brevanto {

namespace {

// Runs host errno values through DosErrorFromErrno and compares the DOS codes. Several host errors
// share one code: EACCES, EPERM, ENOTEMPTY and EEXIST all become access denied. EOVERFLOW stands
// for errors with no DOS counterpart, whose code must stay above 36 to get the unknown-error text.
TEST(DosErrorFromErrno, MapsByMeaning) {
  struct Case {
    int host;
    int dos;
  } cases[] = {
      {0, dos::kOk},
      {ENOENT, dos::kFileNotFound},
      {ENOTDIR, dos::kPathNotFound},
      {ENAMETOOLONG, dos::kPathNotFound},
      {EMFILE, dos::kTooManyOpenFiles},
      {EACCES, dos::kAccessDenied},
      {EPERM, dos::kAccessDenied},
      {ENOTEMPTY, dos::kAccessDenied},
      {EEXIST, dos::kAccessDenied},
      {EXDEV, dos::kNotSameDevice},
      {EROFS, dos::kWriteProtected},
      {ENXIO, dos::kDriveNotReady},
      {ENOSPC, dos::kWriteFault},
      {EIO, dos::kGeneralFailure},
      {EOVERFLOW, dos::kUnknownError},
  };
  for (const auto& c : cases) EXPECT_EQ(DosErrorFromErrno(c.host), c.dos) << c.host;
  EXPECT_GT(dos::kUnknownError, 36);  // shows as " Unbekannter Fehler"
}

}  // namespace

}  // namespace brevanto
