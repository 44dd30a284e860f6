#include "DemoDatabase.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"
#include "host/cmhost/DatabaseFile.h"

#include <system_error>

namespace cmhost::cli {

namespace {

namespace fs = std::filesystem;

bool holdsSample(const fs::path& file, const SampleParameters& parameters)
{
    try {
        return SampleData::builtWith(DatabaseFile::readProperties(file), parameters);
    } catch (const host::Fault& fault) {
        // Not a cmhost database, or one of another schema: build a new one. A file that cannot
        // be read at all is the user's to look at, not to replace.
        if (fault.number() == host::Fault::HostCallFailed)
            return false;
        throw;
    }
}

void removeIfPresent(const fs::path& file)
{
    std::error_code error;
    fs::remove(file, error);
    if (error)
        throw host::Fault(host::Fault::FileAccess,
                          "cannot remove " + host::utf8FromPath(file) + ": " + error.message());
}

} // namespace

DemoDatabase::Outcome DemoDatabase::ensure(const fs::path& sessionFolder,
                                           const SampleParameters& parameters)
{
    std::error_code error;
    if (fs::create_directories(sessionFolder, error))
        fs::permissions(sessionFolder, fs::perms::owner_all, error);
    if (error)
        throw host::Fault(host::Fault::FileAccess, "cannot create the folder "
                                                       + host::utf8FromPath(sessionFolder) + ": "
                                                       + error.message());

    const fs::path file = fs::absolute(sessionFolder / FileName);
    const bool exists = fs::exists(fs::symlink_status(file));
    if (exists && holdsSample(file, parameters))
        return {file, false};

    const host::DatabaseContent content = SampleData::generate(parameters);
    if (!exists) {
        DatabaseFile::create(file, content);
        return {file, true};
    }
    // A rebuild left unfinished by an earlier run is only ever this program's own file.
    fs::path replacement = file;
    replacement += ".rebuild";
    removeIfPresent(replacement);
    DatabaseFile::create(replacement, content);
    // The old file's journal files must not be applied to the new database.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path journal = file;
        journal += suffix;
        removeIfPresent(journal);
    }
    fs::rename(replacement, file, error);
    if (error)
        throw host::Fault(host::Fault::FileAccess,
                          "cannot replace " + host::utf8FromPath(file) + ": " + error.message());
    return {file, true};
}

} // namespace cmhost::cli
