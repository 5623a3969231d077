#include "notepad/notepad.h"

void Notepad(Platform&, const std::string&) {}
