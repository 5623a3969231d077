// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_choice.h"

#include <array>
#include <iterator>

#include "console/message_boxes.h"
#include "console/messages.h"
#include "console/pick_list.h"
#include "export/dbase_export.h"
#include "export/textmaker_export.h"
#include "export/textomat_export.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The export formats in the order of the pick list: the item it shows (17
// characters) and the writer, which knows its file's extension and bytes. A
// further format is one more entry.
struct ExportFormatEntry {
  const char* item;
  void (*write)(Platform& platform, AddressFile& addresses, std::string_view file_name);
};
constexpr ExportFormatEntry kExportFormats[] = {
    {"  DBASE          ", ExportDbase},
    {"  TEXTOMAT PC    ", ExportTextomat},
    {"  TEXTMAKER 1    ", ExportTextMaker},
};
constexpr int kExportFormatCount = static_cast<int>(std::size(kExportFormats));

constexpr std::array<const char*, kExportFormatCount> kExportItems = [] {
  std::array<const char*, kExportFormatCount> items{};
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = kExportFormats[i].item;
  return items;
}();

}  // namespace

const PickListLayout& ExportFormatPickList() {
  static const PickListLayout layout{
      kCyan, 7, 11, kExportItems, kExportFormatCount, PickRule::kSingle, {}, SnapshotSlot::kExportFormatPickList,
      16,    9};
  return layout;
}

int PickExportFormat(Console& console) { return PickList(console, ExportFormatPickList()).chosen; }

void ExportChoice(Platform& platform, AddressFile& addresses, std::string_view file_name) {
  Console& console = platform.console;
  InfoBox(console, cp437("  Export Funktion    "));
  InfoBoxLow(console, cp437(" Bitte Format wählen "));
  const int format = PickExportFormat(console);
  InfoBoxLow(console, cp437(message::kPleaseWait));
  // Picks count from 1 and the table from 0: pick 2 runs entry 1, the TEXTOMAT writer. Esc gives
  // 0, which would index before the table, so it takes the else branch.
  if (format >= 1 && format <= kExportFormatCount) kExportFormats[format - 1].write(platform, addresses, file_name);
  else addresses.Close();
}

}  // namespace brevanto
