#include "printing/single_address_print.h"

void PrintSingleAddress(Platform&, const std::string&, const AddressRecord&, const std::string&) {}
