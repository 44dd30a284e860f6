/*
 * Brings the program to its end on an error: an exception becomes a numbered fault, whose text
 * goes to standard error and, where windows can be shown, to a message box before ProgramEnd::end
 * is called.
 */
#include "app/FaultReport.h"

#include "app/MessageBoxes.h"
#include "app/ProgramEnd.h"

#include <QApplication>

#include <cstdio>
#include <new>

namespace app {

namespace {

constexpr int OutOfMemory = 7;
constexpr int InternalError = 51;

QString faultText(const host::Fault& fault)
{
    // The number goes in first: its digits hold no marker, and a "%1" in the description, put in
    // last, stays as written.
    return QStringLiteral("Run-time error '%1':\n\n%2")
        .arg(fault.number())
        .arg(QString::fromStdString(fault.description()));
}

void writeToStandardError(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

bool canShowWindows()
{
    // Null, and so false, for a plain QCoreApplication or none at all: widgets need a
    // QApplication.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void reportFault(const host::Fault& fault)
{
    const QString text = faultText(fault);
    writeToStandardError(text);
    // The box runs an event loop of its own: input queued before the fault must reach no handler
    // of a program that is ending.
    ProgramEnd::announce(1);
    if (canShowWindows())
        MessageBoxes::show({text, QStringLiteral("Orvalen"), QMessageBox::Critical, QMessageBox::Ok});
    ProgramEnd::end(1);
}

void reportException(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        reportFault(host::Fault(OutOfMemory, "Out of memory"));
        return;
    }
    reportFault(host::Fault(InternalError, std::string("Internal error: ") + error.what()));
}

void reportCurrentException()
{
    // Call only while an exception is being handled: otherwise the bare throw calls
    // std::terminate.
    try {
        throw;
    } catch (const host::Fault& fault) {
        reportFault(fault);
    } catch (const std::exception& error) {
        reportException(error);
    } catch (...) {
        reportFault(host::Fault(InternalError, "Internal error: unknown exception"));
    }
}

} // namespace app
