#include "Form1Fixture.h"

#include "conditions/ConditionSet.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/DatabaseFile.h"
#include "host/cmhost/Session.h"
#include "startup/HostObjects.h"
#include "startup/ProgramEnd.h"
#include "startup/SavedLookupFile.h"

#include <QApplication>
#include <QSettings>
#include <QtTest>

#include <cstdio>

namespace fs = std::filesystem;

namespace sample {

cmhost::DatabaseContent content(bool withSales)
{
    cmhost::DatabaseContent result;
    for (const auto& id : {P, Q, R, S})
        result.contacts.push_back({id, "Contact " + id, ""});
    if (!withSales)
        return result;
    int number = 0;
    for (const auto& contact : {P, Q, P, R}) {
        char id[16];
        std::snprintf(id, sizeof id, "SALE%08d", ++number);
        cmhost::SaleRecord sale;
        sale.id = id;
        sale.contact = contact;
        result.sales.push_back(sale);
    }
    return result;
}

} // namespace sample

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
    settings.sync();
}

host::CallLog withoutSalesScan(const host::CallLog& calls)
{
    host::CallLog result;
    for (const auto& line : calls) {
        if (line.rfind("Table.", 0) != 0)
            result.push_back(line);
    }
    return result;
}

const host::CallLog ReleaseAndEnd{
    "ViewCollection.Release()", "Application.Release()", "ContactTable.Release()",
    "Database.Close()",         "Database.Release()",
};

void Form1Fixture::init()
{
    // Only the program's end closes it, never its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    conditions::resetConditionSet();
    startup::resetHostObjects();
    startup::ProgramEnd::reset();
    startup::ProgramEnd::setHandler([this](int status) { m_ends.append(status); });
    startup::MessageBoxes::setResponder([this](const startup::MessageBoxRequest& request) {
        m_boxes.append(request);
        m_formVisibleAtBox.append(m_form && m_form->isVisible());
        return QMessageBox::Ok;
    });
    startup::SavedLookupFile::setFolder(m_folder->filePath(QStringLiteral("data")));
    QSettings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen")).clear();
    m_editorStoresCondition = false;
}

void Form1Fixture::cleanup()
{
    m_form.reset();
    startup::resetHostObjects();
    startup::setHostConnector(nullptr);
    m_probe.reset();
    m_recording.reset();
    startup::ProgramEnd::setHandler(nullptr);
    startup::ProgramEnd::reset();
    startup::MessageBoxes::setResponder(nullptr);
    startup::SavedLookupFile::setFolder(QString());
    conditions::resetConditionSet();
    m_boxes.clear();
    m_formVisibleAtBox.clear();
    m_ends.clear();
    while (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
    m_folder.reset();
}

void Form1Fixture::start(const cmhost::DatabaseContent& content,
                         const std::optional<Ids>& currentLookup,
                         const std::function<void()>& beforeLoad)
{
    const fs::path database = root() / "contacts.sqlite";
    cmhost::DatabaseFile::create(database, content);
    cmhost::Session session(sessionFolder());
    session.open(database);
    if (currentLookup)
        session.setLookup(*currentLookup);

    m_recording = std::make_shared<host::RecordingHost>(
        std::make_shared<cmhost::CmHostConnector>(sessionFolder()));
    m_probe = std::make_shared<CursorProbe>(m_recording);
    startup::setHostConnector(m_probe);
    auto& objects = startup::hostObjects();
    objects.objApp = startup::hostConnector().createApplication();
    objects.objApp->OpenFile("");
    objects.objViews = objects.objApp->Views();
    if (beforeLoad)
        beforeLoad();
    m_recording->clear();

    m_form = std::make_unique<lookup::Form1>();
    m_form->setConditionsEditor([this](QWidget*) {
        if (m_editorStoresCondition)
            conditions::conditionSet().strCondField[0] = "Products";
    });
    m_form->Form_Load();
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
    return cmhost::Session(sessionFolder()).state();
}

QString Form1Fixture::savedLookupPath() const
{
    return startup::SavedLookupFile::path();
}

void Form1Fixture::verifyReleasedAndEnded() const
{
    const auto& objects = startup::hostObjects();
    QVERIFY(!objects.objApp && !objects.objViews && !objects.objView);
    QVERIFY(!objects.objDB && !objects.objContacts);
    QCOMPARE(m_ends, QList<int>{0});
    QVERIFY(!m_form->isVisible());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

fs::path Form1Fixture::root() const
{
    return fs::path(QFile::encodeName(m_folder->path()).toStdString());
}

fs::path Form1Fixture::sessionFolder() const
{
    return root() / "session";
}
