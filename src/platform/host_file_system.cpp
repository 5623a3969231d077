#include "platform/host_file_system.h"

#include "platform/dos_error.h"

HostDriveConfig DriveConfigFrom(const std::function<const char*(const char*)>&, const std::string& start_directory,
                                const std::string&) {
  HostDriveConfig config;
  config.roots[2] = "/";
  config.start_directory = start_directory;
  return config;
}

HostFileSystem::HostFileSystem(HostDriveConfig config) {
  for (int i = 0; i < 26; ++i)
    if (config.roots[i]) drives_[i].root = *config.roots[i];
}

std::unique_ptr<HostFileSystem> HostFileSystem::FromEnvironment() {
  return std::make_unique<HostFileSystem>(DriveConfigFrom([](const char*) { return nullptr; }, "/", "/"));
}

bool HostFileSystem::DriveExists(int drive) const { return drive >= 1 && drive <= 26 && !drives_[drive - 1].root.empty(); }
int HostFileSystem::CurrentDirectoryOf(int, std::string& path) const { path = "C:\\"; return dos::kOk; }
int HostFileSystem::ChangeDirectory(std::string_view) { return dos::kInvalidFunction; }
int HostFileSystem::FullPath(std::string_view path, std::string& full) const { full = std::string(path); return dos::kOk; }
int HostFileSystem::HostPath(std::string_view, std::string&) const { return dos::kInvalidFunction; }
int HostFileSystem::Open(std::string_view, OpenMode, std::unique_ptr<DosFile>&) { return dos::kInvalidFunction; }
int HostFileSystem::Create(std::string_view, std::unique_ptr<DosFile>&) { return dos::kInvalidFunction; }
DirectorySearch HostFileSystem::Find(std::string_view, std::uint8_t) { return DirectorySearch::Failed(dos::kInvalidFunction); }
int HostFileSystem::MakeDirectory(std::string_view) { return dos::kInvalidFunction; }
int HostFileSystem::RemoveDirectory(std::string_view) { return dos::kInvalidFunction; }
int HostFileSystem::Rename(std::string_view, std::string_view) { return dos::kInvalidFunction; }
int HostFileSystem::Replace(std::string_view, std::string_view) { return dos::kInvalidFunction; }
int HostFileSystem::Erase(std::string_view) { return dos::kInvalidFunction; }
int HostFileSystem::FreeSpace(std::uint64_t&) { return dos::kInvalidFunction; }
int HostFileSystem::DriveCapacity(int, std::uint64_t&) { return dos::kInvalidFunction; }
std::string HostFileSystem::DriveRoot(int drive) const { return DriveExists(drive) ? drives_[drive - 1].root : ""; }
