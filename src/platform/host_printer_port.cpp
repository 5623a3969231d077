#include "platform/host_printer_port.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/lp.h>
#include <linux/major.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPipeExitWait{5000};

// True when the path names something that is not a regular file: a device or a
// FIFO, which must be opened without creating and without appending.
bool NamesDevice(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<std::string> SplitCommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  for (char c : command) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::uint8_t BiosStatusFromParallelPort(int lp_status) {
  return static_cast<std::uint8_t>((lp_status & 0xF8) ^ (LP_PERRORP | LP_PACK));
}

std::uint8_t BiosStatusFromUsbPrinter(int lp_status) {
  return static_cast<std::uint8_t>(((lp_status & (LP_PERRORP | LP_POUTPA | LP_PSELECD)) ^ LP_PERRORP) |
                                   kPrinterNotBusy);
}

HostPrinterPort::HostPrinterPort(Channel channel, std::string target, std::chrono::milliseconds stall_limit)
    : channel_(channel), target_(std::move(target)), stall_limit_(stall_limit) {}

std::unique_ptr<HostPrinterPort> HostPrinterPort::Open(std::string_view setting,
                                                       std::chrono::milliseconds stall_limit) {
  std::signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<HostPrinterPort> port;
  if (!setting.empty() && setting.front() == '|') {
    port.reset(new HostPrinterPort(Channel::kPipe, std::string(setting.substr(1)), stall_limit));
    port->OpenPipe();
  } else {
    std::string path = setting.empty() ? "LPT1.PRN" : std::string(setting);
    bool device = NamesDevice(path);
    port.reset(new HostPrinterPort(device ? Channel::kDevice : Channel::kFile, std::move(path), stall_limit));
    if (device) port->OpenDevice();
    else port->OpenFile();
  }
  return port;
}

std::unique_ptr<HostPrinterPort> HostPrinterPort::OpenFromEnvironment() {
  const char* setting = std::getenv("BREVANTO_PRINTER");
  return Open(setting != nullptr ? setting : "");
}

HostPrinterPort::~HostPrinterPort() { CloseChannel(); }

void HostPrinterPort::OpenFile() {
  fd_ = open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  error_ = fd_ < 0 ? errno : 0;
}

void HostPrinterPort::OpenDevice() {
  // Non-blocking, so that neither the open nor a write can hang on a printer
  // that is switched off or a FIFO nobody reads.
  fd_ = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  error_ = fd_ < 0 ? errno : 0;
  struct stat info {};
  usb_printer_ = fd_ >= 0 && fstat(fd_, &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) == USB_CHAR_MAJOR;
}

void HostPrinterPort::OpenPipe() {
  std::vector<std::string> words = SplitCommandWords(target_);
  if (words.empty()) {
    error_ = ENOENT;
    return;
  }
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    error_ = errno;
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t default_signals, no_signals;
  sigemptyset(&default_signals);
  // The command gets back as usual what the program ignores for itself.
  sigaddset(&default_signals, SIGPIPE);
  sigaddset(&default_signals, SIGXFSZ);
  sigemptyset(&no_signals);
  posix_spawnattr_setsigdefault(&attributes, &default_signals);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (spawned != 0) {
    close(ends[1]);
    error_ = spawned;
    return;
  }
  child_ = pid;
  fd_ = ends[1];
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  error_ = 0;
}

void HostPrinterPort::CloseChannel() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (child_ <= 0) return;
  // The command sees the end of its input now; give it a moment to finish.
  const auto deadline = Clock::now() + kPipeExitWait;
  while (waitpid(child_, nullptr, WNOHANG) == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  child_ = -1;
}

bool HostPrinterPort::PipeReaderEnded() {
  if (child_ <= 0) return true;
  int status = 0;
  if (waitpid(child_, &status, WNOHANG) == 0) return false;
  child_ = -1;
  return true;
}

bool HostPrinterPort::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  auto deadline = Clock::now() + stall_limit_;
  bool refused_after_ready = false;
  while (!bytes.empty()) {
    ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      deadline = Clock::now() + stall_limit_;
      refused_after_ready = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) {
      error_ = errno;
      if (channel_ == Channel::kPipe) CloseChannel();  // its reader is gone for good
      return false;
    }
    // The channel takes nothing at the moment: wait for it, up to the stall limit.
    if (Clock::now() >= deadline) {
      error_ = ETIMEDOUT;
      return false;
    }
    pollfd waiting{fd_, POLLOUT, 0};
    int ready = poll(&waiting, 1, 50);
    // A driver without poll support says "ready" at once; do not spin on it.
    if (ready > 0 && refused_after_ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    refused_after_ready = ready > 0;
  }
  return true;
}

std::uint8_t HostPrinterPort::Status() {
  switch (channel_) {
    case Channel::kFile:
      return fd_ >= 0 ? kPrinterReady : kPrinterIoError;
    case Channel::kPipe:
      if (fd_ >= 0 && PipeReaderEnded()) CloseChannel();
      return fd_ >= 0 ? kPrinterReady : kPrinterIoError;
    case Channel::kDevice:
      return DeviceStatus();
  }
  return kPrinterIoError;
}

std::uint8_t HostPrinterPort::DeviceStatus() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (fd_ < 0) {
      OpenDevice();
      if (fd_ < 0) return kPrinterIoError;
    }
    int status = 0;
    if (ioctl(fd_, LPGETSTATUS, &status) == 0)
      return usb_printer_ ? BiosStatusFromUsbPrinter(status) : BiosStatusFromParallelPort(status);
    // No printer status on this device (a serial line, /dev/null, a FIFO): it is
    // ready while it is open.
    if (errno == ENOTTY || errno == EINVAL) return kPrinterReady;
    // The device went away (unplugged): open it again once.
    error_ = errno;
    close(fd_);
    fd_ = -1;
  }
  return kPrinterIoError;
}
