// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_rewrite.h"

namespace brevanto {

// Where brevanto-print puts the PDF it makes. Members that can fail return an
// empty text on success and otherwise what went wrong, in German.

// The file the PDF is written into while the job is set, page by page, so that
// memory does not grow with it: for "-o FILE" the work file of a HostRewrite
// beside FILE, which Finish commits over it (an existing file, or a link of
// that name, is replaced whole, never written through; a new one gets the
// user's usual mode); otherwise a file without a name in $TMPDIR (or /tmp),
// gone with the process. A spool dropped before Finish leaves nothing behind.
class PdfSpool {
 public:
  // `output` is -o's value ("-" for standard output), or none for lp alone.
  static std::unique_ptr<PdfSpool> Open(const std::optional<std::string>& output, std::string& problem);
  ~PdfSpool();
  PdfSpool(const PdfSpool&) = delete;
  PdfSpool& operator=(const PdfSpool&) = delete;

  // Takes the next bytes of the PDF; false when they cannot be written.
  bool Write(const unsigned char* bytes, std::size_t length);
  // The PDF is complete: to the disk and renamed over -o's file, or copied to
  // standard output for "-o -".
  std::string Finish();
  // After Finish: hands the PDF to lp on its standard input, with the words as
  // lp's arguments (started directly, without a shell), and waits for lp: a
  // failing exit status is a failure. A job end signal meanwhile stops lp.
  std::string SendToLp(const std::vector<std::string>& lp_words);

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  PdfSpool() = default;
  bool Flush();
  bool CopyTo(int out);

  // Whether fd_ is this spool's to close: not the rewrite's work file for -o's file.
  bool OwnsFd() const { return target_.empty(); }

  int fd_ = -1;          // where the PDF is written
  int reader_ = -1;      // the -o file read again for lp, after the commit
  std::string target_;   // -o's file; empty for standard output or lp alone
  HostRewrite rewrite_;  // the work file beside -o's file until it is renamed over it
  bool to_standard_output_ = false;
  std::string buffer_;
  int failed_ = 0;  // errno of the first failed write
};

// Removes the file an earlier job left at -o's path, when this job gives no
// PDF (no text, refused, failed): nothing that could pass for this job's print
// stays there. A directory and "-" are left alone. True when a file went.
bool RemoveStalePdf(const std::string& path);

// lp's words: the job's title (-t) and the paper (-o media=...) first, each
// unless the user's own words give it, then the user's words unchanged.
inline constexpr std::size_t kLongestTitle = 120;
std::vector<std::string> LpWords(const std::vector<std::string>& user_words, const char* title, const char* media);
// The title for lp: the print's name from the program (BREVANTO_PRINT_JOB),
// shown safely and cut to kLongestTitle bytes; "BREVANTO" without one.
std::string LpTitle(const char* job_name);

}  // namespace brevanto
