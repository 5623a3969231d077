// SPDX-License-Identifier: GPL-3.0-or-later
// RESTORE from archives that BACKUP never writes: built here byte by byte as
// another zip program or a damaged floppy may leave them. Nothing outside the
// target drive is touched, no link is made or followed, and every file the
// restore writes holds exactly what an entry of the archive held.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "command/command_interpreter.h"
#include "support/scripted_command_io.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

namespace fs = std::filesystem;

std::uint32_t Crc32(std::string_view data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One stored (uncompressed) entry of a zip file.
struct ZipEntry {
  std::string name;
  std::string data;
  std::uint32_t unix_mode = 0100644;  // file type and permissions; 0 for none (made on DOS)
  std::int64_t declared_size = -1;    // the uncompressed size the headers give; -1: the true one
};

// A zip file of stored entries, in the layout of the format: local headers with
// the data, the central directory, its end record.
std::string ZipOf(const std::vector<ZipEntry>& entries) {
  std::string out, directory;
  for (const ZipEntry& e : entries) {
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = Crc32(e.data);
    const auto size = static_cast<std::uint32_t>(e.data.size());
    const auto declared = e.declared_size < 0 ? size : static_cast<std::uint32_t>(e.declared_size);
    auto common = [&](std::string& header) {
      Put16(header, 20);      // version needed
      Put16(header, 0x0800);  // names in UTF-8
      Put16(header, 0);       // stored
      Put16(header, 0x6000);  // 12:00
      Put16(header, ((2024 - 1980) << 9) | (5 << 5) | 17);
      Put32(header, crc);
      Put32(header, size);
      Put32(header, declared);
      Put16(header, static_cast<std::uint32_t>(e.name.size()));
      Put16(header, 0);  // extra field
    };
    Put32(out, 0x04034b50);
    common(out);
    out += e.name;
    out += e.data;
    Put32(directory, 0x02014b50);
    Put16(directory, e.unix_mode ? 0x0314 : 0x0014);  // made on Unix, or on DOS
    common(directory);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, e.unix_mode << 16);
    Put32(directory, offset);
    directory += e.name;
  }
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, directory_offset);
  Put16(out, 0);
  return out;
}

void WriteHost(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry below a host directory, links included (not followed): its kind
// and, for a file, its bytes.
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = fs::relative(it->path(), root).string();
    if (it->is_symlink()) tree[relative] = "link";
    else if (it->is_directory()) tree[relative] = "dir";
    else tree[relative] = "file:" + ReadHost(it->path().string());
  }
  return tree;
}

struct MalformedArchiveTest : ::testing::Test {
  TempDrive drive{"A"};
  std::string output;

  std::string Base() const { return fs::path(drive.root()).parent_path().string(); }
  int Restore(const std::string& zip, const std::string& line = "restore a: C:\\*.* /s",
              std::string_view answers = "") {
    WriteHost(drive.RootOf('A') + "/BACKUP.ZIP", zip);
    ScriptedCommandIo io(answers);
    int code = RunInterpreter({"/C", line}, drive.fs(), io);
    output = io.output;
    return code;
  }
  // The host tree outside drive C: (the floppy A: beside it included, but
  // for the archive on it).
  std::map<std::string, std::string> OutsideC() const {
    auto tree = Tree(Base());
    std::map<std::string, std::string> outside;
    for (auto& [path, what] : tree)
      if (path != "c" && path.rfind("c/", 0) != 0 && path != "a/BACKUP.ZIP") outside[path] = what;
    return outside;
  }
};

