// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/pty_child.h"
#include "host/process_words.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace brevanto {

namespace {

termios LineMode() {
  termios t{};
  t.c_iflag = ICRNL | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
  for (cc_t& c : t.c_cc) c = _POSIX_VDISABLE;
  t.c_cc[VINTR] = 0x03;
  t.c_cc[VERASE] = 0x7F;
  t.c_cc[VKILL] = 0x15;
  t.c_cc[VEOF] = 0x04;
  t.c_cc[VWERASE] = 0x17;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

// The parent's environment with TERM=dumb.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "TERM=", 5) != 0) env.emplace_back(*e);
  env.emplace_back("TERM=dumb");
  return env;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const char* program, char** argv, char** envp, int report_fd) {
  for (int signal_number :
       {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH}) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigaction(signal_number, &action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Every file of the parent beyond the terminal closes at the exec (the
  // report pipe too, which tells the parent the exec succeeded).
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  execve(program, argv, envp);
  int error = errno;
  ssize_t ignored = write(report_fd, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

}  // namespace

PtyChild::~PtyChild() { Release(); }

int PtyChild::Start(const std::string& program, const std::vector<std::string>& arguments) {
  Release();
  std::vector<std::string> args;
  args.push_back(program);
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> argv = ExecPointers(args);
  std::vector<char*> envp = ExecPointers(env);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  termios mode = LineMode();
  winsize size{25, 80, 0, 0};
  pid_t pid = forkpty(&master_, nullptr, &mode, &size);
  if (pid < 0) {
    int error = errno;
    close(report[0]);
    close(report[1]);
    master_ = -1;
    return error;
  }
  if (pid == 0) ExecChild(program.c_str(), argv.data(), envp.data(), report[1]);

  pid_ = pid;
  close(report[1]);
  int exec_error = 0;
  ssize_t n;
  do n = read(report[0], &exec_error, sizeof exec_error);
  while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof exec_error)) {
    WaitForEnd();
    close(master_);
    master_ = -1;
    return exec_error != 0 ? exec_error : ENOEXEC;
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  return 0;
}

bool PtyChild::Ended() {
  if (pid_ < 0) return true;
  int status = 0;
  pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == 0) return false;
  if (r < 0 && errno == EINTR) return false;
  pid_ = -1;  // reaped, or not ours to reap any more (ECHILD)
  return true;
}

void PtyChild::WaitForEnd() {
  while (pid_ >= 0) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, 0);
    if (r < 0 && errno == EINTR) continue;
    pid_ = -1;
  }
}

void PtyChild::Interrupt() {
  if (pid_ < 0) return;
  // The child leads the session of its terminal, and so its process group;
  // one that has left that group still gets the signal itself.
  if (kill(-pid_, SIGINT) != 0) kill(pid_, SIGINT);
}

void PtyChild::HangUp() {
  if (pid_ < 0) return;
  if (kill(-pid_, SIGHUP) != 0) kill(pid_, SIGHUP);
}

void PtyChild::Release() {
  if (pid_ >= 0) {
    // Hang up as a closed terminal would; give the child a moment to end.
    kill(pid_, SIGHUP);
    for (int i = 0; i < 50 && !Ended(); ++i) usleep(10000);
    if (pid_ >= 0) kill(pid_, SIGKILL);
    WaitForEnd();
  }
  if (master_ >= 0) close(master_);
  master_ = -1;
}

}  // namespace brevanto
