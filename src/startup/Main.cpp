#include "startup/Main.h"

#include "app/FaultReport.h"
#include "app/HostObjects.h"
#include "app/MessageBoxes.h"
#include "app/ProgramEnd.h"
#include "editor/Form2.h"
#include "startup/SingleInstance.h"
#include "startup/Splash.h"

namespace startup {

namespace {

void tellWhyTheStartIsRefused(const QString& text, const QString& title)
{
    app::MessageBoxes::show({text, title, QMessageBox::NoIcon, QMessageBox::Ok});
}

// A refused start is no failure: the program ends with status 0, before its event loop runs.
void endRefusedStart()
{
    unloadSplash();
    app::ProgramEnd::end(0);
}

std::unique_ptr<lookup::Form1> attachAndLoad(SingleInstance& instance)
{
    showSplash();
    if (!instance.acquire()) {
        tellWhyTheStartIsRefused(QStringLiteral("An instance of this program is already running !"),
                                 QStringLiteral("Sales/Opportunities Lookup"));
        endRefusedStart();
        return nullptr;
    }

    app::HostObjects& objects = app::hostObjects();
    objects.objApp = app::hostConnector().createApplication();
    objects.objApp->OpenFile("");
    objects.objViews = objects.objApp->Views();
    if (!objects.objApp->IsDBOpen()) {
        tellWhyTheStartIsRefused(QStringLiteral("Please open a database before running Orvalen!"),
                                 QStringLiteral("Orvalen"));
        // objViews stays: it goes with the process, as every object still held at the end does.
        objects.objApp.reset();
        endRefusedStart();
        return nullptr;
    }

    auto form = std::make_unique<lookup::Form1>();
    form->setSplashCloser(unloadSplash);
    form->setConditionsEditor(editor::Form2::showModal);
    form->Form_Load();
    return form;
}

} // namespace

std::unique_ptr<lookup::Form1> Main(SingleInstance& instance)
{
    // The one place where a fault of the start is caught: it is reported, and the program ends.
    try {
        auto form = attachAndLoad(instance);
        if (app::ProgramEnd::ended())
            return nullptr;
        return form;
    } catch (...) {
        app::reportCurrentException();
    }
    unloadSplash();
    return nullptr;
}

} // namespace startup