TEST_F(MalformedArchiveTest, NamesThatLeadAnywhereButIntoTheTarget) {
  const std::vector<std::string> names = {
      "../EVIL.QMD",
      "..\\EVIL.QMD",
      "FIRMA/../../EVIL.QMD",
      "FIRMA\\..\\..\\EVIL.QMD",
      "/tmp/EVIL.QMD",
      "\\tmp\\EVIL.QMD",
      "C:EVIL.QMD",
      "c:\\EVIL.QMD",
      "C:/EVIL.QMD",
      "//server/share/EVIL.QMD",
      "\\\\server\\EVIL.QMD",
      "./../EVIL.QMD",
      "x/..",
      "..",
      ".",
      "",
      "/",
      "FIRMA/..",
      "a/./../../EVIL.QMD",
  };
  std::vector<ZipEntry> entries;
  for (const auto& name : names) entries.push_back({name, "evil"});
  entries.push_back({"GUT.QMD", "gut"});
  const auto outside = OutsideC();
  EXPECT_EQ(Restore(ZipOf(entries)), 2) << output;
  EXPECT_EQ(OutsideC(), outside);
  EXPECT_EQ(Tree(drive.root()), (std::map<std::string, std::string>{{"GUT.QMD", "file:gut"}})) << output;
}

TEST_F(MalformedArchiveTest, LinksInTheArchiveAreNeitherMadeNorFollowed) {
  const std::string elsewhere = Base() + "/elsewhere";
  fs::create_directory(elsewhere);
  const std::vector<ZipEntry> entries = {
      {"LINK.QMD", "/etc/passwd", 0120777},
      {"DIR", elsewhere, 0120777},
      {"DIR/IN.QMD", "durch den Verweis", 0100644},
      {"LINK.QMD", "echte Daten", 0100644},
      {"DEV.QMD", "", 0020644},  // a character device
      {"ORDNER/", "", 0040755},  // a directory entry
      {"ORDNER/A.QMD", "a", 0100644},
  };
  const auto outside = OutsideC();
  Restore(ZipOf(entries));
  EXPECT_EQ(OutsideC(), outside) << output;
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_EQ(Tree(drive.root()), (std::map<std::string, std::string>{{"DIR", "dir"},
                                                                    {"DIR/IN.QMD", "file:durch den Verweis"},
                                                                    {"LINK.QMD", "file:echte Daten"},
                                                                    {"ORDNER", "dir"},
                                                                    {"ORDNER/A.QMD", "file:a"}}))
      << output;
}

TEST_F(MalformedArchiveTest, DeclaredSizesThatLie) {
  const std::vector<ZipEntry> entries = {
      {"HUGE.QMD", "klein", 0100644, 0xFFFFFFF0LL},
      {"LESS.QMD", "mehr als gesagt", 0100644, 3},
      {"MORE.QMD", "wenig", 0100644, 5000},
      {"GUT.QMD", "gut", 0100644},
  };
  drive.WriteFile("HUGE.QMD", "alt");
  // Each lying entry is one file left out; the sound one comes back.
  EXPECT_EQ(Restore(ZipOf(entries)), 2) << output;
  auto tree = Tree(drive.root());
  EXPECT_EQ(tree["HUGE.QMD"], "file:alt");
  EXPECT_EQ(tree.count("LESS.QMD"), 0u);
  EXPECT_EQ(tree.count("MORE.QMD"), 0u);
  EXPECT_EQ(tree["GUT.QMD"], "file:gut");
  for (const auto& [path, what] : tree) EXPECT_NE(path.front(), '.') << "a work file is left: " << path;
}

TEST_F(MalformedArchiveTest, DuplicateNamesAndNamesThatDifferInCase) {
  const std::vector<ZipEntry> entries = {
      {"A.QMD", "erste"}, {"A.QMD", "zweite"}, {"a.qmd", "dritte"}, {"SUB/B.QMD", "b1"}, {"sub/b.qmd", "b2"},
  };
  EXPECT_EQ(Restore(ZipOf(entries)), 0) << output;
  // One file each, holding the last entry of its name.
  EXPECT_EQ(Tree(drive.root()),
            (std::map<std::string, std::string>{{"A.QMD", "file:dritte"}, {"SUB", "dir"}, {"SUB/B.QMD", "file:b2"}}))
      << output;
}

