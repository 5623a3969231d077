// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/dos_file_system.h"

namespace brevanto {

// The notepad page: 20 lines of 50 CP437 characters, kept in one 1020-byte
// record: for line k (1..20) a length byte at 51*(k-1), then 50 characters.
inline constexpr int kNotepadLines = 20;
inline constexpr int kNotepadLineWidth = 50;
inline constexpr int kNotepadRecordSize = kNotepadLines * (kNotepadLineWidth + 1);

struct NotepadPage {
  std::array<std::string, kNotepadLines> lines;  // each exactly 50 characters
  NotepadPage() { lines.fill(std::string(kNotepadLineWidth, ' ')); }
};

// The page from record bytes. Only whole lines count: a shorter record keeps the
// lines it holds completely and leaves the rest blank. A line's characters
// beyond its length byte (or beyond 50) are blanks.
NotepadPage DecodeNotepadPage(std::string_view bytes);
// The 1020-byte record of a page, every length byte 50.
std::string EncodeNotepadPage(const NotepadPage& page);

// Reads the page from the file into `page`. When it does not exist or cannot
// be opened, an empty file is created (failures there are ignored) and the page
// is blank. Returns 0, or kSharingViolation while another program writes the
// file (nothing is created; the page stays as it was). Throws IoError when
// the host fails to read a page that is there: a blank page in its place would
// be saved over the notes.
int LoadNotepadPage(DosFileSystem& files, const std::string& path, NotepadPage& page);
// Writes the page through a flushed work file renamed over the file, so a
// failed write leaves the earlier page intact. Returns 0 or the DOS error code.
int SaveNotepadPage(DosFileSystem& files, const std::string& path, const NotepadPage& page);

}  // namespace brevanto
