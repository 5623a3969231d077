#include "platform/safe_rewrite.h"

#include "platform/dos_error.h"

std::string WorkFileNameFor(std::string_view target_path) {
  std::size_t name_start = target_path.find_last_of("\\:");
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  std::size_t dot = target_path.find('.', name_start);
  std::string_view stem = target_path.substr(0, dot == std::string_view::npos ? target_path.size() : dot);
  return std::string(stem) + ".$$$";
}

int SafeRewrite(DosFileSystem& fs, std::string_view work_path, std::string_view target_path, int record_size,
                const std::function<bool(RecordFile& work)>& fill, FileAccess access) {
  // The target is held for the whole rewrite: a rewrite of a file another
  // program has open is refused before anything is written, and no other
  // program opens it until the new contents stand in its place.
  std::unique_ptr<DosFile> target_hold;
  if (HoldFile(fs, target_path, target_hold) == dos::kSharingViolation) return dos::kSharingViolation;
  RecordFile work(fs, record_size);
  work.Bind(work_path);
  int code = work.CreateWork(access);
  if (code != dos::kOk) return code;
  std::unique_ptr<DosFile> work_hold;
  auto drop = [&] {
    work.Close();
    fs.DiscardWorkFile(work_path);
  };
  bool complete = false;
  try {
    complete = fill(work);
  } catch (...) {
    drop();
    throw;
  }
  if (!complete || work.WriteFailed()) {
    drop();
    return dos::kWriteFault;
  }
  code = work.Sync();
  // Held past its close, so that it is locked all the way into the target's place.
  if (code == dos::kOk) HoldFile(fs, work_path, work_hold);
  if (code == dos::kOk) code = work.Close();
  if (code == dos::kOk) code = fs.Replace(work_path, target_path);
  if (code != dos::kOk) {
    if (work_hold) work_hold->Close();
    drop();
  }
  return code;
}

int SafeRewrite(DosFileSystem& fs, std::string_view target_path, int record_size,
                const std::function<bool(RecordFile& work)>& fill, FileAccess access) {
  return SafeRewrite(fs, WorkFileNameFor(target_path), target_path, record_size, fill, access);
}
