#include "startup/Main.h"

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

std::unique_ptr<lookup::Form1> attachAndLoad(app::LookupRun& run, SingleInstance& instance)
{
    showSplash();
    if (!instance.acquire()) {
        tellWhyTheStartIsRefused(QStringLiteral("An instance of this program is already running !"),
                                 QStringLiteral("Sales/Opportunities Lookup"));
        endRefusedStart();
        return nullptr;
    }

    // The application's views stay when the start is refused: the run keeps them until the
    // program ends, as every object still held at the end.
    if (!run.attach()) {
        tellWhyTheStartIsRefused(QStringLiteral("Please open a database before running Orvalen!"),
                                 app::programName());
        endRefusedStart();
        return nullptr;
    }

    auto form = std::make_unique<lookup::Form1>(run);
    form->setSplashCloser(unloadSplash);
    // The editor reads its lists from the tables of the run's database.
    form->setConditionsEditor(
        [&run](QWidget* parent) { editor::Form2::showModal(run, parent); });
    form->Form_Load();
    return form;
}

} // namespace

StartedProgram Main(SingleInstance& instance)
{
    StartedProgram started{std::make_unique<app::LookupRun>(), nullptr};
    // The one place where a fault of the start is caught: it is reported, and the program ends.
    try {
        auto form = attachAndLoad(*started.run, instance);
        if (!ui::ProgramEnd::ended())
            started.form = std::move(form);
        return started;
    } catch (...) {
        ui::reportCurrentException();
    }
    unloadSplash();
    return started;
}

} // namespace startup
