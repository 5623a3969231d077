// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos_file_system.h"
#include "platform/record_file.h"

namespace brevanto {

// Rewrites a file without ever losing it: the new contents go to a work file
// beside it, which is written whole and flushed to the disk, and only then moved
// over the original in one atomic rename. When fill reports a failure (returns
// false), when any write or the flush fails, or when fill throws, the work file
// is erased and the original stays exactly as it was.
//
// The work file is made by DosFileSystem::CreateWorkFile: a new file of its
// own, never written through a link; what an earlier rewrite cut off left under
// its name is removed first, anything else there refuses the rewrite
// (kAccessDenied) and stays untouched, as does an original that is a link,
// unless `link` is kOwnLinkFollowed and the link is one the user made to a
// file of the user's own (RewriteTarget): that file is rewritten then, in its
// own directory, and the link stays. The new file keeps what the old one had:
// owner, group, extended attributes, permission bits (DosFileSystem::Replace).
//
// fill gets the work file, created empty and open; it writes the records and
// returns true when every record it meant to write was written.
// Returns 0 when the target now holds the new contents, otherwise a DOS error
// code (kWriteFault when fill reported a failure). Exceptions from fill pass on
// after the work file is erased. The work file is its owner's only while it
// is written; a target that did not exist gets `access`, and kOwnerOnly (for
// files that hold secrets) narrows an existing one to its owner's bits.
//
// The target is held (HoldFile) from the start to the end: when another
// program has it open, the rewrite returns kSharingViolation before the work
// file is made.
enum class TargetLink {
  kRefused,          // a link in the target's place refuses the rewrite
  kOwnLinkFollowed,  // a link the user made to a file of the user's own is followed
};
int SafeRewrite(DosFileSystem& fs, std::string_view work_path, std::string_view target_path, int record_size,
                const std::function<bool(RecordFile& work)>& fill, FileAccess access = FileAccess::kShared,
                TargetLink link = TargetLink::kRefused);

// The same with a work file named after the target: its name with the extension
// "$$$", in the target's directory.
int SafeRewrite(DosFileSystem& fs, std::string_view target_path, int record_size,
                const std::function<bool(RecordFile& work)>& fill, FileAccess access = FileAccess::kShared,
                TargetLink link = TargetLink::kRefused);

// The same for a file of bytes, with the work file named after the target
// (WorkFileNameFor): fill gets the work file, created empty and open, writes
// it whole and returns 0 or the DOS error code of its failure, which is then
// the result (the work file erased, the target as it was).
int SafeRewriteBytes(DosFileSystem& fs, std::string_view target_path, FileAccess access,
                     const std::function<int(DosFile& work)>& fill);

// "C:\DATEN\PRIVAT.QMD" gives "C:\DATEN\PRIVAT.$$$".
std::string WorkFileNameFor(std::string_view target_path);

}  // namespace brevanto
