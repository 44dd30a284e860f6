#include "lookup/ConditionsFileActions.h"

#include "app/Clock.h"
#include "app/ConditionSettings.h"
#include "app/ProgramName.h"
#include "conditions/ConditionSet.h"
#include "conditionsfile/ConditionsFile.h"
#include "conditionsfile/ConditionsFileText.h"
#include "conditionsfile/EmptyRanges.h"
#include "conditionsfile/UnlistedItems.h"
#include "host/Fault.h"
#include "host/LocalDateTime.h"
#include "host/QuotedText.h"
#include "lookup/RecentConditionsFiles.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace lookup::ConditionsFileActions {

namespace {

using ui::FileDialogRequest;

void tell(const QString& text, QMessageBox::Icon icon)
{
    ui::MessageBoxes::show({text, app::programName(), icon, QMessageBox::Ok});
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

// The folder of the last file and the list of recent files are a convenience: a settings store
// that takes no writes is told, and the file just opened or saved stays opened or saved.
template <typename Change>
void changeRecentFiles(Change&& change)
{
    try {
        change();
    } catch (const host::Fault& fault) {
        if (fault.number() != host::Fault::FileAccess)
            throw;
        tell(QStringLiteral("The list of recent files cannot be kept: %1")
                 .arg(QString::fromStdString(fault.description())),
             QMessageBox::Warning);
    }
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

// The ranges that hold nothing and the items that the host's lists do not hold, as the command
// line warns about them; "" when there are none.
QString whatFindsNothing(const QWidget* parent, const QString& name,
                         const conditions::ConditionSet& set, host::DropDownListTable& lists)
{
    std::vector<std::string> told;
    for (const conditionsfile::EmptyRange& range : conditionsfile::emptyRanges(set))
        told.push_back(name.toStdString() + ": " + conditionsfile::describe(range));
    const bool rangesTold = !told.empty();
    for (const conditionsfile::UnlistedItem& item : conditionsfile::itemsNotInHostLists(set, lists))
        told.push_back(name.toStdString() + ": " + conditionsfile::describe(item));
    if (told.empty())
        return {};
    return listed(parent,
                  rangesTold ? QStringLiteral("These conditions find no records:")
                             : QStringLiteral("These items find no records:"),
                  told);
}

std::string dayText(host::LocalDateTime day)
{
    return host::formatDateTime(std::chrono::floor<std::chrono::days>(day));
}

// A day as the file names it: quoted where it counts from today.
std::string namedDay(const std::string& relativeForm, host::LocalDateTime day)
{
    return relativeForm.empty() ? dayText(day) : "\"" + relativeForm + "\"";
}

// The days that the applied date conditions counting from today stand for on the day the file
// was opened, one a line ("condition 2, "next quarter": 2025-01-01 to 2025-03-31"); "" when no
// condition counts from today.
QString daysFromToday(const QWidget* parent, const QString& name,
                      const conditions::ConditionSet& set)
{
    std::vector<std::string> told;
    for (std::size_t slot = 0; slot < set.appliedConditionCount(); ++slot) {
        const conditions::RelativeDates& named = set.relativeDates.at(slot);
        const auto field = conditions::conditionField(set.strCondField.at(slot));
        if (named.empty() || !field || field->kind != conditions::FieldKind::Date)
            continue;
        const std::string form =
            !named.period.empty()
                ? "\"" + named.period + "\""
                : namedDay(named.from, set.datCondFrom.at(slot)) + " to "
                      + namedDay(named.to, set.datCondTo.at(slot));
        told.push_back("condition " + std::to_string(slot + 1) + ", " + form + ": "
                       + dayText(set.datCondFrom.at(slot)) + " to "
                       + dayText(set.datCondTo.at(slot)));
    }
    return told.empty() ? QString()
                        : listed(parent,
                                 QStringLiteral("%1 counts days from today. Today they are:")
                                     .arg(name),
                                 told);
}

// What a person is to know of the conditions just opened, in one box: the days counted from
// today as they stand today, and what finds no records.
void tellAfterOpening(const QWidget* parent, const QString& name,
                      const conditions::ConditionSet& set, host::DropDownListTable& lists)
{
    QStringList parts{daysFromToday(parent, name, set),
                      whatFindsNothing(parent, name, set, lists)};
    parts.removeAll(QString());
    if (!parts.isEmpty())
        tell(parts.join(QStringLiteral("\n\n")), QMessageBox::Information);
}

// The file at `path` opened into the record, as open() says.
bool openFile(const QWidget* parent, const QString& path, host::DropDownListTable& lists)
{
    const QString name = shownName(path);
    const conditionsfile::ConditionsFile read = conditionsfile::readConditionsFileAt(
        std::filesystem::path(path.toStdU16String()), app::Clock::today());
    if (!read.conditions) {
        tell(listed(parent, QStringLiteral("The conditions in %1 cannot be opened:").arg(name),
                    read.problems),
             QMessageBox::Warning);
        return false;
    }
    conditions::conditionSet() = *read.conditions;
    changeRecentFiles([&path] {
        rememberFolderOf(path);
        RecentConditionsFiles::add(path);
    });
    tellAfterOpening(parent, name, *read.conditions, lists);
    return true;
}

} // namespace

bool open(QWidget* parent, host::DropDownListTable& lists)
{
    const QString path = chooseFile(parent, FileDialogRequest::Purpose::Open,
                                    QStringLiteral("Open Conditions"));
    if (path.isEmpty())
        return false;
    return openFile(parent, path, lists);
}

bool openRecent(host::DropDownListTable& lists, const QString& path)
{
    // A link whose file has gone has gone with it; a file that cannot be reached (a folder that
    // cannot be searched) is still there, and stays on the list.
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(std::filesystem::path(path.toStdU16String()), error);
    if (status.type() == std::filesystem::file_type::not_found) {
        changeRecentFiles([&path] { RecentConditionsFiles::remove(path); });
        tell(QStringLiteral("%1 no longer exists. It is taken off the list of recent files.")
                 .arg(shownName(path)),
             QMessageBox::Warning);
        return false;
    }
    if (error) {
        tell(QStringLiteral("%1 cannot be opened: %2")
                 .arg(shownName(path), QString::fromStdString(error.message())),
             QMessageBox::Warning);
        return false;
    }
    return openFile(nullptr, path, lists);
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
        text = conditionsfile::conditionsFileText(conditions::conditionSet());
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
    changeRecentFiles([&path] {
        rememberFolderOf(path);
        RecentConditionsFiles::add(path);
    });
}

} // namespace lookup::ConditionsFileActions