// A name as long as the host allows comes back like any other, over an
// existing file of its name too.
TEST_F(MalformedArchiveTest, NamesAsLongAsTheHostAllows) {
  const std::string name = std::string(251, 'L') + ".QMD";
  EXPECT_EQ(Restore(ZipOf({{name, "lang"}, {"SUB/" + name, "tief"}})), 0) << output;
  EXPECT_EQ(drive.ReadFile(name), "lang");
  EXPECT_EQ(drive.ReadFile("SUB/" + name), "tief");
  EXPECT_EQ(Restore(ZipOf({{name, "neu"}})), 0) << output;
  EXPECT_EQ(drive.ReadFile(name), "neu");
  // Saved by BACKUP and brought back.
  ScriptedCommandIo io;
  ASSERT_EQ(RunInterpreter({"/C", "backup C:\\*.qmd a:"}, drive.fs(), io), 0) << io.output;
  fs::remove(drive.HostPath(name));
  ScriptedCommandIo again;
  EXPECT_EQ(RunInterpreter({"/C", "restore a: C:\\*.qmd"}, drive.fs(), again), 0) << again.output;
  EXPECT_EQ(drive.ReadFile(name), "neu");
}

// Files from a zip made on DOS carry no permissions of their own: they come
// back as files of the user, readable and writable, as a new file would be.
TEST_F(MalformedArchiveTest, FilesWithoutUnixPermissions) {
  EXPECT_EQ(Restore(ZipOf({{"DOS.QMD", "dos", 0}, {"SETUID.QMD", "s", 0104777}, {"NONE.QMD", "n", 0100000}})), 0)
      << output;
  struct stat st {};
  ASSERT_EQ(stat(drive.HostPath("DOS.QMD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0600, 0600u);
  EXPECT_EQ(st.st_mode & 0002, 0u) << "not writable by everyone";
  ASSERT_EQ(stat(drive.HostPath("SETUID.QMD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07000, 0u);
  EXPECT_EQ(drive.ReadFile("NONE.QMD"), "n");
}

// Archives cut short anywhere or with bytes changed: whatever the restore does,
// each file it leaves holds the bytes of an archived file or what it held.
TEST_F(MalformedArchiveTest, TruncatedAndGarbledArchives) {
  std::vector<ZipEntry> entries;
  std::mt19937 rng(33);
  std::set<std::string> archived;
  for (int i = 0; i < 5; ++i) {
    std::string data(static_cast<std::size_t>(50 + 30 * i), '\0');
    for (char& c : data) c = static_cast<char>(rng());
    entries.push_back({(i % 2 ? "SUB/" : "") + std::string("F") + std::to_string(i) + ".QMD", data});
    archived.insert("file:" + data);
  }
  const std::string zip = ZipOf(entries);
  drive.WriteFile("F0.QMD", "vorher");
  const auto outside = OutsideC();
  auto check = [&](const std::string& damaged, const std::string& what) {
    Restore(damaged);
    SCOPED_TRACE(what);
    EXPECT_EQ(OutsideC().size(), outside.size());
    for (const auto& [path, contents] : Tree(drive.root())) {
      if (contents == "dir") continue;
      // (A work file left behind would hold a part or nothing.)
      EXPECT_TRUE(archived.count(contents) || contents == "file:vorher") << path << "\n" << output;
    }
  };
  for (std::size_t cut = 0; cut < zip.size(); cut += 7) check(zip.substr(0, cut), "cut at " + std::to_string(cut));
  for (int round = 0; round < 300; ++round) {
    std::string damaged = zip;
    for (int flips = 1 + static_cast<int>(rng() % 3); flips > 0; --flips)
      damaged[rng() % damaged.size()] = static_cast<char>(rng());
    check(damaged, "round " + std::to_string(round));
    if (HasFailure()) return;
  }
}

}  // namespace

}  // namespace brevanto
