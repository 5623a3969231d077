// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace brevanto {

// The German message of a DOS error code, exactly 56 CP437 characters; codes 1 to
// 36 have their own text, every other value " Unbekannter Fehler".
std::string DosErrorText(int code);

// The red "Dos-Fehler" box on rows 8 to 10, columns 11 to 69; leaves the colours
// white on red for the message that follows at column 13 of row 9.
void DosErrorBox(Console& console);

// The error report every caller makes for a failed operation: low beep, the box,
// the message at column 13 of row 9, park_cursor when given (the file manager
// parks its cursor), then the wait for Esc. The box stays; the caller redraws.
void ReportDosMessage(Console& console, std::string_view message, const std::function<void()>& park_cursor = {});
// The same with DosErrorText of the code.
void ReportDosError(Console& console, int code, const std::function<void()>& park_cursor = {});

}  // namespace brevanto
