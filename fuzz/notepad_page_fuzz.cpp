// SPDX-License-Identifier: GPL-3.0-or-later
// The notepad page reader on any file contents: decoded, loaded from a real
// file, saved and loaded again. Every line is 50 characters, a saved page is
// the 1020-byte record, and what is saved is read back as it was.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "notepad/notepad_page.h"
#include "platform/dos_error.h"
#include "support/temp_drive.h"

namespace brevanto {

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static TempDrive drive;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const NotepadPage page = DecodeNotepadPage(bytes);
  constexpr std::size_t kStride = kNotepadLineWidth + 1;
  for (std::size_t k = 0; k < kNotepadLines; ++k) {
    const std::string& line = page.lines[k];
    FUZZ_CHECK(line.size() == kNotepadLineWidth, "line " + std::to_string(k + 1) + " has 50 characters");
    std::string expected(kNotepadLineWidth, ' ');
    if ((k + 1) * kStride <= bytes.size()) {
      const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[k * kStride]), 50);
      expected.replace(0, length, bytes.substr(k * kStride + 1, length));
    }
    FUZZ_CHECK(line == expected, "line " + std::to_string(k + 1) + " is " + Visible(line));
  }
  const std::string record = EncodeNotepadPage(page);
  FUZZ_CHECK(record.size() == kNotepadRecordSize, "the record has 1020 bytes");
  for (std::size_t k = 0; k < kNotepadLines; ++k)
    FUZZ_CHECK(static_cast<unsigned char>(record[k * kStride]) == kNotepadLineWidth, "every length byte is 50");
  FUZZ_CHECK(DecodeNotepadPage(record).lines == page.lines, "a page encoded reads back as it was");

  // The same through the file: loading reads what decoding gives, and a saved
  // page is the record and loads back.
  drive.WriteFile("NOTIZ.BLK", bytes);
  NotepadPage loaded;
  FUZZ_CHECK(LoadNotepadPage(drive.fs(), "C:\\notiz.blk", loaded) == dos::kOk, "the page is loaded");
  FUZZ_CHECK(loaded.lines == page.lines, "the page loaded is the page decoded");
  FUZZ_CHECK(SaveNotepadPage(drive.fs(), "C:\\notiz.blk", loaded) == dos::kOk, "the page is saved");
  FUZZ_CHECK(drive.ReadFile("NOTIZ.BLK") == record, "the file holds the record");
  NotepadPage again;
  FUZZ_CHECK(LoadNotepadPage(drive.fs(), "C:\\notiz.blk", again) == dos::kOk && again.lines == page.lines,
             "the saved page loads back");
  return 0;
}

}  // namespace brevanto

// libFuzzer's entry point stays global; the target itself is brevanto::FuzzOneInput.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brevanto::FuzzOneInput(data, size);
}
