// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/pdf_delivery.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "host/host_rewrite.h"
#include "host/host_work_file.h"

extern char** environ;

namespace brevanto {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// The length of the UTF-8 sequence a byte begins: 1 to 4, or 0 for a byte
// that begins none (a continuation byte, or one of 0xF8 and above).
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

// The code point of the `length` bytes (1 to 4) at the start of `text`, or
// nothing when the text is shorter or a byte after the first is no
// continuation byte.
std::optional<char32_t> DecodedSequence(std::string_view text, std::size_t length) {
  if (length > text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

// Whether a code point decoded from `length` bytes is a proper character:
// over-long forms, surrogates and what lies beyond Unicode are broken.
bool IsProperCodePoint(char32_t code, std::size_t length) {
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kShortest[length] && !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
}

// Control characters, C1 ones included.
bool IsControlCharacter(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// The bytes of the character at the start of a non-empty `text` when it may
// be shown as it is; 0 when its first byte is to be shown as '?'.
std::size_t ShowableLength(std::string_view text) {
  const std::size_t length = SequenceLength(static_cast<unsigned char>(text[0]));
  if (length == 0) return 0;
  const std::optional<char32_t> code = DecodedSequence(text, length);
  if (!code || !IsProperCodePoint(*code, length) || IsControlCharacter(*code)) return 0;
  return length;
}

}  // namespace

std::string DeliverToFile(const std::string& path, std::string_view pdf) {
  if (path == "-") {
    if (int error = WriteAll(STDOUT_FILENO, pdf))
      return "Das PDF ließ sich nicht auf die Standardausgabe schreiben: " + Reason(error);
    return "";
  }
  const std::string shown = ShownSafely(path);
  struct stat existing {};
  if (lstat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
    return shown + " ist ein Verzeichnis; bitte einen Dateinamen angeben.";
  HostRewrite rewrite;
  if (int error = rewrite.BeginBeside(path)) return shown + " lässt sich nicht anlegen: " + Reason(error);
  int error = rewrite.Write(pdf);
  if (error == 0) {
    HostRewrite::Finish finish;
    finish.new_file_mode = NewFileMode();
    // A link standing under the name gives way to the PDF; what it leads to stays as it is.
    finish.replace_link = true;
    error = rewrite.Commit(path, finish);
  }
  if (error != 0) return shown + " lässt sich nicht schreiben: " + Reason(error);
  return "";
}

std::string DeliverToLp(const std::vector<std::string>& lp_options, std::string_view pdf) {
  std::vector<std::string> words{"lp"};
  words.insert(words.end(), lp_options.begin(), lp_options.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int ends[2];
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
  const int write_error = WriteAll(ends[1], pdf);
  const bool written = write_error == 0;
  close(ends[1]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "lp meldet einen Fehler (Rückgabewert " + std::to_string(WEXITSTATUS(status)) + "); nichts gedruckt.";
  if (!WIFEXITED(status)) return "lp wurde abgebrochen; nichts gedruckt.";
  if (!written) return "lp nahm das PDF nicht ganz an: " + Reason(write_error);
  return "";
}

std::string ShownSafely(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const std::size_t length = ShowableLength(text);
    if (length == 0) {
      shown += '?';
      text.remove_prefix(1);
    } else {
      shown.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return shown;
}

}  // namespace brevanto
