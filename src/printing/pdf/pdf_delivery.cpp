/*
 * Delivers a finished PDF to a file, to standard output or to the lp command. DeliverToFile writes
 * a temporary file beside the target and renames it over the target, while DeliverToLp starts lp
 * and feeds it through a pipe; both write through WriteAll. They return an empty string on success
 * and otherwise a German message for the user, in which ShownSafely makes the path printable.
 */
#include "printing/pdf/pdf_delivery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Writes everything; false with errno set when that fails.
bool WriteAll(int fd, std::string_view bytes) {
  // A pipe may take only part of the bytes, so the loop goes on with the rest.
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The temporary file has to share the target's file system for rename to work: out/a.pdf gives
// out, and a.pdf gives the current directory.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The permissions a file created plainly would get: 0666 less the umask.
mode_t PlainFileMode() {
  // umask can be read only by setting it, hence the second call. A mask of 022 gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string DeliverToFile(const std::string& path, std::string_view pdf) {
  if (path == "-") {
    if (!WriteAll(STDOUT_FILENO, pdf)) return "Das PDF ließ sich nicht auf die Standardausgabe schreiben: " + Reason(errno);
    return "";
  }
  const std::string shown = ShownSafely(path);
  struct stat existing {};
  if (lstat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
    return shown + " ist ein Verzeichnis; bitte einen Dateinamen angeben.";
  std::string temporary = DirectoryOf(path) + "/.brevanto-print-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return shown + " lässt sich nicht anlegen: " + Reason(errno);
  int error = 0;
  // mkostemp creates the file with mode 0600, hence fchmod. fsync comes before rename so that the
  // new name does not stand for unwritten data after a crash.
  if (fchmod(fd, PlainFileMode()) != 0 || !WriteAll(fd, pdf) || fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return shown + " lässt sich nicht schreiben: " + Reason(error);
  }
  return "";
}

std::string DeliverToLp(const std::vector<std::string>& lp_options, std::string_view pdf) {
  std::vector<std::string> words{"lp"};
  words.insert(words.end(), lp_options.begin(), lp_options.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int ends[2];
  // Without O_CLOEXEC lp would inherit the write end and never see the end of its input.
  if (pipe2(ends, O_CLOEXEC) != 0) return "lp lässt sich nicht starten: " + Reason(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "lp", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  if (spawned != 0) {
    close(ends[1]);
    if (spawned == ENOENT) return "lp ist nicht installiert (Debian-Paket cups-client).";
    return "lp lässt sich nicht starten: " + Reason(spawned);
  }
  const bool written = WriteAll(ends[1], pdf);
  // Kept before close and waitpid can overwrite errno.
  const int write_error = errno;
  // Gives lp the end of its input; after waitpid it would come too late, as both sides would wait
  // for each other.
  close(ends[1]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "lp meldet einen Fehler (Rückgabewert " + std::to_string(WEXITSTATUS(status)) + "); nichts gedruckt.";
  if (!WIFEXITED(status)) return "lp wurde abgebrochen; nichts gedruckt.";
  if (!written) return "lp nahm das PDF nicht ganz an: " + Reason(write_error);
  return "";
}

std::string ShownSafely(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool valid = length != 0 && i + length <= text.size();
    // The bytes C3 BC have length 2: C3 & 1F is 3, and 3 << 6 joined with 3C gives FC, the ü.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Over-long forms, surrogates and what lies beyond Unicode are broken too.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (code < kShortest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) valid = false;
    // Control characters, C1 ones included.
    if (valid && (code < 0x20 || (code >= 0x7F && code <= 0x9F))) valid = false;
    if (valid) {
      shown.append(text.substr(i, length));
      i += length;
    } else {
      shown += '?';
      // Passes over one byte only, as the next may begin a valid character; C0 AF becomes two
      // question marks.
      ++i;
    }
  }
  return shown;
}
