#include "ui/MessageBoxes.h"

namespace ui {

namespace {

MessageBoxes::Responder g_responder;

QMessageBox::StandardButton showModalBox(const MessageBoxRequest& request)
{
    QMessageBox box(request.icon, request.title, request.text, request.buttons);
    // Texts may come from the host's data: never let them be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace

QMessageBox::StandardButton MessageBoxes::show(const MessageBoxRequest& request)
{
    if (g_responder)
        return g_responder(request);
    return showModalBox(request);
}

void MessageBoxes::setResponder(Responder responder)
{
    g_responder = std::move(responder);
}

} // namespace ui
