// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_error.h"

#include <cerrno>

namespace brevanto {

// Translates between host errno values and DOS codes by two switches without state. Several errnos
// share one code, so the way back must pick one of them and a round trip can change the value:
// ENOTEMPTY gives kAccessDenied, which gives EACCES.
int DosErrorFromErrno(int host_errno) {
  switch (host_errno) {
    case 0: return dos::kOk;
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case EBUSY:
    case EINVAL: return dos::kAccessDenied;
    case EBADF: return dos::kInvalidHandle;
    case ENOMEM: return dos::kInsufficientMemory;
    case ENODEV: return dos::kInvalidDrive;
    case EXDEV: return dos::kNotSameDevice;
    case EROFS: return dos::kWriteProtected;
    // Stands outside the #ifdef so that the return below keeps a label on hosts without ENOMEDIUM.
    case ENXIO:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return dos::kDriveNotReady;
    case ESPIPE: return dos::kSeekError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos::kWriteFault;
    case ETXTBSY: return dos::kSharingViolation;
    case EIO: return dos::kGeneralFailure;
    default: return dos::kUnknownError;
  }
}

// The difference between a missing path and a missing file is lost here: kPathNotFound gives
// ENOENT, which DosErrorFromErrno turns into kFileNotFound.
int ErrnoForDosError(int code) {
  switch (code) {
    case dos::kOk: return 0;
    case dos::kFileNotFound:
    case dos::kPathNotFound: return ENOENT;
    case dos::kTooManyOpenFiles: return EMFILE;
    case dos::kAccessDenied:
    case dos::kCurrentDirectory: return EACCES;
    case dos::kInvalidHandle: return EBADF;
    case dos::kInsufficientMemory: return ENOMEM;
    case dos::kInvalidDrive: return ENODEV;
    case dos::kNotSameDevice: return EXDEV;
    case dos::kWriteProtected: return EROFS;
    case dos::kDriveNotReady: return ENXIO;
    case dos::kSeekError: return ESPIPE;
    // Stands for EDQUOT and EFBIG too, which share this code on the way in.
    case dos::kWriteFault: return ENOSPC;
    case dos::kSharingViolation: return ETXTBSY;
    default: return EIO;
  }
}

}  // namespace brevanto
