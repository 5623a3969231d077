#include "addresses/address_editor.h"

void EditAddressFile(Platform&, ProgramState&) {}
