#pragma once

#include "conditions/PacedMonitor.h"

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

class QProgressDialog;
class QWidget;

namespace ui {

// How far a run that reads the host has got, for a person to see, with a way to stop it. A run
// that ends within `showAfter` shows nothing. After that a progress dialog, modal to `owner`,
// names the pass and counts the records read; it is brought up to date a few times a second, the
// only moments at which the program handles events during the run, so its Cancel is seen there
// and stops the run at the next record.
class RunProgress : public conditions::PacedMonitor {
public:
    explicit RunProgress(QWidget* owner,
                         std::chrono::milliseconds showAfter = std::chrono::seconds(1));
    ~RunProgress() override;

    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

private:
    void passBegins(std::string_view pass) override;
    void checkIn() override;
    void show();
    void update();

    QWidget* m_owner;
    std::chrono::milliseconds m_showAfter;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceUpdate;
    QString m_pass;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace ui
