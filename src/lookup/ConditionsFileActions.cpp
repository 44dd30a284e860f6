#include "lookup/ConditionsFileActions.h"

#include "app/Clock.h"
#include "app/ConditionSettings.h"
#include "conditions/ConditionSet.h"
#include "conditions/ConditionsFile.h"
#include "conditions/ConditionsFileText.h"
#include "conditions/EmptyRanges.h"
#include "conditions/UnlistedItems.h"
#include "host/QuotedText.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace lookup::ConditionsFileActions {

namespace {

using ui::FileDialogRequest;

void tell(const QString& text, QMessageBox::Icon icon)
{
    ui::MessageBoxes::show({text, QStringLiteral("Orvalen"), icon, QMessageBox::Ok});
}

// The file the user picks in the standard file dialog; empty when the dialog was cancelled.
QString chooseFile(QWidget* parent, FileDialogRequest::Purpose purpose, const QString& caption)
{
    return ui::FileDialogs::choose(parent, {purpose, caption,
                                            app::ConditionSettings::readConditionsFolder(),
                                            QStringLiteral("Conditions (*.json)"),
                                            QStringLiteral("json")});
}

// A file's name as a box shows it: the user may have picked any name, control characters and all.
QString shownName(const QString& path)
{
    return QString::fromStdString(host::printable(QFileInfo(path).fileName().toStdString()));
}

// Where the next file dialog starts: the folder of the file just opened or saved.
void rememberFolderOf(const QString& path)
{
    app::ConditionSettings::storeConditionsFolder(QFileInfo(path).absolutePath());
}

// A box lists this many lines at most, each cut this short: a file can hold a hundred thousand
// problems, and a box of them all would take minutes to lay out and stand taller than the screen.
constexpr std::size_t MostBoxLines = 20;
constexpr std::size_t LongestBoxLine = 300;
// What a box takes besides its lines: its title, heading, last line, button and margins.
constexpr int BoxFramePixels = 220;

// How many text lines of a box the screen has room for, and how many characters a box's line
// holds before it wraps (a box wraps its text at about half the screen's width, 500 pixels at
// most).
struct BoxRoom {
    int lines;
    int charactersPerLine;
};

BoxRoom boxRoom(const QWidget* parent)
{
    const QScreen* screen = parent && parent->screen() ? parent->screen()
                                                       : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    const int wrapWidth = std::min(available.width() / 2, 500);
    return {std::max(1, (available.height() - BoxFramePixels) / std::max(1, metrics.lineSpacing())),
            std::max(20, wrapWidth / std::max(1, metrics.averageCharWidth()))};
}

// `lines`, one a line after `heading`, as many as the screen has room for (MostBoxLines at most),
// then how many more there are: "... and 2999 more". Their control characters show escaped.
QString listed(const QWidget* parent, QString heading, const std::vector<std::string>& lines)
{
    const BoxRoom room = boxRoom(parent);
    int linesLeft = room.lines - 1;
    std::size_t shown = 0;
    for (; shown < lines.size() && shown < MostBoxLines; ++shown) {
        const std::string line = host::printable(host::shortened(lines[shown], LongestBoxLine));
        const QString text = QString::fromStdString(line);
        const int wrapped = 1 + int(text.size()) / room.charactersPerLine;
        if (shown > 0 && wrapped > linesLeft)
            break;
        linesLeft -= wrapped;
        heading += QLatin1Char('\n') + text;
    }
    if (shown < lines.size())
        heading += QStringLiteral("\n... and %1 more").arg(lines.size() - shown);
    return heading;
}

// Tells the ranges that hold nothing and the items that the host's lists do not hold, as the
// command line warns about them.
void tellWhatFindsNothing(QWidget* parent, const QString& name,
                          const conditions::ConditionSet& set, host::DropDownListTable& lists)
{
    std::vector<std::string> told;
    for (const conditions::EmptyRange& range : conditions::emptyRanges(set))
        told.push_back(name.toStdString() + ": " + conditions::describe(range));
    const bool rangesTold = !told.empty();
    for (const conditions::UnlistedItem& item : conditions::itemsNotInHostLists(set, lists))
        told.push_back(name.toStdString() + ": " + conditions::describe(item));
    if (told.empty())
        return;
    tell(listed(parent,
                rangesTold ? QStringLiteral("These conditions find no records:")
                           : QStringLiteral("These items find no records:"),
                told),
         QMessageBox::Information);
}

} // namespace

bool open(QWidget* parent, host::DropDownListTable& lists)
{
    const QString path = chooseFile(parent, FileDialogRequest::Purpose::Open,
                                    QStringLiteral("Open Conditions"));
    if (path.isEmpty())
        return false;
    const QString name = shownName(path);
    const conditions::ConditionsFile read = conditions::readConditionsFileAt(
        std::filesystem::path(path.toStdU16String()), app::Clock::today());
    if (!read.conditions) {
        tell(listed(parent, QStringLiteral("The conditions in %1 cannot be opened:").arg(name),
                    read.problems),
             QMessageBox::Warning);
        return false;
    }
    conditions::conditionSet() = *read.conditions;
    rememberFolderOf(path);
    tellWhatFindsNothing(parent, name, *read.conditions, lists);
    return true;
}

void save(QWidget* parent)
{
    const QString path = chooseFile(parent, FileDialogRequest::Purpose::Save,
                                    QStringLiteral("Save Conditions As"));
    if (path.isEmpty())
        return;
    const auto failed = [name = shownName(path)](const QString& reason) {
        tell(QStringLiteral("The conditions cannot be saved in %1: %2").arg(name, reason),
             QMessageBox::Warning);
    };
    std::string text;
    try {
        text = conditions::conditionsFileText(conditions::conditionSet());
    } catch (const std::invalid_argument& refused) {
        failed(QString::fromStdString(refused.what()));
        return;
    }
    // The old file stays as it was until the new one is whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        failed(file.errorString());
        return;
    }
    rememberFolderOf(path);
}

} // namespace lookup::ConditionsFileActions
