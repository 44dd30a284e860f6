#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ui {

// What a standard file dialog is asked: to choose a file to open or a name to save under.
struct FileDialogRequest {
    enum class Purpose { Open, Save };

    Purpose purpose = Purpose::Open;
    QString caption;
    // The folder the dialog starts in.
    QString folder;
    // "Conditions (*.json)".
    QString filter;
    // What a name typed without one gets, for a save: "json".
    QString defaultSuffix;
};

// Every file dialog of the program goes through here: the platform's standard dialog, modal to
// `parent`, or, in tests, a responder that records the request and answers with a path.
class FileDialogs {
public:
    using Responder = std::function<QString(const FileDialogRequest&)>;

    // The path chosen; empty when the user cancelled. A save dialog has asked before choosing an
    // existing file. `parent`'s window is active again afterwards, with its focus where it was.
    static QString choose(QWidget* parent, const FileDialogRequest& request);

    // Replaces the real dialogs (nullptr restores them).
    static void setResponder(Responder responder);
};

} // namespace ui
