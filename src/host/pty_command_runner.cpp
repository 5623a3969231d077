// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/pty_command_runner.h"

#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "console/console.h"
#include "host/pty_child.h"
#include "host/pty_console_bridge.h"
#include "platform/dos_error.h"
#include "platform/end_signals.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Output read in one pass before the keys are looked at again.
constexpr int kChunksPerPass = 16;
// Output read after the child's end: more than the terminal can hold, and an
// end even when a process left behind goes on writing.
constexpr int kChunksAtTheEnd = 64;
constexpr std::uint8_t kCtrlC = 0x03;
// How long an end signal gives the interpreter to end cleanly after its hang-up.
constexpr int kEndWaitMilliseconds = 10000;
constexpr int kEndPollMilliseconds = 10;

std::string OwnExecutable() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Reads what the child printed so far onto the console. Returns false once the
// terminal is closed on the child's side (EIO or end of file): every process
// holding it has ended or closed it.
bool CopyOutput(int master, ChildOutputWriter& writer, int chunks = kChunksPerPass) {
  char buffer[4096];
  for (int chunk = 0; chunk < chunks; ++chunk) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      writer.Write(std::string_view(buffer, static_cast<std::size_t>(n)));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return true;
    } else {
      return false;
    }
  }
  return true;
}

void ForwardKey(Console& console, PtyChild& child) {
  std::uint8_t key = console.NextKeyByte();
  if (key == 0) {
    console.NextKeyByte();  // the scan code of an extended key: nothing to send
    return;
  }
  std::string bytes = KeyBytesForChild(key);
  // A child that reads nothing fills the terminal's input; keys beyond are dropped.
  ssize_t ignored = write(child.master(), bytes.data(), bytes.size());
  (void)ignored;
  // Ctrl+C also goes to the child's process group as the signal itself: the
  // terminal's own signal is lost when the child has just let go of it or has
  // not yet taken it, and a second interrupt does no harm.
  if (key == kCtrlC) child.Interrupt();
}

// Copies the child's output onto the console and forwards the keys until it
// has ended.
int RunChild(Console& console, PtyChild& child) {
  ChildOutputWriter writer(console);
  while (CopyOutput(child.master(), writer)) {
    if (child.Ended()) {
      CopyOutput(child.master(), writer, kChunksAtTheEnd);  // what it printed just before its end
      console.Flush();
      return 0;
    }
    // Waits a short moment for a key; the child's output meanwhile stays in the
    // terminal's buffer and is copied at the next pass.
    if (console.KeyWaitingSoon()) ForwardKey(console, child);
  }
  // The child let go of its terminal but may go on working: it is waited for,
  // and Ctrl+C still interrupts it as the terminal's own would have.
  while (!child.Ended()) {
    if (!console.KeyWaitingSoon()) continue;
    std::uint8_t key = console.NextKeyByte();
    if (key == 0) console.NextKeyByte();
    else if (key == kCtrlC) child.Interrupt();
  }
  console.Flush();
  return 0;
}

// The program ends on a signal while the interpreter works: the interpreter is
// hung up on, as when its terminal closes, and given time to finish the file
// in hand and end by itself (a BACKUP or RESTORE cut off by SIGKILL would leave
// its work file behind). What it prints meanwhile is read and dropped, so that
// it never waits for room in its terminal.
void HangUpAndWait(PtyChild& child) {
  child.HangUp();
  char buffer[4096];
  for (int waited = 0; waited < kEndWaitMilliseconds && !child.Ended(); waited += kEndPollMilliseconds) {
    while (read(child.master(), buffer, sizeof buffer) > 0) {}
    usleep(kEndPollMilliseconds * 1000);
  }
}

}  // namespace

std::unique_ptr<PtyCommandRunner> PtyCommandRunner::FromEnvironment() {
  return std::make_unique<PtyCommandRunner>(InterpreterProgram(std::getenv("COMSPEC"), OwnExecutable()));
}

std::string InterpreterProgram(const char* comspec, const std::string& own_executable) {
  if (comspec != nullptr && *comspec != '\0') return comspec;
  std::size_t slash = own_executable.rfind('/');
  std::string directory = slash == std::string::npos ? "." : own_executable.substr(0, slash);
  return directory + "/brevanto-command";
}

std::vector<std::string> InterpreterArguments(std::string_view command_line) {
  return {"/C", Utf8FromCp437(command_line)};
}

int StartErrorCode(int host_errno) {
  switch (host_errno) {
    case EAGAIN: return dos::kInsufficientMemory;
    case E2BIG: return 10;    // bad environment
    case ENOEXEC: return 11;  // invalid format
    default: return DosErrorFromErrno(host_errno);
  }
}

int PtyCommandRunner::Run(Console& console, std::string_view command_line) {
  console.Flush();
  PtyChild child;
  if (int error = child.Start(program_, InterpreterArguments(command_line)); error != 0) return StartErrorCode(error);
  try {
    return RunChild(console, child);
  } catch (const EndRequested&) {
    HangUpAndWait(child);
    throw;
  }
}

}  // namespace brevanto
