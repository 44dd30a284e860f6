#pragma once

#include <QString>

namespace app {

// The program's name: the title of its windows and message boxes, and the name under which the
// settings store keeps its values and the user's data folder for it is named.
inline QString programName()
{
    return QStringLiteral("Orvalen");
}

} // namespace app
