#pragma once

#include <QApplication>

namespace ui {

// Shows the platform's busy cursor while it lives: the program reads the host synchronously and
// does not respond meanwhile. Leaving the scope by any way, a fault included, restores the cursor.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }

    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace ui
