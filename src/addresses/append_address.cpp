#include "addresses/append_address.h"

char AppendAddress(Platform&, AddressFile&, AddressRecord&, std::uint32_t&, const std::string&) { return 'j'; }
