// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

namespace brevanto {

// A program started directly (execve, no shell) on a new pseudo-terminal of
// 80 x 25 in the usual line mode: echo, erase with DEL, Ctrl+C interrupts;
// Ctrl+Z, Ctrl+\ and flow control are off, so that the child can neither be
// stopped nor stall the console. It gets the environment with TERM=dumb (the
// console shows text, no terminal controls) and none of the parent's other files.
//
// The object owns the child: when it is destroyed before the child was reaped,
// the child is hung up on, killed if it does not end, and reaped.
class PtyChild {
 public:
  PtyChild() = default;
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // Starts program with argv[1..] = arguments. Returns 0, or the errno of what
  // failed: making the terminal or process, or the exec itself (reported back
  // from the child, which is then already reaped).
  int Start(const std::string& program, const std::vector<std::string>& arguments);

  // The master side, non-blocking: read the child's output, write its keys.
  int master() const { return master_; }
  // Whether the child has ended, without waiting; reaps it when it has.
  bool Ended();
  // Waits until the child has ended and reaps it.
  void WaitForEnd();
  // Sends SIGINT to the child's process group, as Ctrl+C on its terminal does.
  void Interrupt();
  // Sends SIGHUP to the child's process group, as a closed terminal does.
  void HangUp();

 private:
  void Release();

  pid_t pid_ = -1;
  int master_ = -1;
};

}  // namespace brevanto
