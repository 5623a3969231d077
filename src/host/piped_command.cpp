// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/piped_command.h"
#include "host/process_words.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <cerrno>

// Starts a command with posix_spawnp and hands back its process id and the program's ends of its
// pipes. StartPipedCommand opens the pipes, records as spawn actions how the command's ends become
// its standard descriptors, spawns, then closes those ends in the program. An end that is not open
// is -1 throughout, so CloseAll serves every failure.
extern char** environ;

namespace brevanto {

namespace {

struct Pipe {
  int read = -1;
  int write = -1;
};

// The pipes of one start: standard input always, an output only where it is piped.
struct Pipes {
  Pipe input, output, errors;
};

// The reset to -1 makes a second call harmless, so CloseAll can run after some ends were already
// closed.
void CloseEnd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void CloseAll(Pipes& pipes) {
  for (Pipe* pipe : {&pipes.input, &pipes.output, &pipes.errors}) {
    CloseEnd(pipe->read);
    CloseEnd(pipe->write);
  }
}

int OpenPipe(Pipe& pipe) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return errno;
  pipe.read = ends[0];
  pipe.write = ends[1];
  return 0;
}

// Stops at the first failure and leaves the pipes made so far for the caller to close.
int OpenPipes(const PipedCommandSetup& setup, Pipes& pipes) {
  int error = OpenPipe(pipes.input);
  if (error == 0 && setup.output == CommandOutput::kPiped) error = OpenPipe(pipes.output);
  if (error == 0 && setup.errors == CommandOutput::kPiped) error = OpenPipe(pipes.errors);
  return error;
}

void AddOutput(posix_spawn_file_actions_t& actions, CommandOutput output, const Pipe& pipe, int fd) {
  switch (output) {
    case CommandOutput::kInherited: break;
    case CommandOutput::kDiscarded: posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0); break;
    // The copy on fd has no close-on-exec flag, so it outlives the exec while the pipe's own
    // descriptors close there.
    case CommandOutput::kPiped: posix_spawn_file_actions_adddup2(&actions, pipe.write, fd); break;
  }
}

void SetSignals(posix_spawnattr_t& attributes, const PipedCommandSetup& setup) {
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal_number : setup.default_signals) sigaddset(&defaults, signal_number);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // An ignored signal stays ignored across an exec unless this flag makes the set above count.
  short flags = POSIX_SPAWN_SETSIGDEF;
  if (setup.unblock_signals) {
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    flags |= POSIX_SPAWN_SETSIGMASK;
  }
  posix_spawnattr_setflags(&attributes, flags);
}

}  // namespace

int StartPipedCommand(const PipedCommandSetup& setup, PipedCommand& started) {
  started = PipedCommand{};
  if (setup.words.empty()) return ENOENT;
  std::vector<std::string> words = setup.words;
  std::vector<char*> argv = ExecPointers(words);
  std::vector<std::string> variables = setup.environment.value_or(std::vector<std::string>{});
  std::vector<char*> own_environment = ExecPointers(variables);
  // An environment that is set but empty gives the command no variables at all; only an unset one
  // falls back to environ.
  char* const* envp = setup.environment ? own_environment.data() : environ;

  Pipes pipes;
  if (int error = OpenPipes(setup, pipes)) {
    CloseAll(pipes);
    return error;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipes.input.read, STDIN_FILENO);
  AddOutput(actions, setup.output, pipes.output, STDOUT_FILENO);
  AddOutput(actions, setup.errors, pipes.errors, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  SetSignals(attributes, setup);

  pid_t pid = -1;
  // Returns the error number itself and does not report through errno.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The command's ends are its own now (or nobody's).
  CloseEnd(pipes.input.read);
  // A write end kept open here would keep the caller from ever reading end of file.
  CloseEnd(pipes.output.write);
  CloseEnd(pipes.errors.write);
  if (spawned != 0) {
    CloseAll(pipes);
    return spawned;
  }
  started.pid = pid;
  started.input = pipes.input.write;
  started.output = pipes.output.read;
  started.errors = pipes.errors.read;
  return 0;
}

}  // namespace brevanto
