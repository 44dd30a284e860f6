#include "ui/ProgramEnd.h"

#include <QApplication>
#include <QWidget>

namespace ui {

namespace {

std::optional<int> g_status;
ProgramEnd::Handler g_handler;

// Hides the windows at once, so that nothing of the program stays on screen while the event loop
// winds down, then leaves the loop. Before the loop runs, exit() does nothing: main() then sees
// the recorded status and returns it.
void hideWindowsAndLeaveLoop(int status)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
    }
    QCoreApplication::exit(status);
}

} // namespace

void ProgramEnd::end(int status)
{
    if (!g_status)
        g_status = status;
    if (g_handler)
        g_handler(*g_status);
    else
        hideWindowsAndLeaveLoop(*g_status);
}

void ProgramEnd::announce(int status)
{
    if (!g_status)
        g_status = status;
}

std::optional<int> ProgramEnd::status()
{
    return g_status;
}

void ProgramEnd::setHandler(Handler handler)
{
    g_handler = std::move(handler);
}

void ProgramEnd::reset()
{
    g_status.reset();
}

} // namespace ui
