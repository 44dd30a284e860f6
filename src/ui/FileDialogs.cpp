#include "ui/FileDialogs.h"

#include <QFileDialog>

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

} // namespace

QString FileDialogs::choose(QWidget* parent, const FileDialogRequest& request)
{
    if (g_responder)
        return g_responder(request);
    return showModalDialog(parent, request);
}

void FileDialogs::setResponder(Responder responder)
{
    g_responder = std::move(responder);
}

} // namespace ui
