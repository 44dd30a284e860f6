#include "ui/FaultReport.h"

#include "app/FaultText.h"
#include "app/ProgramName.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramEnd.h"

#include <QApplication>

namespace ui {

namespace {

bool canShowWindows()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void reportFault(const host::Fault& fault)
{
    app::writeFaultText(fault);
    // The box runs an event loop of its own: input queued before the fault must reach no handler
    // of a program that is ending.
    ProgramEnd::announce(1);
    if (canShowWindows()) {
        MessageBoxes::show(
            {app::faultText(fault), app::programName(), QMessageBox::Critical, QMessageBox::Ok});
    }
    ProgramEnd::end(1);
}

void reportFaultAndGoOn(const host::Fault& fault)
{
    app::writeFaultText(fault);
    if (canShowWindows()) {
        MessageBoxes::show(
            {app::faultText(fault), app::programName(), QMessageBox::Critical, QMessageBox::Ok});
    }
}

void reportCurrentException()
{
    reportFault(app::currentFault());
}

} // namespace ui
