#include "lookup/ConditionsFileActions.h"

#include "app/Clock.h"
#include "app/ConditionSettings.h"
#include "conditions/ConditionSet.h"
#include "conditions/ConditionsFile.h"
#include "conditions/ConditionsFileText.h"
#include "conditions/UnlistedItems.h"
#include "lookup/RecentConditionsFiles.h"
#include "host/LocalDateTime.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <chrono>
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

// Where the next file dialog starts: the folder of the file just opened or saved.
void rememberFolderOf(const QString& path)
{
    app::ConditionSettings::storeConditionsFolder(QFileInfo(path).absolutePath());
}

// `lines`, one a line after `heading`.
QString listed(QString heading, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        heading += QLatin1Char('\n') + QString::fromStdString(line);
    return heading;
}

// The items that the host's lists do not hold, as the command line warns about them; "" when
// there are none.
QString unlistedItems(const QString& name, const conditions::ConditionSet& set,
                      host::DropDownListTable& lists)
{
    std::vector<std::string> told;
    for (const conditions::UnlistedItem& item : conditions::itemsNotInHostLists(set, lists))
        told.push_back(name.toStdString() + ": " + conditions::describe(item));
    return told.empty() ? QString() : listed(QStringLiteral("These items find no records:"), told);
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
QString daysFromToday(const QString& name, const conditions::ConditionSet& set)
{
    std::vector<std::string> told;
    for (std::size_t slot = 0; slot <= std::size_t(set.intApplySecond == 1 ? 1 : 0); ++slot) {
        const conditions::RelativeDates& named = set.relativeDates.at(slot);
        const auto field = conditions::conditionFieldIndex(set.strCondField.at(slot));
        if (named.empty() || !field
            || conditions::ConditionFields[*field].kind != conditions::FieldKind::Date)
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
                        : listed(QStringLiteral("%1 counts days from today. Today they are:")
                                     .arg(name),
                                 told);
}

// What a person is to know of the conditions just opened, in one box: the days counted from
// today as they stand today, and the items that find no records.
void tellAfterOpening(const QString& name, const conditions::ConditionSet& set,
                      host::DropDownListTable& lists)
{
    QStringList parts{daysFromToday(name, set), unlistedItems(name, set, lists)};
    parts.removeAll(QString());
    if (!parts.isEmpty())
        tell(parts.join(QStringLiteral("\n\n")), QMessageBox::Information);
}

// The file at `path` opened into the record, as open() says.
bool openFile(const QString& path, host::DropDownListTable& lists)
{
    const QString name = QFileInfo(path).fileName();
    const conditions::ConditionsFile read = conditions::readConditionsFileAt(
        std::filesystem::path(path.toStdU16String()), app::Clock::today());
    if (!read.conditions) {
        tell(listed(QStringLiteral("The conditions in %1 cannot be opened:").arg(name),
                    read.problems),
             QMessageBox::Warning);
        return false;
    }
    conditions::conditionSet() = *read.conditions;
    rememberFolderOf(path);
    RecentConditionsFiles::add(path);
    tellAfterOpening(name, *read.conditions, lists);
    return true;
}

} // namespace

bool open(QWidget* parent, host::DropDownListTable& lists)
{
    const QString path = chooseFile(parent, FileDialogRequest::Purpose::Open,
                                    QStringLiteral("Open Conditions"));
    if (path.isEmpty())
        return false;
    return openFile(path, lists);
}

bool openRecent(host::DropDownListTable& lists, const QString& path)
{
    // A link whose file has gone has gone with it.
    if (!QFileInfo::exists(path)) {
        RecentConditionsFiles::remove(path);
        tell(QStringLiteral("%1 no longer exists. It is taken off the list of recent files.")
                 .arg(QDir::toNativeSeparators(path)),
             QMessageBox::Warning);
        return false;
    }
    return openFile(path, lists);
}

void save(QWidget* parent)
{
    const QString path = chooseFile(parent, FileDialogRequest::Purpose::Save,
                                    QStringLiteral("Save Conditions As"));
    if (path.isEmpty())
        return;
    const auto failed = [name = QFileInfo(path).fileName()](const QString& reason) {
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
    RecentConditionsFiles::add(path);
}

} // namespace lookup::ConditionsFileActions
