#pragma once

#include "host/LocalDateTime.h"

#include <QDateTime>

namespace editor {

// The condition record keeps dates as the host reads them, the date pickers as the toolkit does;
// both are local wall-clock times to the second.
host::LocalDateTime toLocalDateTime(const QDateTime& value);
QDateTime toQDateTime(host::LocalDateTime value);

} // namespace editor
