// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace brevanto {

// A pseudo-terminal for driving the real terminal layer in tests and
// benchmarks: the slave
// side is the program's terminal, the master side types keys and collects
// everything the program sends (a reader thread keeps the pty from filling up).
class PtyFixture {
 public:
  PtyFixture(int columns, int rows, bool with_reader = true) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ok_ = openpty(&master_, &slave_, nullptr, nullptr, &size) == 0;
    if (ok_ && with_reader) reader_ = std::thread([this] { ReadLoop(); });
  }
  ~PtyFixture() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (ok_) {
      close(master_);
      close(slave_);
    }
  }
  bool ok() const { return ok_; }
  int slave() const { return slave_; }
  int master() const { return master_; }

  void Type(std::string_view bytes) {
    ssize_t written = write(master_, bytes.data(), bytes.size());
    (void)written;
  }
  void Resize(int columns, int rows) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
  }
  // Everything the program sent since the last call, once nothing more has
  // arrived for a moment.
  std::string Output() {
    Settle();
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    out.swap(received_);
    return out;
  }
  // The number of bytes the program sent so far, once nothing more has
  // arrived for a moment (the pty hands output on with a little delay).
  std::size_t Settle() {
    std::size_t seen = static_cast<std::size_t>(-1);
    for (int waits = 0; waits < 100; ++waits) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (total_ == seen) break;
      seen = total_;
    }
    return total_;
  }

 private:
  void ReadLoop() {
    char buffer[4096];
    while (!stop_) {
      pollfd watch{master_, POLLIN, 0};
      if (poll(&watch, 1, 10) <= 0) continue;
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buffer, static_cast<std::size_t>(n));
      total_ += static_cast<std::size_t>(n);
    }
  }

  bool ok_ = false;
  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
  std::atomic<std::size_t> total_{0};
};

}  // namespace brevanto
