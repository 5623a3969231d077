#include "export/export_choice.h"

#include "platform/text/cp437.h"
#include "console/message_boxes.h"
#include "console/pick_list.h"
#include "export/dbase_export.h"
#include "export/textmaker_export.h"
#include "export/textomat_export.h"

namespace {
constexpr const char* kExportItems[] = {"  DBASE          ", "  TEXTOMAT PC    ", "  TEXTMAKER 1    "};
}  // namespace

const PickListLayout& ExportFormatPickList() {
  static const PickListLayout layout{kCyan, 7, 11, kExportItems, 3, PickRule::kSingle, {}, 1, 16, 9};
  return layout;
}

int PickExportFormat(Console& console) { return PickList(console, ExportFormatPickList()).chosen; }

void ExportChoice(Platform& platform, AddressFile& addresses, std::string_view file_name) {
  Console& console = platform.console;
  InfoBox(console, cp437("  Export Funktion    "));
  InfoBoxLow(console, cp437(" Bitte Format wählen "));
  const int format = PickExportFormat(console);
  InfoBoxLow(console, cp437("  Bitte warten ...   "));
  switch (format) {
    case 1: ExportDbase(platform, addresses, file_name); break;
    case 2: ExportTextomat(platform, addresses, file_name); break;
    case 3: ExportTextMaker(platform, addresses, file_name); break;
    default: addresses.Close(); break;
  }
}
