#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace ui {

struct MessageBoxRequest {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Every message box of the program goes through here: a modal box with plain text, or, in tests,
// a responder that records the request and answers it.
class MessageBoxes {
public:
    using Responder = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

    // Shows the box and waits until the user closes it; gives the button that closed it.
    static QMessageBox::StandardButton show(const MessageBoxRequest& request);

    // Replaces the real boxes (nullptr restores them).
    static void setResponder(Responder responder);
};

} // namespace ui
