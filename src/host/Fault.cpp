/*
 * Builds faults so that what() gives the description, while number, hint and kind travel as
 * separate members.
 */
#include "host/Fault.h"

#include <utility>

namespace host {

Fault::Fault(int number, const std::string& description, std::string hint)
    : std::runtime_error(description), m_number(number), m_hint(std::move(hint))
{
}

Fault::Fault(Kind kind, const std::string& description)
    : std::runtime_error(description), m_number(HostCallFailed), m_kind(kind)
{
}

} // namespace host
