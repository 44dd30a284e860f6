#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace cli {

// The host's current lookup, for Add, Narrow and Remove, kept in a folder of this run's own (mode
// 0700) in the temporary folder, "orvalen-<process>-XXXXXX". The folder goes with the object: when the
// run ends with contacts, without any, stopped or by a fault. Only a process that is killed
// leaves it behind, and the process number in its name lets a later run see that it is gone.
//
// The temporary folder is the one the system names (TMPDIR, else /tmp, on Unix), and only that
// folder: when it cannot be used (missing, no folder, a name too long, not writable) nothing is
// made or swept anywhere else.
class PrivateLookupFolder {
public:
    // Throws fault 75 when the folder cannot be made, naming the temporary folder when that is
    // what cannot be used.
    PrivateLookupFolder();

    // Where the host is to save the lookup, as the host takes a path.
    std::string lookupFilePath() const;

    // Removes what runs of processes that are gone left in the temporary folder: only this
    // user's folders named as a run names its own, whose process no longer exists, and holding
    // nothing but the saved lookup. Anything else there is left as it is, and so is everything
    // when the temporary folder cannot be used. Unix only.
    static void sweepFoldersOfGoneRuns();

private:
    std::optional<QTemporaryDir> m_folder;
};

} // namespace cli
