#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace lookup {

// The About box: the program's version and the maker's notice. Modal, fixed in size, no task-bar
// entry of its own; OK (the default button) and Cancel both close it.
class dlgAbout : public QDialog {
    Q_OBJECT

public:
    explicit dlgAbout(QWidget* parent = nullptr);

    // "Version " and major.minor.revision of the program.
    static QString versionText();

private:
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace lookup
