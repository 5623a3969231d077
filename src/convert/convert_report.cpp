// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/convert_report.h"

#include <algorithm>

#include "convert/text_encoding.h"

namespace brevanto {

void ConvertReport::Add(Kind kind, int address, int line, std::string field, std::string value) {
  entries_.push_back({kind, address, line, std::move(field), std::move(value)});
}

int ConvertReport::Count(Kind kind) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.kind == kind; }));
}

std::string ConvertReport::Lines() const {
  std::string out;
  for (const Entry& e : entries_) {
    out += "Adresse " + std::to_string(e.address);
    if (e.line > 0) out += " (Zeile " + std::to_string(e.line) + ")";
    out += ": ";
    std::string value(1, '"');
    value += VisibleText(e.value);
    value += '"';
    switch (e.kind) {
      case Kind::kCut: out += VisibleText(e.field) + " gekürzt, war " + value; break;
      case Kind::kReplaced:
        out += VisibleText(e.field) + ": Zeichen ohne CP437-Form durch \"?\" ersetzt, war " + value;
        break;
      case Kind::kNotTaken: out += "nicht übernommen: " + VisibleText(e.field) + " " + value; break;
    }
    out += '\n';
  }
  return out;
}

}  // namespace brevanto
