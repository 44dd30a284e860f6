#pragma once

#include "conditions/LookupMode.h"

#include <QString>
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace cli {

// What `orvalen lookup` is asked to do.
struct LookupRequest {
    // Every contact with a sales/opportunity record, or the contacts that the conditions in
    // `conditionsFile` find.
    bool allContacts = false;
    // As the user's messages name it, and as the system names it: on a system whose file names
    // are bytes, a name that is no valid text has no QString that names the file. An empty
    // `conditionsPath` is the file that `conditionsFile` names. "-" is standard input (a file of
    // that name is "./-").
    QString conditionsFile;
    std::filesystem::path conditionsPath;
    conditions::LookupMode mode = conditions::LookupMode::Replace;
    // Find the contacts and tell them, but leave the host as it is.
    bool dryRun = false;
    // Tell only how many contacts the host would show (a dry run).
    bool count = false;
    // Tell, for this contact, why the host would show it or not (a dry run); empty when not
    // asked. Always a well-formed contact ID.
    std::string explainContact;
    // An item that the host's list for its field does not hold is a problem, not a warning.
    bool strict = false;
    bool json = false;
};

// The arguments that follow "lookup": a request, or what is wrong with them (`problem`), or
// neither when help was asked for. `nativeArguments`, where given, are the same arguments as the
// system handed them over, for the file names among them.
struct ParsedLookupArguments {
    std::optional<LookupRequest> request;
    QString problem;
};
ParsedLookupArguments parseLookupArguments(const QStringList& arguments,
                                           const QList<QByteArray>& nativeArguments = {});

// The mode's name on the command line and in the output: "replace", "add", "narrow" or
// "remove".
QString modeName(conditions::LookupMode mode);

} // namespace cli
