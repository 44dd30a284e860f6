/*
 * Words the outcome of a find for the user: how many contacts were found, then what the lookup
 * mode would make of them. findResultText chooses between three forms: nothing found and nothing
 * to show, a result that would be empty, and a new view with its size. The helpers supply the
 * mode's name and the detail that fits it; they work from the outcome's counts alone and change
 * nothing.
 */
#include "lookup/FindResultText.h"

#include <cstddef>

namespace lookup {

namespace {

using conditions::LookupMode;

QString contacts(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 contact")
                      : QStringLiteral("%1 contacts").arg(qulonglong(count));
}

// The mode as the dialog's option names it.
QString modeCaption(LookupMode mode)
{
    switch (mode) {
    case LookupMode::Replace:
        return QStringLiteral("Replace lookup");
    case LookupMode::Add:
        return QStringLiteral("Add to lookup");
    case LookupMode::Narrow:
        return QStringLiteral("Narrow lookup");
    case LookupMode::Remove:
        return QStringLiteral("Remove from lookup");
    }
    return {};
}

// What the new view shows beside its size: where its contacts come from.
QString shownContactsDetail(const conditions::LookupOutcome& outcome)
{
    // An outcome without a current count is worded as a lookup of 0 contacts.
    const std::size_t current = outcome.current.value_or(0);
    const std::size_t alsoFound = outcome.currentAlsoFound();
    switch (outcome.mode) {
    case LookupMode::Replace:
        return {};
    case LookupMode::Add:
        if (outcome.found == 0)
            return QStringLiteral(" (the current lookup as it is)");
        // With 5 contacts in the current lookup and 4 found, 1 of them already in it, this reads
        // "5 already in the current lookup, 3 added". The subtraction is unsigned, so it needs
        // alsoFound to be no larger than found.
        return QStringLiteral(" (%1 already in the current lookup, %2 added)")
            .arg(qulonglong(current))
            .arg(qulonglong(outcome.found - alsoFound));
    case LookupMode::Narrow:
        return QStringLiteral(" (%1 of the current lookup's %2 stay)")
            .arg(qulonglong(alsoFound))
            .arg(qulonglong(current));
    case LookupMode::Remove:
        if (alsoFound == 0)
            return QStringLiteral(" (the current lookup as it is)");
        // With 2 of 5 contacts also found, Remove says that 2 of the 5 go, where Narrow says that
        // 2 of the 5 stay.
        return QStringLiteral(" (%1 of the current lookup's %2 go)")
            .arg(qulonglong(alsoFound))
            .arg(qulonglong(current));
    }
    return {};
}

// Why Narrow or Remove would leave nothing of the current lookup.
QString nothingRemainsDetail(const conditions::LookupOutcome& outcome)
{
    const std::size_t current = outcome.current.value_or(0);
    // Tested first, because the sentences below speak of contacts that were or were not found, and
    // an empty lookup has none.
    if (current == 0)
        return QStringLiteral("the current lookup is empty.");
    if (current == 1) {
        // Any mode but Narrow gets the wording for Remove, here and in the pattern below. A single
        // contact has its own sentences, as "none of" and "all of" need a plural.
        return outcome.mode == LookupMode::Narrow
                   ? QStringLiteral("the current lookup's 1 contact was not found.")
                   : QStringLiteral("the current lookup's 1 contact was found.");
    }
    const QString pattern = outcome.mode == LookupMode::Narrow
                                ? QStringLiteral("none of the current lookup's %1 was found.")
                                : QStringLiteral("all of the current lookup's %1 were found.");
    return pattern.arg(contacts(current));
}

} // namespace

QString findResultText(const conditions::LookupOutcome& outcome)
{
    // OK then reports that nothing was found, and the host is left as it is.
    if (outcome.shown() == 0 && outcome.found == 0)
        return QStringLiteral("No contacts found: OK would change nothing.");
    // When nothing was found here, there is still something to show, as the case with neither has
    // already returned.
    const QString found = outcome.found == 0 ? QStringLiteral("No contacts found. ")
                                             : contacts(outcome.found) + QStringLiteral(" found. ");
    const QString mode = modeCaption(outcome.mode) + QStringLiteral(": ");
    // Contacts were found if this holds, so the text has to explain why none of them would be in
    // the view.
    if (outcome.shown() == 0)
        return found + mode + nothingRemainsDetail(outcome)
               + QStringLiteral(" No contacts would remain.");
    return found + mode + QStringLiteral("the new view will show ") + contacts(outcome.shown())
           + shownContactsDetail(outcome) + QLatin1Char('.');
}

QString changedSinceFindText()
{
    return QStringLiteral("Changed since Find: OK will read the host again.");
}

} // namespace lookup
