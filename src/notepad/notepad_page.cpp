// SPDX-License-Identifier: GPL-3.0-or-later
#include "notepad/notepad_page.h"

#include <algorithm>
#include <memory>

#include "platform/dos_error.h"
#include "platform/io_error.h"
#include "platform/safe_rewrite.h"

namespace brevanto {

NotepadPage DecodeNotepadPage(std::string_view bytes) {
  NotepadPage page;
  constexpr std::size_t stride = kNotepadLineWidth + 1;
  for (std::size_t k = 0; k < kNotepadLines && (k + 1) * stride <= bytes.size(); ++k) {
    const std::size_t start = k * stride;
    // Without the unsigned cast, a length byte above 127 could turn negative and become a huge
    // size; 200 is cut to 50 here.
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[start]), kNotepadLineWidth);
    page.lines[k].replace(0, length, bytes.substr(start + 1, length));
  }
  return page;
}

std::string EncodeNotepadPage(const NotepadPage& page) {
  std::string bytes;
  bytes.reserve(kNotepadRecordSize);
  for (const auto& line : page.lines) {
    bytes += static_cast<char>(kNotepadLineWidth);
    std::string padded = line.substr(0, kNotepadLineWidth);
    padded.resize(kNotepadLineWidth, ' ');
    bytes += padded;
  }
  return bytes;
}

int LoadNotepadPage(DosFileSystem& files, const std::string& path, NotepadPage& page) {
  std::unique_ptr<DosFile> file;
  if (const int code = files.Open(path, OpenMode::kRead, file); code != dos::kOk) {
    if (code == dos::kSharingViolation) return code;
    std::unique_ptr<DosFile> created;
    // Nothing is written into it: a failed close loses nothing.
    if (files.Create(path, created) == dos::kOk) (void)created->Close();
    page = NotepadPage{};
    return dos::kOk;
  }
  std::string bytes(kNotepadRecordSize, '\0');
  std::size_t count = 0;
  int code = file->Read(bytes.data(), bytes.size(), count);
  // Taken before the close so that it describes the read.
  const int host_error = file->LastHostError();
  (void)file->Close();  // opened for reading only: the read result is what counts
  if (code != dos::kOk) {
    // A blank page in place of the unread one would be saved over the notes.
    std::string full;
    throw IoError(IoOperation::kRead, files.FullPath(path, full) == dos::kOk ? full : path, host_error);
  }
  // After a short read the zero filling must go, or a partly read line would count as whole and
  // bring NULs into the page.
  bytes.resize(count);
  page = DecodeNotepadPage(bytes);
  return dos::kOk;
}

int SaveNotepadPage(DosFileSystem& files, const std::string& path, const NotepadPage& page) {
  const std::string bytes = EncodeNotepadPage(page);
  // A link the user made to the page is followed: the file it leads to takes the page.
  return SafeRewrite(
      files, path, kNotepadRecordSize, [&](RecordFile& work) { return work.Write(bytes.data()) == dos::kOk; },
      FileAccess::kShared, TargetLink::kOwnLinkFollowed);
}

}  // namespace brevanto
