#include "Form1Fixture.h"

#include "app/HostObjects.h"
#include "app/SavedLookupFile.h"
#include "conditions/ConditionSet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

#include <set>
#include <string>
#include <utility>

using namespace sample;

host::DatabaseContent fourContacts(bool withSales)
{
    return contentWith({P, Q, R, S}, withSales ? Ids{P, Q, P, R} : Ids{});
}

QString settingsValue(const QString& key)
{
    return QSettings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen"))
        .value(QStringLiteral("Settings/") + key)
        .toString();
}

void storeSettings(const QString& cond0, const QString& cond1)
{
    QSettings settings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen"));
    settings.setValue(QStringLiteral("Settings/Cond0"), cond0);
    settings.setValue(QStringLiteral("Settings/Cond1"), cond1);
    // Writes the values out now, so that the settings object the program makes for itself finds
    // them.
    settings.sync();
}

QString cursorState()
{
    const QCursor* cursor = QApplication::overrideCursor();
    if (cursor == nullptr)
        return QStringLiteral("normal");
    return cursor->shape() == Qt::WaitCursor ? QStringLiteral("busy") : QStringLiteral("other");
}

namespace {

// The calls whose cursor a test looks at, as the recording host names them.
bool cursorMatters(const std::string& object, const std::string& member)
{
    static const std::set<std::pair<std::string, std::string>> noted{
        {"Application", "SaveCurrentLookup"}, {"Application", "Command"},
        {"Database", "sales"},                {"Database", "Close"},
        {"ViewCollection", "Create"},         {"ContactView", "CreateLookup"},
        {"ContactView", "SetActiveTab"}};
    return noted.count({object, member}) != 0;
}

} // namespace

host::CallLog withoutSalesScan(const host::CallLog& calls)
{
    host::CallLog result;
    for (const auto& line : calls) {
        // Only a line that begins with "Table." goes: "ContactTable.Release()" has it further in
        // and stays, and so does "Database.sales()", the call that hands out the table.
        if (line.rfind("Table.", 0) != 0)
            result.push_back(line);
    }
    return result;
}

const host::CallLog ReleaseAndEnd{
    "ViewCollection.Release()", "Application.Release()", "ContactTable.Release()",
    "Database.Close()",         "Database.Release()",
};

host::CallLog showAndEnd(const std::string& lookupText)
{
    host::CallLog calls{
        "Application.Command(701)",
        "ViewCollection.Create(\"CV\", 1)",
        "ContactView.CreateLookup(\"" + lookupText + "\")",
        "ContactView.SetActiveTab(\"Sales/Opportunities\")",
        "ContactView.Release()",
    };
    calls.insert(calls.end(), ReleaseAndEnd.begin(), ReleaseAndEnd.end());
    return calls;
}

void Form1Fixture::init()
{
    // Only the program's end closes it, never its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    conditions::resetConditionSet();
    m_program.emplace();
    m_program->setBoxNote([this] {
        // A box can come up while there is no dialog; that counts as not visible.
        m_formVisibleAtBox.append(m_form && m_form->isVisible());
        m_cursorAtBox.append(cursorState());
    });
    QSettings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen")).clear();
    m_editorStoresCondition = false;
}

void Form1Fixture::cleanup()
{
    // The dialog was made from the run, so it goes before it. The host itself goes last, after the
    // objects that could still call it.
    m_form.reset();
    m_run.reset();
    app::setHostConnector(nullptr);
    m_recording.reset();
    m_cursorAtCalls.clear();
    m_program.reset();
    app::SavedLookupFile::setFolder(QString());
    conditions::resetConditionSet();
    m_formVisibleAtBox.clear();
    m_cursorAtBox.clear();
    ui::FileDialogs::setResponder(nullptr);
    m_fileDialogs.clear();
    m_callCheck = nullptr;
    // Override cursors stack and one restore takes off one, so this goes on until none is left for
    // the next test.
    while (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
    m_host.reset();
}

void Form1Fixture::start(const host::DatabaseContent& content,
                         const std::optional<Ids>& currentLookup,
                         const std::function<void()>& beforeLoad)
{
    m_host.emplace(content);
    app::SavedLookupFile::setFolder(savedLookupFolder());
    if (currentLookup)
        m_host->setLookup(*currentLookup);

    m_recording = std::make_shared<host::RecordingHost>(
        m_host->connector(), std::make_shared<host::CallLog>(),
        [this](const std::string& object, const std::string& member) {
            // The note comes before the check, which may throw: a call that is made to fail still
            // leaves its cursor state.
            if (cursorMatters(object, member))
                m_cursorAtCalls.append(QString::fromStdString(member) + ": " + cursorState());
            if (m_callCheck)
                m_callCheck(object, member);
        });
    // Set before attach(), which needs a host to attach to.
    app::setHostConnector(m_recording);
    m_run.emplace();
    if (!m_run->attach())
        throw std::runtime_error("the host has no database open");
    if (beforeLoad)
        beforeLoad();
    // Drops the calls of attaching and of beforeLoad, so that a test's log starts with the load.
    m_recording->clear();

    m_form = std::make_unique<lookup::Form1>(*m_run);
    m_form->setConditionsEditor([this](QWidget*) {
        if (m_editorStoresCondition)
            conditions::conditionSet().strCondField[0] = "Products";
    });
    m_form->Form_Load();
}

void Form1Fixture::answerFileDialogs(const QString& path)
{
    // The path is captured by value because the answer is given after this function has returned,
    // when the caller's string may be gone.
    ui::FileDialogs::setResponder([this, path](const ui::FileDialogRequest& request) {
        m_fileDialogs.append(request);
        return path;
    });
}

void Form1Fixture::click(const QString& name) const
{
    QTest::mouseClick(control(name), Qt::LeftButton);
}

void Form1Fixture::activate() const
{
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void Form1Fixture::perform(const QString& step)
{
    if (step == "editorDone" || step == "editorCancel") {
        m_editorStoresCondition = step == "editorDone";
        click(QStringLiteral("cmdConditions"));
    } else {
        click(step);
    }
}

cmhost::SessionState Form1Fixture::hostState() const
{
    return m_host->state();
}

QString Form1Fixture::savedLookupFolder() const
{
    return QString::fromStdU16String(m_host->path("data").u16string());
}

QString Form1Fixture::savedLookupPath() const
{
    return QDir::toNativeSeparators(savedLookupFolder() + QStringLiteral("/~currentLU.lku"));
}

void Form1Fixture::verifyReleasedAndEnded() const
{
    // A failed check marks the test as failed but returns from this helper only; the calling test
    // goes on with its next line.
    const app::HostObjects& objects = m_run->objects();
    QVERIFY(!objects.objApp && !objects.objViews && !objects.objView);
    QVERIFY(!objects.objDB && !objects.objContacts);
    QCOMPARE(ends(), QList<int>{0});
    QVERIFY(!m_form->isVisible());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}
