// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safe_rewrite.h"

#include <memory>

#include "platform/dos_error.h"

namespace brevanto {

std::string WorkFileNameFor(std::string_view target_path) {
  std::size_t name_start = target_path.find_last_of("\\:");
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  std::size_t dot = target_path.find('.', name_start);
  std::string_view stem = target_path.substr(0, dot == std::string_view::npos ? target_path.size() : dot);
  return std::string(stem) + ".$$$";
}

namespace {

// How one rewrite makes, fills and finishes its work file; each step returns
// a DOS error code. drop closes the work file after a failure, whatever state
// it is in (a second close of a closed file fails harmlessly).
struct WorkFileSteps {
  std::function<int()> create;
  std::function<int()> fill;
  std::function<int()> sync;
  std::function<int()> close;
};

int RewriteThroughWorkFile(DosFileSystem& fs, std::string_view work_path, std::string_view target_path,
                           const WorkFileSteps& steps) {
  // The target is held for the whole rewrite: a rewrite of a file another
  // program has open is refused before anything is written, and no other
  // program opens it until the new contents stand in its place.
  std::unique_ptr<DosFile> target_hold;
  if (HoldFile(fs, target_path, target_hold) == dos::kSharingViolation) return dos::kSharingViolation;
  int code = steps.create();
  if (code != dos::kOk) return code;
  std::unique_ptr<DosFile> work_hold;
  auto drop = [&] {
    // The failure that ended the rewrite is the one reported; a work file
    // that stays behind is only named "$$$" and goes with the next rewrite.
    (void)steps.close();
    (void)fs.DiscardWorkFile(work_path);
  };
  try {
    code = steps.fill();
  } catch (...) {
    drop();
    throw;
  }
  if (code != dos::kOk) {
    drop();
    return code;
  }
  code = steps.sync();
  // Held past its close, so that it is locked all the way into the target's place.
  if (code == dos::kOk) (void)HoldFile(fs, work_path, work_hold);
  if (code == dos::kOk) code = steps.close();
  if (code == dos::kOk) code = fs.Replace(work_path, target_path);
  if (code != dos::kOk) {
    if (work_hold) (void)work_hold->Close();
    drop();
  }
  return code;
}

}  // namespace

int SafeRewrite(DosFileSystem& fs, std::string_view work_path, std::string_view target_path, int record_size,
                const std::function<bool(RecordFile& work)>& fill, FileAccess access, TargetLink link) {
  RecordFile work(fs, record_size);
  work.Bind(work_path);
  const RewriteTarget target{target_path, link == TargetLink::kOwnLinkFollowed};
  return RewriteThroughWorkFile(fs, work_path, target_path,
                                {[&] { return work.CreateWork(access, target); },
                                 [&] { return fill(work) && !work.WriteFailed() ? dos::kOk : dos::kWriteFault; },
                                 [&] { return work.Sync(); }, [&] { return work.Close(); }});
}

int SafeRewriteBytes(DosFileSystem& fs, std::string_view target_path, FileAccess access,
                     const std::function<int(DosFile& work)>& fill) {
  const std::string work_path = WorkFileNameFor(target_path);
  std::unique_ptr<DosFile> work;
  return RewriteThroughWorkFile(
      fs, work_path, target_path,
      {[&] { return fs.CreateWorkFile(work_path, access, RewriteTarget{}, work); }, [&] { return fill(*work); },
       [&] { return work->Sync(); }, [&] { return work->Close(); }});
}

int SafeRewrite(DosFileSystem& fs, std::string_view target_path, int record_size,
                const std::function<bool(RecordFile& work)>& fill, FileAccess access, TargetLink link) {
  return SafeRewrite(fs, WorkFileNameFor(target_path), target_path, record_size, fill, access, link);
}

}  // namespace brevanto
