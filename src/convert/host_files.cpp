// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/host_files.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace brevanto {

int ReadWholeFile(const std::string& path, std::string& data, struct stat& st, bool follow_links) {
  data.clear();
  int fd = open(path.c_str(), O_RDONLY | (follow_links ? 0 : O_NOFOLLOW) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  } else {
    // Room for the whole file at once, so that a large one is not copied on as it grows.
    data.reserve(static_cast<std::size_t>(st.st_size) + 1);
    char buffer[64 * 1024];
    for (;;) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) {
        data.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        error = errno;
        break;
      }
    }
  }
  close(fd);
  return error;
}

}  // namespace brevanto
