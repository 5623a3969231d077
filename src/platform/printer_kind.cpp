// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer_kind.h"

#include <ostream>

namespace brevanto {

namespace {

// One table ties each printer kind to its name and switch letter; PrinterKindFromArgument searches
// it by switch, PrinterKindText by kind. A kind without a row here would get the text "?".
struct PrinterKindEntry {
  PrinterKind kind;
  std::string_view text;
  char option_letter;  // the command-line switch "/" and this letter, either case; 0 for none
};

constexpr PrinterKindEntry kPrinterKinds[] = {
    {PrinterKind::kNadel, "nadel", 0},
    {PrinterKind::kLaser, "laser", 'L'},
    {PrinterKind::kDeskjet, "deskjet", 'D'},
};

bool IsSwitch(std::string_view argument, char letter) {
  // The letter must be an upper-case one: 'L' gives 'l'. The size test comes first, so a shorter
  // argument is not read past its end.
  const char lower = static_cast<char>(letter - 'A' + 'a');
  return argument.size() == 2 && argument[0] == '/' && (argument[1] == letter || argument[1] == lower);
}

}  // namespace

PrinterKind PrinterKindFromArgument(const char* argument) {
  if (argument == nullptr) return PrinterKind::kNadel;
  for (const auto& entry : kPrinterKinds)
    if (entry.option_letter != 0 && IsSwitch(argument, entry.option_letter)) return entry.kind;
  return PrinterKind::kNadel;
}

std::string_view PrinterKindText(PrinterKind kind) {
  for (const auto& entry : kPrinterKinds)
    if (entry.kind == kind) return entry.text;
  return "?";
}

std::ostream& operator<<(std::ostream& out, PrinterKind kind) { return out << PrinterKindText(kind); }

}  // namespace brevanto
