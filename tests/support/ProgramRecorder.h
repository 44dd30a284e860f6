#pragma once

#include "ui/MessageBoxes.h"

#include <QList>

#include <functional>

// While it lives, the program's ends and message boxes are recorded instead of carried out: an
// end hides no window and leaves no event loop, a box is not shown and is answered OK. The
// program's end is reset when the recorder starts and when it goes, so each test starts afresh.
//
//     std::optional<ProgramRecorder> m_program;      // emplace() in init(), reset() in cleanup()
//     ...
//     QCOMPARE(m_program->ends(), QList<int>{1});
//     QCOMPARE(m_program->boxes().at(0).title, QString("Orvalen"));
class ProgramRecorder {
public:
    ProgramRecorder();
    ~ProgramRecorder();
    ProgramRecorder(const ProgramRecorder&) = delete;
    ProgramRecorder& operator=(const ProgramRecorder&) = delete;

    // The status of every end, in order.
    const QList<int>& ends() const { return m_ends; }
    // Every box the program asked for, in order.
    const QList<ui::MessageBoxRequest>& boxes() const { return m_boxes; }

    // Runs at every box, for a test that wants to know what else held at that moment.
    void setBoxNote(std::function<void()> note) { m_boxNote = std::move(note); }

private:
    QList<int> m_ends;
    QList<ui::MessageBoxRequest> m_boxes;
    std::function<void()> m_boxNote;
};
