// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-convert: the address files and today's contact tools, both ways.
// See `brevanto-convert --help`.
#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "convert/convert_command.h"
#include "host/system_clock.h"

namespace brevanto {

int Main(int argc, char** argv) {
  ConvertIo io;
  io.write_out = [](std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
  };
  io.read_in = [](std::string& bytes) {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  };
  io.out_is_terminal = isatty(STDOUT_FILENO) != 0;
  SystemClock clock;
  io.today = clock.Today();
  const int code = RunConvert(std::vector<std::string>(argv + 1, argv + argc), io);
  std::fputs(io.errors.c_str(), stderr);
  return code;
}

}  // namespace brevanto

// The entry point stays global; the program itself is brevanto::Main.
int main(int argc, char** argv) { return brevanto::Main(argc, argv); }
