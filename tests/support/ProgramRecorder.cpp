/*
 * Routes program ends and message boxes into this object's lists through static hooks that capture
 * `this`, so the destructor must unhook both before the lists go.
 */
#include "ProgramRecorder.h"

#include "ui/ProgramEnd.h"

using ui::MessageBoxes;
using ui::MessageBoxRequest;
using ui::ProgramEnd;

ProgramRecorder::ProgramRecorder()
{
    ProgramEnd::reset();
    ProgramEnd::setHandler([this](int status) { m_ends.append(status); });
    MessageBoxes::setResponder([this](const MessageBoxRequest& request) {
        m_boxes.append(request);
        if (m_boxNote)
            m_boxNote();
        return QMessageBox::Ok;
    });
}

ProgramRecorder::~ProgramRecorder()
{
    ProgramEnd::setHandler(nullptr);
    ProgramEnd::reset();
    MessageBoxes::setResponder(nullptr);
}
