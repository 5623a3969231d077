// SPDX-License-Identifier: GPL-3.0-or-later
// DOS paths among crowded host directories. Each benchmark measures a small
// and a crowded case in turn, in the same run, and reports both medians and
// their ratio (crowded / small):
// - the start of the real program to its login screen, on a pseudo-terminal,
//   in a working directory whose parent holds 10 or 5000 entries (drive C: is
//   the host root "/", as for every start outside the home directory, so the
//   parent lies inside the drive);
// - the open of an address file as one command makes it (hold, open, size,
//   first record, two opens more for the editor and the print) in a working
//   directory of 10 or of 5000 neighbours: a file the program made (upper
//   case), and a lower-case and a long-named file chosen from the file
//   manager's listing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host_file_system.h"
#include "password/password_setup.h"
#include "platform/dos_error.h"
#include "platform/record_file.h"
#include "records/address_file.h"
#include "records/password_digest.h"

extern char** environ;

namespace brevanto {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Reports the medians of the small and the crowded case and their ratio.
void ReportPair(benchmark::State& state, const std::vector<double>& small, const std::vector<double>& crowded) {
  const double a = Median(small), b = Median(crowded);
  state.counters["ms_small"] = a;
  state.counters["ms_crowded"] = b;
  state.counters["ratio"] = a > 0 ? b / a : 0;
}

void WriteFile(const std::filesystem::path& path, std::size_t bytes) {
  std::ofstream(path, std::ios::binary) << std::string(bytes, ' ');
}

// `count` entries in `dir`: directories named like the users of a shared
// folder, or files named like the letters beside an address file (long
// names of one stem, whose aliases run into the thousands).
void Fill(const std::filesystem::path& dir, int count, bool directories) {
  char name[64];
  for (int i = 0; i < count; ++i) {
    if (directories) {
      std::snprintf(name, sizeof name, "benutzer%04d", i);
      std::filesystem::create_directory(dir / name);
    } else {
      std::snprintf(name, sizeof name, "Brief %04d an Kunden.txt", i);
      WriteFile(dir / name, 100);
    }
  }
}

// The host tree of the benchmarks, removed at the end:
//   parent10/work, parent5000/work: working directories with a password file
//   next10, next5000: an address file in each name form among neighbours
class Tree {
 public:
  Tree() {
    // An 8.3 name, so that the paths hold no alias that other entries of a
    // busy temporary directory could shift while the benchmark runs.
    std::string pattern = (std::filesystem::temp_directory_path() / "BRXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    base_ = pattern;
    for (int size : {10, 5000}) {
      const std::filesystem::path parent = base_ / ("parent" + std::to_string(size));
      std::filesystem::create_directories(parent / "work");
      Fill(parent, size - 1, true);
      if (!InstallPasswordFile((parent / "work").string(), "geheim", false, DigestCost::Cheapest()).ok)
        throw std::runtime_error("no password file");
      const std::filesystem::path next = base_ / ("next" + std::to_string(size));
      std::filesystem::create_directory(next);
      for (const char* name : kAddressFiles) WriteFile(next / name, 20 * kAddressRecordSize);
      Fill(next, size - static_cast<int>(std::size(kAddressFiles)), false);
    }
    std::filesystem::create_directory(base_ / "home");
  }
  ~Tree() {
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  std::string WorkUnderParentOf(int size) const {
    return (base_ / ("parent" + std::to_string(size)) / "work").string();
  }
  std::string Neighbours(int size) const { return (base_ / ("next" + std::to_string(size))).string(); }
  // A home directory that holds neither working directory, so that C: is "/".
  std::string Home() const { return (base_ / "home").string(); }

  static constexpr const char* kAddressFiles[] = {"ADRESSEN.QMD", "kunden.qmd", "Kunden 2024.qmd"};

 private:
  std::filesystem::path base_;
};

const Tree& TheTree() {
  static const Tree tree;
  return tree;
}

// The environment of the program: this one's, with HOME, TERM and the sound
// and printer settings of a quiet run.
std::vector<std::string> ProgramEnvironment(const std::string& home) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "HOME" && name != "TERM" && name.rfind("BREVANTO_", 0) != 0) env.push_back(entry);
  }
  for (std::string entry : {"HOME=" + home, std::string("TERM=xterm-256color"), std::string("BREVANTO_SOUND=off"),
                            std::string("BREVANTO_PRINTER=/dev/null")})
    env.push_back(std::move(entry));
  return env;
}

