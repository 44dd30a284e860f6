// Plays the person in front of the real program in the start-up smoke test. Qt loads it into the
// program as a generic plugin (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=orvalenboxanswerer); it
// writes every message box the program shows to standard output, as "[title]" and the text on
// the lines after it, and closes the box with its first button.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

class BoxAnswerer : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr || event->type() != QEvent::Show || box->property("answered").toBool())
            return false;
        box->setProperty("answered", true);
        std::printf("[%s]\n%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
        std::fflush(stdout);
        // Once the box's own loop runs, as a person's click would come.
        QTimer::singleShot(0, box, [box] {
            const QList<QAbstractButton*> buttons = box->buttons();
            if (!buttons.isEmpty())
                buttons.first()->click();
        });
        return false;
    }
};

} // namespace

class BoxAnswererPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "BoxAnswerer.json")

public:
    QObject* create(const QString& /*key*/, const QString& /*specification*/) override
    {
        auto* answerer = new BoxAnswerer;
        QCoreApplication::instance()->installEventFilter(answerer);
        return answerer;
    }
};

#include "BoxAnswerer.moc"
