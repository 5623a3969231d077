// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brevanto {

// Error codes in the MS-DOS extended numbering. 0 is success; every file-system
// operation of the program yields one of these.
namespace dos {

inline constexpr int kOk = 0;
inline constexpr int kInvalidFunction = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;  // also a malformed name
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;  // also a directory that is not empty, a name that exists
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInsufficientMemory = 8;
inline constexpr int kInvalidAccess = 12;
inline constexpr int kInvalidData = 13;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kCurrentDirectory = 16;  // removing the current directory
inline constexpr int kNotSameDevice = 17;     // a rename across drives
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kWriteProtected = 19;
inline constexpr int kDriveNotReady = 21;
inline constexpr int kSeekError = 25;
inline constexpr int kWriteFault = 29;  // also a full disk
inline constexpr int kReadFault = 30;   // also a read behind the end of a file
inline constexpr int kGeneralFailure = 31;
inline constexpr int kSharingViolation = 32;
inline constexpr int kLockViolation = 33;
// A host failure without a counterpart in the numbering; it shows as
// " Unbekannter Fehler".
inline constexpr int kUnknownError = 255;

}  // namespace dos

// Maps a host errno value to the DOS code of the same meaning. ENOENT gives
// kFileNotFound; the file system itself tells a missing path (kPathNotFound)
// from a missing file, since errno cannot. 0 gives 0.
int DosErrorFromErrno(int host_errno);

// A host errno of the meaning of a DOS code, for reports of failures that give
// only the code (a file that cannot be opened): ENOENT for kFileNotFound and
// kPathNotFound, EACCES for kAccessDenied, and so on; EIO for a code without
// its own errno. 0 gives 0.
int ErrnoForDosError(int code);

}  // namespace brevanto
