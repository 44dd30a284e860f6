#include "ui/FileDialogs.h"

#include <QFileDialog>
#include <QPointer>

#include <utility>

namespace ui {

namespace {

FileDialogs::Responder g_responder;

QString showModalDialog(QWidget* parent, const FileDialogRequest& request)
{
    const bool save = request.purpose == FileDialogRequest::Purpose::Save;
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Gives the window that opened a file dialog back the activation and its keyboard focus when the
// dialog is gone. A platform's dialog does not always do so: Windows' own can leave no window
// active, and the keyboard then does nothing until the user clicks the window.
class FocusReturn {
public:
    explicit FocusReturn(QWidget* parent)
        : m_window(parent != nullptr ? parent->window() : nullptr),
          m_focus(m_window != nullptr ? m_window->focusWidget() : nullptr)
    {
    }

    ~FocusReturn()
    {
        if (m_window.isNull() || !m_window->isVisible())
            return;
        m_window->activateWindow();
        if (!m_focus.isNull())
            m_focus->setFocus(Qt::OtherFocusReason);
    }

    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

} // namespace

QString FileDialogs::choose(QWidget* parent, const FileDialogRequest& request)
{
    const FocusReturn focusReturn(parent);
    if (g_responder)
        return g_responder(request);
    return showModalDialog(parent, request);
}

void FileDialogs::setResponder(Responder responder)
{
    g_responder = std::move(responder);
}

} // namespace ui
