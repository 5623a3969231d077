#pragma once
#include <string_view>

#include "addresses/file/address_file.h"
#include "console/pick_list.h"
#include "platform/platform.h"

// "Daten-Export": shows the boxes "  Export Funktion    " and " Bitte Format
// wählen ", lets the user pick the format from the export-format pick list,
// shows "  Bitte warten ...   " (after Esc too) and writes the export file of
// the chosen format: dBASE, Textomat PC or TextMaker. Esc writes nothing. The
// address file is closed afterwards in every case. No closing message; the
// caller redraws its screen. file_name is the address file's name as it was
// opened, without a directory: the export file's name is made from it.
void ExportChoice(Platform& platform, AddressFile& addresses, std::string_view file_name);

// The export-format pick list, slot 1, and the choice made with it:
// 1 DBASE, 2 TEXTOMAT PC, 3 TEXTMAKER 1; 0 on Esc.
const PickListLayout& ExportFormatPickList();
int PickExportFormat(Console& console);
