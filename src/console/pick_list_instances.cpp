/*
 * Holds the layouts as constants and wraps PickList in small functions that each pass back one
 * member of the result. The layout values are given by position, so they depend on the member
 * order of PickListLayout. The park cells are blanks within the item texts, so a text and its
 * layout have to be changed together.
 */
#include "console/pick_list.h"

// The five pick lists of the program, as data.

namespace {

// The field items; item k names field k of the address record.
constexpr const char* kFieldItems[kFieldCount] = {
    "  Titel          ", "  Name           ", "  Vorname        ", "  Strasse        ",
    "  Postleitzahl   ", "  Ort            ", "  Telefon privat ", "  Geboren am     ",
    "  Firma          ", "  Beruf          ", "  Fax/BTX        ", "  Telefon Firma  ",
    "  Bemerkung 1    ", "  Bemerkung 2    ",
};
// The two remarks fields cannot be sorted by or searched in.
constexpr int kSortableFields = 12;

constexpr const char* kExportItems[] = {"  DBASE          ", "  TEXTOMAT PC    ", "  TEXTMAKER 1    "};

// The check marks on items 1 and 3 match the flags that PrintModeChoice starts with; the box first
// draws them from this text, not from the flags.
constexpr const char* kAddressPrintModeItems[] = {
    "  Einzeldruck   √", "  Dateidruck     ", "  Etikettdruck  √", "  Normaldruck    ", "                 ",
};
constexpr PickPair kAddressPrintModePairs[] = {{1, PrintModeFlag::kSingle}, {3, PrintModeFlag::kLabels}};

constexpr const char* kListPrintModeItems[] = {"  Etikettdruck  √", "  Normaldruck    "};
// There is no pair for kSingle, so that flag keeps its starting value, true.
constexpr PickPair kListPrintModePairs[] = {{1, PrintModeFlag::kLabels}};

// The park cell, column 16 on row 9, is the blank between the two words of item 2, whose text
// starts at column 6.
const PickListLayout kExportFormat{
    kCyan, 7, 11, kExportItems, 3, PickRule::kSingle, {}, 1, 16, 9};
// Taking the first twelve items leaves out the remarks at the end, so item numbers still match
// field numbers and the box ends on row 15.
const PickListLayout kSortField{
    kGreen, 2, 11, std::span(kFieldItems).first(kSortableFields), kSortableFields, PickRule::kSingle, {}, 4, 16, 11};
const PickListLayout kPrintFields{
    kGreen, 2, 11, kFieldItems, kFieldCount, PickRule::kMultiple, {}, 9, 14, 11};
// The fifth, blank row only fills the box; the marker never reaches it.
const PickListLayout kAddressPrintMode{
    kGreen, 2, 12, kAddressPrintModeItems, 4, PickRule::kPaired, kAddressPrintModePairs, 9, 16, 7};
const PickListLayout kListPrintMode{
    kGreen, 2, 10, kListPrintModeItems, 2, PickRule::kPaired, kListPrintModePairs, 9, 20, 4};

}  // namespace

const PickListLayout& PickListLayoutOf(PickListInstance instance) {
  switch (instance) {
    case PickListInstance::kExportFormat: return kExportFormat;
    case PickListInstance::kSortField: return kSortField;
    case PickListInstance::kPrintFields: return kPrintFields;
    case PickListInstance::kAddressPrintMode: return kAddressPrintMode;
    case PickListInstance::kListPrintMode: return kListPrintMode;
  }
  return kExportFormat;
}

int PickExportFormat(Console& console) { return PickList(console, kExportFormat).chosen; }
int PickSortField(Console& console) { return PickList(console, kSortField).chosen; }
FieldChoice PickPrintFields(Console& console) { return PickList(console, kPrintFields).fields; }
// After Esc the flags stay as they stood, so only the cancelled member tells that the choice was
// dropped.
PrintModeChoice PickAddressPrintMode(Console& console) { return PickList(console, kAddressPrintMode).modes; }
PrintModeChoice PickListPrintMode(Console& console) { return PickList(console, kListPrintMode).modes; }
