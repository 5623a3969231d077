// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// Runs a child program with its three standard streams on pipes and reports what it wrote and how
// it ended. RunProgram prepares the argument and environment arrays, spawns the child, lets
// Exchange move the bytes until both outputs are closed, and then waits for the exit status.
// ProgramAvailable does a PATH lookup of its own and starts nothing.
extern char** environ;

namespace brevanto {

namespace {

// Names are compared up to and including the equals sign: PATH=/bin is cut after five characters
// to PATH=, so a change to PATH drops the inherited entry before the new one is appended.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=') + 1); };
  for (char** e = environ; *e != nullptr; ++e) {
    bool replaced = false;
    for (const std::string& change : changes) replaced = replaced || name_of(*e) == name_of(change);
    if (!replaced) result.emplace_back(*e);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}

// The result points into the given strings, which must outlive it and stay unmodified; the closing
// null marks the end of the array for the spawn call.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Feeds the input and collects both outputs until the program has closed them.
void Exchange(int to_child, int from_out, int from_err, std::string_view input, ProgramRun& run) {
  if (input.empty()) {
    close(to_child);
    to_child = -1;
  }
  while (from_out >= 0 || from_err >= 0) {
    // poll passes over a negative descriptor, so an end set to -1 after its close drops out of the
    // exchange.
    pollfd fds[3] = {{to_child, POLLOUT, 0}, {from_out, POLLIN, 0}, {from_err, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0 && errno != EINTR) break;
    if (to_child >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t written = write(to_child, input.data(), input.size());
      if (written > 0) input.remove_prefix(static_cast<std::size_t>(written));
      if (written < 0 || input.empty()) {
        close(to_child);
        to_child = -1;
      }
    }
    int* ends[2] = {&from_out, &from_err};
    std::string* texts[2] = {&run.out, &run.err};
    for (int i = 0; i < 2; ++i) {
      // A hang-up alone still leads to a read, because the read that returns 0 is what closes this
      // end and lets the loop finish.
      if (*ends[i] < 0 || (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[4096];
      const ssize_t got = read(*ends[i], buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(*ends[i]);
        *ends[i] = -1;
      }
    }
  }
  if (to_child >= 0) close(to_child);
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& words, std::string_view input,
                      const std::vector<std::string>& environment) {
  ProgramRun run;
  int in[2], out[2], err[2];
  // Close-on-exec leaves the child just the copies dup2 makes. If it also kept in[1], it would
  // never see the end of its own input.
  if (pipe2(in, O_CLOEXEC) != 0) return run;
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<std::string> argv_texts = words, env_texts = ChildEnvironment(environment);
  std::vector<char*> argv = Pointers(argv_texts), envp = Pointers(env_texts);
  // A program that ends before it read all of its input must not end the test.
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  pid_t pid = -1;
  const bool by_path = words[0].find('/') != std::string::npos;
  const int spawned = by_path ? posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data())
                              : posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held out[1] or err[1], the reads in Exchange would never reach end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    for (int fd : {in[1], out[0], err[0]}) close(fd);
    sigaction(SIGPIPE, &before, nullptr);
    return run;
  }
  Exchange(in[1], out[0], err[0], input, run);
  sigaction(SIGPIPE, &before, nullptr);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  // A child ended by signal 9 gives 137.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

bool ProgramAvailable(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    // An empty PATH part is skipped: /bin::/usr/bin tries two directories.
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace brevanto
