#pragma once

#include <QByteArray>
#include <QTemporaryFile>

// While it captures, whatever the process writes to standard error (file descriptor 2, so the
// C streams and Qt's messages too) goes to a file instead of the terminal.
//
//     StandardErrorCapture capture;
//     reportFault(fault);
//     QCOMPARE(capture.finish(), QByteArray("Run-time error '75':\n\n...\n"));
class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Sends standard error back where it went before, and gives what was written meanwhile.
    QByteArray finish();

private:
    void restore();

    QTemporaryFile m_file;
    int m_savedError = -1;
};
