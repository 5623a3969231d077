// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <iosfwd>
#include <string_view>

namespace brevanto {

// The kind of printer attached, set once at start-up from the command line.
// kLaser and kDeskjet understand PCL escape sequences, kNadel (dot matrix) the
// single pitch bytes SI and DC2.
enum class PrinterKind { kNadel, kLaser, kDeskjet };

// The printer kind of the program's first command-line argument (may be null):
// "/L" or "/l" kLaser, "/D" or "/d" kDeskjet, anything else or nothing kNadel.
PrinterKind PrinterKindFromArgument(const char* argument);

// The kind's lower-case name ("nadel", "laser", "deskjet"), for test messages
// and traces.
std::string_view PrinterKindText(PrinterKind kind);

// Writes PrinterKindText(kind), so that test failures name the kind.
std::ostream& operator<<(std::ostream& out, PrinterKind kind);

}  // namespace brevanto
