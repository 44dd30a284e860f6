#include "host/Fault.h"

namespace host {

Fault::Fault(int number, const std::string& description)
    : std::runtime_error(description), m_number(number)
{
}

} // namespace host
