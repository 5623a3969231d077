// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <linux/major.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "host/piped_command.h"
#include "text/cp437.h"

extern char** environ;

namespace brevanto {

namespace {

using Clock = std::chrono::steady_clock;

// How long closing the port waits for pipe commands to finish.
constexpr std::chrono::milliseconds kPipeExitWait{5000};
// How long a waiting write looks at the printer before it asks the stop check.
constexpr int kPrinterPollMs = 10;
// How long it looks when there is no stop check to ask.
constexpr int kPlainPollMs = 50;
// How long a write waits for a printer that takes nothing before it asks the
// stop check, and how long the end of a job waits for its command: until
// then the keyboard is left alone, so that keys typed ahead during a short
// wait stay for what comes after the print.
constexpr std::chrono::milliseconds kQuietWriteWait{500};
constexpr std::chrono::milliseconds kQuietExitWait{1000};

// True when the path names something that is not a regular file: a device or a
// FIFO, which must be opened without creating and without appending.
bool NamesDevice(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Whether posix_spawnp would find the command: a path as it stands, a bare
// name in one of the directories of PATH.
bool CommandExists(const std::string& command) {
  if (command.find('/') != std::string::npos) return IsExecutableFile(command);
  const char* path = std::getenv("PATH");
  std::string_view directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const std::size_t colon = directories.find(':');
    const std::string_view directory = directories.substr(0, colon);
    // An empty entry stands for the current directory.
    std::string candidate = directory.empty() ? std::string("./") : std::string(directory) + '/';
    candidate += command;
    if (IsExecutableFile(candidate)) return true;
    if (colon == std::string_view::npos) return false;
    directories.remove_prefix(colon + 1);
  }
}

bool ExitedWell(int wait_status) { return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0; }

// How long the end on a signal gives the commands it stops.
constexpr std::chrono::milliseconds kEndAtOnceWait{300};
// How long a failed write waits for the command that ended to say why.
constexpr std::chrono::milliseconds kFailedCommandWait{500};
constexpr const char* kJobVariable = "BREVANTO_PRINT_JOB";

// The environment of a pipe's command: the program's, with the job's name.
std::vector<std::string> CommandEnvironment(const std::string& job_name) {
  std::vector<std::string> variables;
  const std::string prefix = std::string(kJobVariable) + "=";
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (std::string_view(*variable).rfind(prefix, 0) != 0) variables.emplace_back(*variable);
  if (!job_name.empty()) variables.push_back(prefix + job_name);
  return variables;
}

// The reason of a host error in German, for the causes a print meets.
std::string ErrorText(int error) {
  switch (error) {
    case ELOOP: return "sie ist ein symbolischer Link, und Links folgt der Druck nicht";
    case ENOENT: return "nicht gefunden";
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case ENOSPC: return "kein Platz mehr auf dem Datenträger";
    case EISDIR: return "ein Verzeichnis";
    default: return std::strerror(error);
  }
}

std::string LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// A wait status as the log says it.
std::string WaitStatusText(int status) {
  if (WIFEXITED(status)) return "Rückgabewert " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "beendet durch Signal " + std::to_string(WTERMSIG(status));
  return "unbekannt";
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
    port->command_words_ = SplitCommandWords(port->target_);
    port->FindCommand();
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
  std::unique_ptr<HostPrinterPort> port = Open(setting != nullptr ? setting : "");
  port->LogTo(PrintLog::DefaultPath());
  return port;
}

HostPrinterPort::~HostPrinterPort() {
  stop_check_ = nullptr;
  CloseErrors();
  CloseChannel();
  if (channel_ == Channel::kPipe) {
    // The commands see the end of their input now; give them a moment.
    if (child_ > 0) abandoned_.push_back(child_);
    child_ = -1;
    ReapAbandoned(true);
  }
}

void HostPrinterPort::CloseChannel() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool HostPrinterPort::IsOpen() const { return channel_ == Channel::kPipe ? command_found_ : fd_ >= 0; }

void HostPrinterPort::OpenFile() {
  // Never through a link: one put under the print file's name (a shared working
  // directory) would send the addresses into a file of someone else's choosing.
  fd_ = open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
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

bool HostPrinterPort::FindCommand() {
  command_found_ = !command_words_.empty() && CommandExists(command_words_.front());
  if (!command_found_) error_ = ENOENT;
  return command_found_;
}

bool HostPrinterPort::StartCommand() {
  PipedCommandSetup setup;
  setup.words = command_words_;
  setup.environment = CommandEnvironment(job_name_);
  // Its output goes to /dev/null, its error output into a pipe for the print
  // log: neither is shown over the screen.
  setup.output = CommandOutput::kDiscarded;
  setup.errors = CommandOutput::kPiped;
  // The command gets back as usual what the program ignores for itself.
  setup.default_signals = {SIGPIPE, SIGXFSZ};
  setup.unblock_signals = true;
  PipedCommand command;
  if (int error = StartPipedCommand(setup, command)) {
    error_ = error;
    return false;
  }
  CloseErrors();
  errors_fd_ = command.errors;
  fcntl(errors_fd_, F_SETFL, fcntl(errors_fd_, F_GETFL) | O_NONBLOCK);
  child_ = command.pid;
  child_status_ = -1;
  fd_ = command.input;
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  error_ = 0;
  return true;
}

bool HostPrinterPort::CommandEnded() {
  if (child_ <= 0) return true;
  if (child_status_ != -1) return true;
  int status = 0;
  if (waitpid(child_, &status, WNOHANG) != child_) return false;
  child_status_ = status;
  return true;
}

// The end of a job on a pipe: the command's input closes, and the job has come
// through when the command then exits with status 0. The wait honours the stop
// check and ends after the stall limit, leaving the command to finish on its own.
bool HostPrinterPort::FinishCommand() {
  CloseChannel();
  const auto start = Clock::now();
  const auto deadline = start + stall_limit_;
  while (!CommandEnded()) {
    DrainErrors();
    if (Clock::now() >= deadline) {
      error_ = ETIMEDOUT;
      AbandonCommand();
      return false;
    }
    if (stop_check_ && Clock::now() - start >= kQuietExitWait) {
      if (stop_check_()) {
        job_ = JobState::kStopped;
        AbandonCommand();
        return true;
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPrinterPollMs));
    }
  }
  const bool well = ExitedWell(child_status_);
  last_exit_status_ = child_status_;
  child_ = -1;
  DrainErrors();
  CloseErrors();
  if (!well) error_ = EIO;
  return well;
}

// Closes the command's input and leaves it to end on its own; it is reaped later.
void HostPrinterPort::AbandonCommand() {
  CloseChannel();
  if (child_ > 0 && CommandEnded()) last_exit_status_ = child_status_;
  else if (child_ > 0) abandoned_.push_back(child_);
  child_ = -1;
  DrainErrors();
  CloseErrors();
}

// A write failed because the command stopped reading: it has mostly ended
// already, or is about to; a moment's wait gets its exit status and its last
// words for the log.
void HostPrinterPort::AwaitFailedCommand() {
  if (child_ <= 0) return;
  const auto deadline = Clock::now() + kFailedCommandWait;
  while (!CommandEnded() && Clock::now() < deadline) {
    DrainErrors();
    std::this_thread::sleep_for(std::chrono::milliseconds(kPrinterPollMs));
  }
  DrainErrors();
}

void HostPrinterPort::DrainErrors() {
  char chunk[4096];
  while (errors_fd_ >= 0) {
    const ssize_t got = read(errors_fd_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // The end of the output (every writer closed it), or nothing more for now.
      if (got == 0) CloseErrors();
      return;
    }
    const std::size_t room = kMostErrorBytes - std::min(kMostErrorBytes, errors_.size());
    const auto count = static_cast<std::size_t>(got);
    errors_.append(chunk, std::min(room, count));
    errors_dropped_ += count - std::min(room, count);
  }
}

void HostPrinterPort::CloseErrors() {
  if (errors_fd_ < 0) return;
  const int fd = errors_fd_;
  errors_fd_ = -1;
  close(fd);
}

void HostPrinterPort::ReapAbandoned(bool wait) {
  const auto deadline = Clock::now() + kPipeExitWait;
  while (!abandoned_.empty()) {
    for (std::size_t i = 0; i < abandoned_.size();) {
      if (waitpid(abandoned_[i], nullptr, WNOHANG) != 0) {
        abandoned_.erase(abandoned_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    if (!wait || abandoned_.empty() || Clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPrinterPollMs));
  }
}

PrinterWrite HostPrinterPort::Write(std::string_view bytes) {
  if (job_ == JobState::kFailed) return PrinterWrite::kFailed;
  if (job_ == JobState::kStopped) return PrinterWrite::kStopped;
  if (channel_ == Channel::kPipe) {
    ReapAbandoned(false);
    if (child_ <= 0 && !StartCommand()) {
      job_ = JobState::kFailed;
      return PrinterWrite::kFailed;
    }
  }
  job_ = JobState::kPrinting;
  PrinterWrite result;
  if (held_.empty()) {
    result = Deliver(bytes);
  } else {
    std::string with_held = std::move(held_);
    held_.clear();
    with_held.append(bytes);
    result = Deliver(with_held);
  }
  if (result != PrinterWrite::kDelivered) {
    job_ = result == PrinterWrite::kFailed ? JobState::kFailed : JobState::kStopped;
    if (channel_ == Channel::kPipe && result == PrinterWrite::kFailed && error_ == EPIPE) AwaitFailedCommand();
    if (channel_ == Channel::kPipe) AbandonCommand();
  }
  return result;
}

PrinterWrite HostPrinterPort::WriteIfJobPrints(std::string_view bytes) {
  if (channel_ != Channel::kPipe || job_ != JobState::kIdle) return Write(bytes);
  held_.append(bytes);
  return PrinterWrite::kDelivered;
}

bool HostPrinterPort::EndJob() {
  held_.clear();
  bool came_through = job_ != JobState::kFailed;
  if (channel_ == Channel::kPipe && child_ > 0) {
    came_through = FinishCommand() && came_through;
  } else if (channel_ == Channel::kFile && job_ == JobState::kPrinting && fd_ >= 0) {
    // What the job printed is on the disk before the user is told it is done.
    if (fdatasync(fd_) != 0 && errno != EINVAL) {
      error_ = errno;
      came_through = false;
    }
  }
  const bool stopped = job_ == JobState::kStopped;
  const bool started = job_ != JobState::kIdle;
  job_ = JobState::kIdle;
  if (!not_ready_.empty()) LogJob("Drucker nicht bereit: " + not_ready_);
  else if (!came_through && !stopped) LogJob(FailureText());
  else if (!errors_.empty()) LogJob(started ? "gedruckt, mit Meldungen des Befehls" : "Meldungen des Befehls");
  ForgetJob();
  return came_through || stopped;
}

void HostPrinterPort::NameJob(std::string_view name) { job_name_ = Utf8FromCp437(name); }

void HostPrinterPort::LogTo(std::string path) { log_ = std::make_unique<PrintLog>(std::move(path)); }

void HostPrinterPort::ForgetJob() {
  job_name_.clear();
  errors_.clear();
  errors_dropped_ = 0;
  last_exit_status_ = -1;
  not_ready_.clear();
}

std::string HostPrinterPort::ChannelLine() const {
  switch (channel_) {
    case Channel::kPipe: return "Befehl: " + LogSafeText(target_);
    case Channel::kDevice: return "Gerät: " + LogSafeText(target_);
    case Channel::kFile: break;
  }
  return "Druckdatei: " + LogSafeText(target_);
}

std::string HostPrinterPort::ExitText() const {
  if (last_exit_status_ != -1) return WaitStatusText(last_exit_status_);
  return "";
}

// Why a job that had started did not come through, from the errno kept.
std::string HostPrinterPort::FailureText() const {
  const std::string exit = ExitText();
  const std::string status = exit.empty() ? "" : " (" + exit + ")";
  switch (error_) {
    case EIO: return "der Befehl meldete einen Fehler" + status;
    case EPIPE: return "der Befehl endete, bevor er den ganzen Auftrag gelesen hatte" + status;
    case ETIMEDOUT:
      return "der Drucker nahm " + std::to_string(stall_limit_.count() / 1000) +
             " Sekunden lang nichts an, oder der Befehl endete so lange nicht" + status;
    default: break;
  }
  return std::string("der Auftrag ließ sich nicht ganz senden: ") + ErrorText(error_) + status;
}

void HostPrinterPort::NoteNotReady(std::uint8_t status) {
  if (!not_ready_.empty()) return;
  if (job_ == JobState::kFailed) {
    not_ready_ = FailureText();
  } else if (channel_ == Channel::kPipe && !command_found_) {
    const std::string command = command_words_.empty() ? std::string() : command_words_.front();
    not_ready_ = command.empty() ? "kein Befehl angegeben"
                                 : "der Befehl " + LogSafeText(command) +
                                       " wurde nicht gefunden (nicht installiert oder nicht im Suchpfad PATH)";
  } else if (channel_ != Channel::kPipe && fd_ < 0) {
    const char* what = channel_ == Channel::kFile ? "die Druckdatei" : "das Gerät";
    not_ready_ = std::string(what) + " lässt sich nicht öffnen: " + ErrorText(error_);
  } else if ((status & kPrinterIoError) != 0) {
    not_ready_ = "der Drucker meldet einen Fehler";
  } else if ((status & kPrinterOutOfPaper) != 0) {
    not_ready_ = "der Drucker hat kein Papier";
  } else {
    not_ready_ = "der Drucker ist belegt";
  }
}

void HostPrinterPort::LogJob(const std::string& outcome) {
  if (!log_) return;
  std::string entry = LocalTimeNow() + "  " + (job_name_.empty() ? "Druck" : LogSafeText(job_name_)) + "\n";
  entry += "  " + ChannelLine() + "\n";
  entry += "  Ergebnis: " + outcome + "\n";
  if (!errors_.empty()) {
    const std::string exit = ExitText();
    entry += "  Standardfehler des Befehls" + (exit.empty() ? std::string() : " (" + exit + ")") + ":\n";
    std::string_view text = errors_;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      entry += "  | " + LogSafeText(text.substr(0, end)) + "\n";
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    if (errors_dropped_ > 0) entry += "  (" + std::to_string(errors_dropped_) + " Bytes mehr nicht aufgenommen)\n";
  }
  log_->Append(entry);
}

std::string HostPrinterPort::EndAtOnce(int signal_number) {
  stop_check_ = nullptr;
  held_.clear();
  if (channel_ != Channel::kPipe) return "";
  CloseChannel();
  std::vector<pid_t> running;
  if (child_ > 0 && !CommandEnded()) {
    // The job this signal cut short: stopped, not printed by halves.
    kill(child_, SIGTERM);
    running.push_back(child_);
  }
  const bool cut = child_ > 0 || job_ != JobState::kIdle;
  for (pid_t pid : abandoned_) running.push_back(pid);
  abandoned_.clear();
  child_ = -1;
  const auto deadline = Clock::now() + kEndAtOnceWait;
  std::vector<pid_t> left;
  do {
    DrainErrors();
    left.clear();
    for (pid_t pid : running)
      if (waitpid(pid, nullptr, WNOHANG) == 0) left.push_back(pid);
    if (left.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPrinterPollMs));
  } while (Clock::now() < deadline);
  DrainErrors();
  CloseErrors();
  std::string report;
  for (pid_t pid : left)
    report += "Der Druckbefehl " + LogSafeText(command_words_.empty() ? target_ : command_words_.front()) +
              " (Prozess " + std::to_string(pid) + ") endet nicht und läuft weiter.\n";
  if (cut) {
    LogJob("abgebrochen durch Signal " + std::to_string(signal_number) + " (das Programm endete)" +
           (left.empty() ? "" : "; der Befehl läuft weiter"));
  }
  ForgetJob();
  job_ = JobState::kIdle;
  return report;
}

// Waits up to the time for the channel to take bytes; true when poll says it
// will. The command's error output is read meanwhile: a command that fills it
// would otherwise wait for us as we wait for it.
bool HostPrinterPort::WaitForRoom(int timeout_ms) {
  pollfd waiting[2] = {{fd_, POLLOUT, 0}, {errors_fd_, POLLIN, 0}};
  const int ready = poll(waiting, errors_fd_ >= 0 ? 2 : 1, timeout_ms);
  if (ready <= 0) return false;
  if (errors_fd_ >= 0 && waiting[1].revents != 0) DrainErrors();
  return waiting[0].revents != 0;
}

PrinterWrite HostPrinterPort::Deliver(std::string_view bytes) {
  if (fd_ < 0) return PrinterWrite::kFailed;
  auto last_progress = Clock::now();
  bool refused_after_ready = false;
  while (!bytes.empty()) {
    ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      last_progress = Clock::now();
      refused_after_ready = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) {
      error_ = errno;
      return PrinterWrite::kFailed;
    }
    // The channel takes nothing at the moment: wait for it and for the user
    // together, up to the stall limit.
    const auto waited = Clock::now() - last_progress;
    if (waited >= stall_limit_) {
      error_ = ETIMEDOUT;
      return PrinterWrite::kFailed;
    }
    const bool ask = stop_check_ && waited >= kQuietWriteWait;
    const bool ready = WaitForRoom(ask ? kPrinterPollMs : kPlainPollMs);
    // A driver without poll support says "ready" at once; do not spin on it.
    const bool poll_lied = ready && refused_after_ready;
    if (poll_lied && !ask) std::this_thread::sleep_for(std::chrono::milliseconds(kPrinterPollMs));
    refused_after_ready = ready;
    if ((!ready || poll_lied) && ask && stop_check_()) return PrinterWrite::kStopped;
  }
  return PrinterWrite::kDelivered;
}

std::uint8_t HostPrinterPort::Status() {
  const std::uint8_t status = ChannelStatus();
  const bool ready = (status & kPrinterNotBusy) != 0 && (status & (kPrinterIoError | kPrinterOutOfPaper)) == 0;
  if (!ready) NoteNotReady(status);
  return status;
}

std::uint8_t HostPrinterPort::ChannelStatus() {
  switch (channel_) {
    case Channel::kFile: return fd_ >= 0 && job_ != JobState::kFailed ? kPrinterReady : kPrinterIoError;
    case Channel::kPipe:
      ReapAbandoned(false);
      if (job_ == JobState::kFailed) return kPrinterIoError;
      // A command that ended before its job did took no more of it: the job failed.
      if (child_ > 0 && CommandEnded()) {
        job_ = JobState::kFailed;
        error_ = EPIPE;
        AbandonCommand();
        return kPrinterIoError;
      }
      if (child_ > 0) return kPrinterReady;
      return FindCommand() ? kPrinterReady : kPrinterIoError;
    case Channel::kDevice:
      if (job_ == JobState::kFailed) return kPrinterIoError;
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
    CloseChannel();
  }
  return kPrinterIoError;
}

}  // namespace brevanto
