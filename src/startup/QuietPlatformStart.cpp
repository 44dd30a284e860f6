/*
 * Holds back Qt's messages from construction to destruction, then replays them in order through
 * the previous handler. Qt takes a plain function as handler, so hold() finds the object through
 * g_active, which has room for one at a time.
 */
#include "startup/QuietPlatformStart.h"

#include <cstdio>
#include <cstdlib>

namespace startup {

namespace {

QuietPlatformStart* g_active = nullptr;

} // namespace

const char* const QuietPlatformStart::NoDisplayMessage =
    "orvalen: the dialogs need a display, and none can be reached; \"orvalen lookup\" runs "
    "without one\n";

QuietPlatformStart::QuietPlatformStart()
{
    g_active = this;
    m_previous = qInstallMessageHandler(hold);
}

QuietPlatformStart::~QuietPlatformStart()
{
    // Both are undone before the replay, so that a message logged during it cannot reach hold()
    // and grow m_held under the loop.
    qInstallMessageHandler(m_previous);
    g_active = nullptr;
    for (const Message& message : m_held) {
        const QByteArray category = message.category.toUtf8();
        // The context keeps only the pointer, so `category` must outlive the call below.
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        if (m_previous)
            m_previous(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n",
                         qFormatLogMessage(message.type, context, message.text).toLocal8Bit().constData());
    }
}

void QuietPlatformStart::hold(QtMsgType type, const QMessageLogContext& context,
                              const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt cannot go on without a platform; the program ends here, as it would have, but
        // without the abort.
        std::fputs(NoDisplayMessage, stderr);
        // _Exit() runs no destructors and need not flush streams; the held messages are dropped.
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (g_active)
        g_active->m_held.append({type, QString::fromUtf8(context.category), text});
}

} // namespace startup
