#include "app/FaultText.h"

#include "app/ConsoleText.h"
#include "host/QuotedText.h"

#include <QByteArray>

#include <cstdio>
#include <exception>
#include <new>

namespace app {

QString faultText(const host::Fault& fault)
{
    // A description, and a hint, can quote paths and values from outside (the host's names from
    // the settings): their control characters show escaped, in the box as on a terminal.
    QString text = QStringLiteral("Run-time error '%1':\n\n%2")
                       .arg(fault.number())
                       .arg(QString::fromStdString(host::printable(fault.description())));
    if (!fault.hint().empty())
        text += QLatin1Char('\n') + QString::fromStdString(host::printable(fault.hint()));
    return text;
}

host::Fault currentFault()
{
    try {
        throw;
    } catch (const host::Fault& fault) {
        return fault;
    } catch (const std::bad_alloc&) {
        return host::Fault(host::Fault::OutOfMemory, "Out of memory");
    } catch (const std::exception& error) {
        return host::Fault(host::Fault::InternalError,
                           std::string("Internal error: ") + error.what());
    } catch (...) {
        return host::Fault(host::Fault::InternalError, "Internal error: unknown exception");
    }
}

void writeFaultText(const host::Fault& fault)
{
    const QByteArray bytes = (faultText(fault) + QLatin1Char('\n')).toUtf8();
    writeText(stderr, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace app