// The text of terminal output without its control sequences, for a report.
std::string VisibleText(const std::string& output) {
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] != '\033') {
      if (static_cast<unsigned char>(output[i]) >= ' ') text += output[i];
      continue;
    }
    if (i + 1 < output.size() && output[i + 1] == '[') {
      i += 2;
      while (i < output.size() && !std::isalpha(static_cast<unsigned char>(output[i]))) ++i;
    } else {
      ++i;  // a two-byte sequence, or one with a character set after it
      if (i < output.size() && (output[i] == '(' || output[i] == ')')) ++i;
    }
  }
  return text;
}

// When the program's screens arrived, in milliseconds from its start.
struct StartTimes {
  double first_screen = -1;  // the main screen with the version box, drawn whole
  double login_prompt = -1;  // "Bitte Passwort eingeben:", after the login's tone
};

// Starts the program in `directory` on a new pseudo-terminal of 80 x 25 and
// measures until its login prompt has arrived; then ends it.
StartTimes TimesToLoginScreen(const std::string& directory, const std::string& home) {
  std::vector<std::string> env_text = ProgramEnvironment(home);
  std::vector<char*> env;
  for (std::string& entry : env_text) env.push_back(entry.data());
  env.push_back(nullptr);
  std::string program = BREVANTO_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  winsize size{25, 80, 0, 0};
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) throw std::runtime_error("no pseudo-terminal");
  if (child == 0) {
    if (chdir(directory.c_str()) == 0) execve(argv[0], argv, env.data());
    _exit(127);
  }
  // The first screen ends with the key line ("ALT + X = Beenden") and the
  // frame below it; the prompt's last word ends the login screen (the
  // terminal colours the blanks between the words apart).
  const std::string first_screen_end = "Beenden", prompt_end = "eingeben:";
  std::string seen;
  StartTimes times;
  char buffer[8192];
  while (times.login_prompt < 0) {
    pollfd watch{master, POLLIN, 0};
    if (poll(&watch, 1, 10000) <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (times.first_screen < 0 && seen.find(first_screen_end) != std::string::npos)
      times.first_screen = MillisecondsSince(start);
    if (seen.find(prompt_end) != std::string::npos) times.login_prompt = MillisecondsSince(start);
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  if (times.first_screen < 0 || times.login_prompt < 0)
    throw std::runtime_error("the login screen did not come: " + VisibleText(seen));
  return times;
}

// The first screen is the figure; the login prompt follows it after the
// 50 ms tone of the login, the same in both cases.
void BM_FirstScreenUnderAParentOf10And5000Entries(benchmark::State& state) {
  const Tree& tree = TheTree();
  std::vector<double> small, crowded, small_prompt, crowded_prompt;
  try {
    for (auto _ : state) {
      const StartTimes a = TimesToLoginScreen(tree.WorkUnderParentOf(10), tree.Home());
      const StartTimes b = TimesToLoginScreen(tree.WorkUnderParentOf(5000), tree.Home());
      small.push_back(a.first_screen);
      crowded.push_back(b.first_screen);
      small_prompt.push_back(a.login_prompt);
      crowded_prompt.push_back(b.login_prompt);
      state.SetIterationTime((a.first_screen + b.first_screen) / 1000);
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  ReportPair(state, small, crowded);
  state.counters["prompt_ms_small"] = Median(small_prompt);
  state.counters["prompt_ms_crowded"] = Median(crowded_prompt);
}
BENCHMARK(BM_FirstScreenUnderAParentOf10And5000Entries)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

// The file system as the program makes it at start in `directory` (drive C:
// is "/"), optionally after the file manager has listed the directory.
std::unique_ptr<HostFileSystem> StartedIn(const std::string& directory, bool listed) {
  HostDriveConfig config;
  config.roots[2] = "/";
  config.start_directory = directory;
  auto files = std::make_unique<HostFileSystem>(config);
  if (listed) {
    for (std::uint8_t attributes : {std::uint8_t{kAttrDirectory}, std::uint8_t{kAttrAnyFile}}) {
      DirectorySearch search = files->Find("*.*", attributes);
      DosDirEntry entry;
      while (search.Next(entry) == dos::kOk) {}
    }
  }
  return files;
}

// What one command does to the address file `name` of the current directory:
// the dispatcher holds it and opens it, the editor opens it again and reads
// its size and first record, the print opens it once more.
void OpenAsOneCommand(DosFileSystem& files, const std::string& name) {
  std::string path = files.CurrentDirectory();
  if (path.back() != '\\') path += '\\';
  path += name;
  std::unique_ptr<DosFile> hold;
  if (int code = HoldFile(files, path, hold))
    throw std::runtime_error("cannot hold " + path + ": " + std::to_string(code));
  std::vector<unsigned char> record(kAddressRecordSize);
  for (int open = 0; open < 3; ++open) {
    RecordFile file(files, kAddressRecordSize);
    file.Bind(path);
    if (file.Open() != dos::kOk || file.Read(record.data()) != dos::kOk)
      throw std::runtime_error("cannot read " + path);
    if (open == 1) {
      std::int64_t size = -1;
      FileSizeOnDisk(files, name, size);
      if (size != 20 * kAddressRecordSize) throw std::runtime_error("no size of " + path);
    }
    (void)file.Close();
  }
  (void)hold->Close();
}

// The DOS name under which the listing shows a host name of the tree.
std::string DosNameOf(HostFileSystem& files, const std::string& host_path) {
  std::string dos;
  if (files.DosPathOfHost(host_path, dos) != dos::kOk) throw std::runtime_error("no DOS name of " + host_path);
  return dos.substr(dos.rfind('\\') + 1);
}

void OpenAmong10And5000Neighbours(benchmark::State& state, const char* host_name, bool listed) {
  const Tree& tree = TheTree();
  std::vector<double> small, crowded;
  try {
    for (auto _ : state) {
      double both = 0;
      for (int size : {10, 5000}) {
        const std::string dir = tree.Neighbours(size);
        auto files = StartedIn(dir, listed);
        const std::string name = DosNameOf(*StartedIn(dir, true), dir + "/" + host_name);
        const Clock::time_point start = Clock::now();
        OpenAsOneCommand(*files, name);
        const double ms = MillisecondsSince(start);
        (size == 10 ? small : crowded).push_back(ms);
        both += ms;
      }
      state.SetIterationTime(both / 1000);
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  ReportPair(state, small, crowded);
}

void BM_OpenTheProgramsAddressFileAmong10And5000Neighbours(benchmark::State& state) {
  OpenAmong10And5000Neighbours(state, "ADRESSEN.QMD", false);
}
void BM_OpenALowerCaseAddressFileChosenFromTheListing(benchmark::State& state) {
  OpenAmong10And5000Neighbours(state, "kunden.qmd", true);
}
void BM_OpenALongNamedAddressFileChosenFromTheListing(benchmark::State& state) {
  OpenAmong10And5000Neighbours(state, "Kunden 2024.qmd", true);
}
BENCHMARK(BM_OpenTheProgramsAddressFileAmong10And5000Neighbours)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenALowerCaseAddressFileChosenFromTheListing)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenALongNamedAddressFileChosenFromTheListing)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace brevanto
