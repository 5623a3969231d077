#pragma once
#include "platform/platform.h"

// Shows the help pages of a help code until Esc; the screen is as before afterwards.
void ShowHelp(Platform& platform, char code);
