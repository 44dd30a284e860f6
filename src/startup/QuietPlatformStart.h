#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace startup {

// While the dialogs' application object connects to the display. Without one that it can reach,
// Qt writes several lines about its platform plugins and aborts (a core dump for a user who only
// started the program from a terminal without a desktop). While this object lives, that end is
// one clear line on standard error and exit status 1 instead; what Qt says meanwhile on a start
// that succeeds is passed on when this object goes.
class QuietPlatformStart {
public:
    QuietPlatformStart();
    ~QuietPlatformStart();

    QuietPlatformStart(const QuietPlatformStart&) = delete;
    QuietPlatformStart& operator=(const QuietPlatformStart&) = delete;

    // The line written when no display can be reached.
    static const char* const NoDisplayMessage;

private:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler m_previous = nullptr;
    QList<Message> m_held;
};

} // namespace startup
