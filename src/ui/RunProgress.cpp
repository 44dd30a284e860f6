#include "ui/RunProgress.h"

#include "app/ProgramName.h"
#include "ui/BusyBar.h"

#include <QApplication>
#include <QLocale>
#include <QProgressDialog>

namespace ui {

namespace {

constexpr qint64 MillisecondsBetweenUpdates = 250;

QString progressText(const QString& pass, std::uint64_t recordsRead)
{
    const QString count = QLocale().toString(static_cast<qulonglong>(recordsRead));
    return recordsRead == 1 ? QStringLiteral("%1\n%2 record read").arg(pass, count)
                            : QStringLiteral("%1\n%2 records read").arg(pass, count);
}

} // namespace

RunProgress::RunProgress(QWidget* owner, std::chrono::milliseconds showAfter)
    : m_owner(owner), m_showAfter(showAfter)
{
    m_sinceStart.start();
}

RunProgress::~RunProgress()
{
    // The run's busy cursor goes on for what follows the reading (the host making the view).
    if (m_dialog)
        QApplication::changeOverrideCursor(Qt::WaitCursor);
}

void RunProgress::passBegins(std::string_view pass)
{
    m_pass = QString::fromUtf8(pass.data(), static_cast<qsizetype>(pass.size()));
}

void RunProgress::checkIn()
{
    if (!m_dialog) {
        if (m_sinceStart.elapsed() < m_showAfter.count())
            return;
        show();
    } else if (m_sinceUpdate.elapsed() < MillisecondsBetweenUpdates) {
        return;
    }
    update();
}

void RunProgress::show()
{
    m_dialog = std::make_unique<QProgressDialog>(m_owner);
    m_dialog->setObjectName(QStringLiteral("runProgress"));
    m_dialog->setWindowTitle(app::programName());
    m_dialog->setWindowModality(Qt::WindowModal);
    // The number of records is not known before the end of a pass: the bar only shows that the
    // run is alive.
    m_dialog->setBar(new BusyBar);
    m_dialog->setRange(0, 0);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    // The pointer over the dialog says "working, but Cancel can be clicked".
    QApplication::changeOverrideCursor(Qt::BusyCursor);
    m_dialog->show();
}

void RunProgress::update()
{
    m_dialog->setLabelText(progressText(m_pass, recordsRead()));
    m_sinceUpdate.start();
    QApplication::processEvents();
    setStopRequested(m_dialog->wasCanceled());
}

} // namespace ui
