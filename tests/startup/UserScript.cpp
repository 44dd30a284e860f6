// Plays the person in front of the real program through a whole lookup in the start-up smoke
// test. Qt loads it into the program as a generic plugin
// (QT_QPA_GENERIC_PLUGINS=orvalenuserscript); it reads its steps from ORVALEN_USER_SCRIPT, one
// per line:
//     click NAME          presses the button, option or check box NAME
//     pick NAME TEXT      picks TEXT in the drop-down list NAME, as the user does
//     select NAME TEXT    adds the entry TEXT of the list box NAME to its selection
// Each step waits until a visible, usable control NAME is there, in whatever window or modal
// loop the program is in; every step taken is written to standard output as "step: ...".
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGenericPlugin>
#include <QListWidget>
#include <QTimer>

#include <cstdio>

namespace {

QWidget* usableControl(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        auto* control = window->objectName() == name ? window : window->findChild<QWidget*>(name);
        if (control != nullptr && control->isVisible() && control->isEnabled())
            return control;
    }
    return nullptr;
}

bool perform(const QString& action, QWidget* control, const QString& text)
{
    if (action == QLatin1String("click")) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (button == nullptr)
            return false;
        button->click();
        return true;
    }
    if (action == QLatin1String("pick")) {
        auto* box = qobject_cast<QComboBox*>(control);
        const int index = box != nullptr ? box->findText(text) : -1;
        if (index < 0)
            return false;
        box->setCurrentIndex(index);
        emit box->activated(index);
        return true;
    }
    if (action == QLatin1String("select")) {
        auto* list = qobject_cast<QListWidget*>(control);
        const auto found = list != nullptr ? list->findItems(text, Qt::MatchExactly)
                                           : QList<QListWidgetItem*>();
        if (found.size() != 1)
            return false;
        found.front()->setSelected(true);
        return true;
    }
    return false;
}

class UserScript : public QObject {
public:
    explicit UserScript(QStringList steps)
        : m_steps(std::move(steps))
    {
        // A timer runs in every event loop of the thread, a modal box's included.
        connect(&m_timer, &QTimer::timeout, this, [this] { takeNextStep(); });
        m_timer.start(50);
    }

private:
    void takeNextStep()
    {
        if (m_steps.isEmpty()) {
            m_timer.stop();
            return;
        }
        const QStringList parts = m_steps.front().split(QLatin1Char(' '));
        const QString text = parts.mid(2).join(QLatin1Char(' '));
        QWidget* control = parts.size() >= 2 ? usableControl(parts[1]) : nullptr;
        if (control == nullptr)
            return;
        const QString step = m_steps.takeFirst();
        std::printf("step: %s\n", qPrintable(step));
        std::fflush(stdout);
        // Taken from a timer of its own: a step that opens a modal loop (Conditions...) must
        // leave this timer free to take the next step inside that loop.
        QTimer::singleShot(0, control, [this, step, action = parts[0], control, text] {
            if (!perform(action, control, text)) {
                std::printf("step failed: %s\n", qPrintable(step));
                std::fflush(stdout);
                m_steps.clear();
            }
        });
    }

    QStringList m_steps;
    QTimer m_timer;
};

} // namespace

class UserScriptPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "UserScript.json")

public:
    QObject* create(const QString& /*key*/, const QString& /*specification*/) override
    {
        const QString script = qEnvironmentVariable("ORVALEN_USER_SCRIPT");
        return new UserScript(script.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
};

#include "UserScript.moc"
