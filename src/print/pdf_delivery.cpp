// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/pdf_delivery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#include "host/host_rewrite.h"
#include "host/host_work_file.h"
#include "host/piped_command.h"
#include "print/job_signals.h"
#include "text/shown_safely.h"
#include "text/utf8.h"

namespace brevanto {

namespace {

// Collects the PDF in a file and brings it to its destination: a named file, standard output or
// lp. Open picks either a work file beside the target or a nameless temporary file, Write fills it
// through a buffer, and Finish flushes and then commits or copies it. SendToLp comes after Finish,
// since it reads the file back from disk and not the buffer. The first write error is kept and
// makes later writes and Finish fail.
std::string Reason(int error) { return std::strerror(error); }

}  // namespace

// A rewrite still started here is abandoned, so a job that ends before the commit does not replace
// its target.
PdfSpool::~PdfSpool() {
  if (rewrite_.started()) rewrite_.Abandon();
  if (fd_ >= 0 && OwnsFd()) close(fd_);
  if (reader_ >= 0) close(reader_);
}

std::unique_ptr<PdfSpool> PdfSpool::Open(const std::optional<std::string>& output, std::string& problem) {
  std::unique_ptr<PdfSpool> spool(new PdfSpool());
  problem.clear();
  if (output && *output != "-") {
    spool->target_ = *output;
    const std::string shown = ShownSafely(*output);
    struct stat existing {};
    // lstat looks at the name itself, so a link that leads to a directory is not turned away here.
    if (lstat(output->c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
      problem = shown + " ist ein Verzeichnis; bitte einen Dateinamen angeben.";
      return nullptr;
    }
    if (int error = spool->rewrite_.BeginBeside(*output)) {
      problem = shown + " lässt sich nicht anlegen: " + Reason(error);
      return nullptr;
    }
    spool->fd_ = spool->rewrite_.fd();
    return spool;
  }
  // A named file has already returned above, so an output present at this point is "-"; without
  // one the spool just waits for SendToLp.
  spool->to_standard_output_ = output.has_value();
  // Only a spool: a file without a name, gone with the process.
  const char* tmpdir = std::getenv("TMPDIR");
  // A relative TMPDIR is passed over in favour of /tmp.
  const std::string directory = tmpdir != nullptr && *tmpdir == '/' ? tmpdir : "/tmp";
  // O_EXCL with O_TMPFILE keeps the file from being given a name later. Where the file system has
  // no O_TMPFILE, the fallback below creates a named file and unlinks it at once, leaving just the
  // descriptor.
  spool->fd_ = open(directory.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (spool->fd_ < 0) {
    std::string work = directory + "/brevanto-print-XXXXXX";
    spool->fd_ = mkostemp(work.data(), O_CLOEXEC);
    if (spool->fd_ >= 0) unlink(work.c_str());
  }
  if (spool->fd_ < 0) {
    problem = "Für das PDF ist in " + ShownSafely(directory) + " kein Platz: " + Reason(errno);
    return nullptr;
  }
  return spool;
}

bool PdfSpool::Write(const unsigned char* bytes, std::size_t length) {
  if (failed_ != 0) return false;
  // Buffered bytes go out before a block that no longer fits beside them, which keeps the PDF in
  // order even when a large block skips the buffer below.
  if (buffer_.size() + length > kBufferSize && !Flush()) return false;
  if (length >= kBufferSize) {
    failed_ = WriteAll(fd_, std::string_view(reinterpret_cast<const char*>(bytes), length));
    return failed_ == 0;
  }
  buffer_.append(reinterpret_cast<const char*>(bytes), length);
  return true;
}

bool PdfSpool::Flush() {
  if (failed_ == 0 && !buffer_.empty()) failed_ = WriteAll(fd_, buffer_);
  // Cleared after a failure too; failed_ holds the error, so the bytes are not tried again.
  buffer_.clear();
  return failed_ == 0;
}

std::string PdfSpool::Finish() {
  const std::string shown = target_.empty() ? std::string("Das PDF") : ShownSafely(target_);
  if (!Flush()) return shown + " lässt sich nicht schreiben: " + Reason(failed_);
  if (!target_.empty()) {
    // A descriptor of its own, for lp after the work file has become the target.
    reader_ = rewrite_.OpenAgain(O_RDONLY | O_CLOEXEC);
    HostRewrite::Finish finish;
    finish.new_file_mode = NewFileMode();
    // A link standing under the name gives way to the PDF; what it leads to stays as it is.
    finish.replace_link = true;
    if (int error = rewrite_.Commit(target_, finish)) return shown + " lässt sich nicht schreiben: " + Reason(error);
    // From here on CopyTo has to read through reader_, which was opened before the commit.
    fd_ = -1;
    return "";
  }
  if (to_standard_output_ && !CopyTo(STDOUT_FILENO))
    return "Das PDF ließ sich nicht auf die Standardausgabe schreiben: " + Reason(errno);
  return "";
}

bool PdfSpool::CopyTo(int out) {
  const int in = reader_ >= 0 ? reader_ : fd_;
  // Writing or an earlier copy left the offset at the end; the rewind lets the same spool go to
  // standard output and then to lp.
  if (in < 0 || lseek(in, 0, SEEK_SET) != 0) return false;
  std::vector<char> chunk(kBufferSize);
  for (;;) {
    const ssize_t got = read(in, chunk.data(), chunk.size());
    // An interrupted read is repeated unless a job end signal came, in which case the copy stops.
    if (got < 0 && errno == EINTR && JobEndSignal() == 0) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (int error = WriteAll(out, std::string_view(chunk.data(), static_cast<std::size_t>(got)))) {
      // WriteAll returns its error, while callers of CopyTo look in errno.
      errno = error;
      return false;
    }
  }
}

std::string PdfSpool::SendToLp(const std::vector<std::string>& lp_words) {
  PipedCommandSetup setup;
  setup.words = {"lp"};
  setup.words.insert(setup.words.end(), lp_words.begin(), lp_words.end());
  // lp gets the default action back for the signals this program ignores or catches.
  setup.default_signals = {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM};
  PipedCommand lp;
  if (int error = StartPipedCommand(setup, lp)) {
    if (error == ENOENT) return "lp ist nicht installiert (Debian-Paket cups-client).";
    return "lp lässt sich nicht starten: " + Reason(error);
  }
  const pid_t pid = lp.pid;
  const bool written = CopyTo(lp.input);
  // Saved before close, which may overwrite errno.
  const int write_error = errno;
  // Closing the pipe tells lp that its input has ended; waiting first could leave both processes
  // waiting for each other.
  close(lp.input);
  // A job cut short by a signal is not to be printed by halves.
  if (JobEndSignal() != 0) kill(pid, SIGTERM);
  int status = 0;
  // A signal that interrupts the wait is passed on to lp as SIGTERM, and the wait goes on until lp
  // has been reaped.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    if (JobEndSignal() != 0) kill(pid, SIGTERM);
  }
  // The order decides which cause is told. An lp that quits early also breaks the pipe, so its own
  // exit status is reported ahead of the write error.
  if (JobEndSignal() != 0) return "Der Druckauftrag wurde durch ein Signal abgebrochen; lp bekam ihn nicht ganz.";
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "lp meldet einen Fehler (Rückgabewert " + std::to_string(WEXITSTATUS(status)) + "); nichts gedruckt.";
  if (!WIFEXITED(status)) return "lp wurde abgebrochen; nichts gedruckt.";
  if (!written) return "lp nahm das PDF nicht ganz an: " + Reason(write_error);
  return "";
}

bool RemoveStalePdf(const std::string& path) {
  if (path == "-") return false;
  struct stat existing {};
  // A directory is left alone, and for a link unlink removes the link, not the file it leads to.
  if (lstat(path.c_str(), &existing) != 0 || S_ISDIR(existing.st_mode)) return false;
  return unlink(path.c_str()) == 0;
}

std::vector<std::string> LpWords(const std::vector<std::string>& user_words, const char* title, const char* media) {
  bool has_title = false, has_media = false;
  for (std::size_t i = 0; i < user_words.size(); ++i) {
    const std::string& word = user_words[i];
    // Both spellings count as a title: "-t" with the title as the next word, and "-tListe" in one.
    if (word == "-t" || (word.rfind("-t", 0) == 0 && word.size() > 2)) has_title = true;
    const bool media_word = word.rfind("media=", 0) == 0 || word.find(",media=") != std::string::npos ||
                            word.rfind("-omedia=", 0) == 0 || word.rfind("PageSize=", 0) == 0;
    if (media_word) has_media = true;
  }
  std::vector<std::string> words;
  // Defaults go in front of the user's words: "-d Buero" with no job name on A4 becomes "-t
  // BREVANTO -o media=A4 -d Buero".
  if (!has_title) words.insert(words.end(), {"-t", LpTitle(title)});
  if (!has_media) words.insert(words.end(), {"-o", std::string("media=") + media});
  words.insert(words.end(), user_words.begin(), user_words.end());
  return words;
}

std::string LpTitle(const char* job_name) {
  // A null or empty job name falls back to the program's name; the length limit applies to the
  // text after ShownSafely.
  std::string title = job_name != nullptr && *job_name != '\0' ? ShownSafely(job_name) : "BREVANTO";
  // lp shows titles in lists: a line's worth is enough.
  title.resize(Utf8CutAt(title, kLongestTitle));
  return title;
}

}  // namespace brevanto
