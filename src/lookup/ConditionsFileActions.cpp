#include "lookup/ConditionsFileActions.h"

#include "app/Clock.h"
#include "app/ConditionSettings.h"
#include "conditions/ConditionSet.h"
#include "conditions/ConditionsFile.h"
#include "conditions/ConditionsFileText.h"
#include "conditions/UnlistedItems.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"

#include <QFileInfo>
#include <QSaveFile>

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

// Tells the items that the host's lists do not hold, as the command line warns about them.
void tellUnlistedItems(const QString& name, const conditions::ConditionSet& set,
                       host::DropDownListTable& lists)
{
    std::vector<std::string> told;
    for (const conditions::UnlistedItem& item : conditions::itemsNotInHostLists(set, lists))
        told.push_back(name.toStdString() + ": " + conditions::describe(item));
    if (!told.empty())
        tell(listed(QStringLiteral("These items find no records:"), told),
             QMessageBox::Information);
}

} // namespace

bool open(QWidget* parent, host::DropDownListTable& lists)
{
    const QString path = chooseFile(parent, FileDialogRequest::Purpose::Open,
                                    QStringLiteral("Open Conditions"));
    if (path.isEmpty())
        return false;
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
    tellUnlistedItems(name, *read.conditions, lists);
    return true;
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
}

} // namespace lookup::ConditionsFileActions
