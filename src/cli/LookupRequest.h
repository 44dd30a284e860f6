#pragma once

#include "conditions/LookupMode.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

// What `orvalen lookup` is asked to do.
struct LookupRequest {
    // Every contact with a sales/opportunity record, or the contacts that the conditions in
    // `conditionsFile` find.
    bool allContacts = false;
    QString conditionsFile;
    conditions::LookupMode mode = conditions::LookupMode::Replace;
    // Find the contacts and tell them, but leave the host as it is.
    bool dryRun = false;
    bool json = false;
};

// The arguments that follow "lookup": a request, or what is wrong with them (`problem`), or
// neither when help was asked for.
struct ParsedLookupArguments {
    std::optional<LookupRequest> request;
    QString problem;
};
ParsedLookupArguments parseLookupArguments(const QStringList& arguments);

// The mode's name on the command line and in the output: "replace", "add" or "narrow".
QString modeName(conditions::LookupMode mode);

} // namespace cli
