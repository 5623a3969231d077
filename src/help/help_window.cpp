#include "help/help_window.h"

void ShowHelp(Platform&, char) {}
