// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "filemanager/entry_list.h"
#include "filemanager/entry_list_view.h"
#include "filemanager/file_manager.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace brevanto {

// The state of one run of the file manager, shared by its navigation and its
// commands. The highlighted list row is (page - 1) * 15 + row.
struct FileManagerSession {
  explicit FileManagerSession(Platform& platform);

  Platform& platform;
  std::unique_ptr<EntryList> storage = std::make_unique<EntryList>();
  EntryList& list = *storage;
  FileManagerMode mode = FileManagerMode::kLaden;  // what is listed, and whether F10 counts
  int page = 1;                                    // from 1
  int row = 1;                                     // 1..15
  int count = 0;                                   // entries of the current build
  bool insert_mode = false;                        // of the name inputs; off after every build
  CalendarDate date;                               // read once at the start

  int HighlightedRow() const { return ListRowOf(page, row); }
  const DirEntry& Highlighted() const { return list.Row(HighlightedRow()); }
  // True when the bar stands on an entry (not on the end row or behind it).
  bool OnEntry() const { return HighlightedRow() <= count; }
};

// What the file manager does after a key.
enum class NextStep {
  kKeyLoop,             // read the next key
  kBuildFromFirstPage,  // read the directory again and show page 1
  kBuildOnSamePage,     // read the directory again and stay on the page
};

}  // namespace brevanto
