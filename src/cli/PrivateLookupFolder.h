#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace cli {

// The host's current lookup, for Add, Narrow and Remove, kept in a folder of this run's own (mode
// 0700) in the temporary folder, "orvalen-<process>-XXXXXX". The folder goes with the object: when the
// run ends with contacts, without any, stopped or by a fault. Only a process that is killed
// leaves it behind, and the process number in its name lets a later run see that it is gone.
class PrivateLookupFolder {
public:
    // Throws fault 75 when the folder cannot be made.
    PrivateLookupFolder();

    // Where the host is to save the lookup, as the host takes a path.
    std::string lookupFilePath() const;

    // Removes what runs of processes that are gone left in `temporaryFolder`: only this user's
    // folders named as a run names its own, whose process no longer exists, and holding nothing
    // but the saved lookup. Anything else there is left as it is. Unix only.
    static void sweepFoldersOfGoneRuns(const QString& temporaryFolder);

private:
    QTemporaryDir m_folder;
};

} // namespace cli
