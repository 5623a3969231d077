#include "sorting/sort_address_file.h"

void SortAddressFile(Platform&, const std::string&) {}
