#include "startup/Main.h"

#include "app/HostObjects.h"
#include "app/LookupRun.h"
#include "app/ProgramName.h"
#include "editor/Form2.h"
#include "startup/SingleInstance.h"
#include "startup/Splash.h"
#include "ui/FaultReport.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramEnd.h"

namespace startup {

namespace {

void tellWhyTheStartIsRefused(const QString& text, const QString& title)
{
    ui::MessageBoxes::show({text, title, QMessageBox::NoIcon, QMessageBox::Ok});
}

// A refused start is no failure: the program ends with status 0, before its event loop runs.
void endRefusedStart()
{
    unloadSplash();
    ui::ProgramEnd::end(0);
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

    // The application's views stay when the start is refused: they go with the process, as every
    // object still held at the end does.
    if (!app::LookupRun(app::hostObjects()).attach()) {
        tellWhyTheStartIsRefused(QStringLiteral("Please open a database before running Orvalen!"),
                                 app::programName());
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
        if (ui::ProgramEnd::ended())
            return nullptr;
        return form;
    } catch (...) {
        ui::reportCurrentException();
    }
    unloadSplash();
    return nullptr;
}

} // namespace startup
