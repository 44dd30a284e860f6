/*
 * Turns the verdicts gathered on one contact into the output of an explanation, as lines of text
 * or as a JSON object. Both forms take the final answer from wouldShow(), which combines whether
 * the contact was found, whether the current lookup holds it, and the mode, so they can't
 * disagree. Nothing here reads the host or writes a stream: the caller fills the ExplainedContact
 * first and prints what comes back.
 */
#include "cli/ContactExplanationOutput.h"

#include "cli/LookupRequest.h"
#include "host/LocalDateTime.h"
#include "host/QuotedText.h"

namespace cli {

namespace {

using conditions::LookupMode;

std::string yesNo(bool yes)
{
    return yes ? "yes" : "no";
}

// Keeps the value's type, so that a script gets a number as a number and an empty field as null; a
// date has no JSON type and goes out as formatted text.
nlohmann::ordered_json jsonValue(const host::Value& value)
{
    switch (value.kind()) {
    case host::Value::Kind::Empty:
        return nullptr;
    case host::Value::Kind::Text:
        return value.text();
    case host::Value::Kind::Number:
        return value.number();
    case host::Value::Kind::Date:
        return host::formatDateTime(value.date());
    }
    return nullptr;
}

std::string recordLine(const conditions::RecordVerdict& record)
{
    // A record without condition verdicts ends after its id, with no colon.
    std::string line = "sales record " + host::printable(record.saleId);
    for (std::size_t i = 0; i < record.conditions.size(); ++i) {
        const conditions::ConditionVerdict& verdict = record.conditions[i];
        line += i == 0 ? ": " : "; ";
        line += "condition " + std::to_string(i + 1) + ", " + host::printable(verdict.field) + " "
                + host::quoted(verdict.value.toText()) + ": " + (verdict.met ? "met" : "not met");
    }
    return line + "\n";
}

} // namespace

// Set logic per mode on two facts. A contact that is found and already in the lookup is shown
// under Replace, Add and Narrow but not under Remove; one in the lookup but not found is shown
// under Add and Remove only.
bool ExplainedContact::wouldShow() const
{
    switch (mode) {
    case LookupMode::Replace:
        return explanation.found;
    case LookupMode::Add:
        return explanation.found || inCurrentLookup;
    case LookupMode::Narrow:
        return explanation.found && inCurrentLookup;
    case LookupMode::Remove:
        return !explanation.found && inCurrentLookup;
    }
    return false;
}

std::string explanationText(const ExplainedContact& contact)
{
    const conditions::ContactExplanation& explanation = contact.explanation;
    std::string text = "contact " + explanation.contactId + "\n";
    if (explanation.records.empty())
        text += "no sales/opportunity records\n";
    for (const conditions::RecordVerdict& record : explanation.records)
        text += recordLine(record);
    text += "found: " + yesNo(explanation.found) + "\n";
    text += "in the current lookup: " + yesNo(contact.inCurrentLookup) + "\n";
    text += "shown with --mode " + modeName(contact.mode).toStdString() + ": "
            + yesNo(contact.wouldShow()) + "\n";
    return text;
}

nlohmann::ordered_json explanationJson(const ExplainedContact& contact)
{
    const conditions::ContactExplanation& explanation = contact.explanation;
    auto records = nlohmann::ordered_json::array();
    for (const conditions::RecordVerdict& record : explanation.records) {
        auto verdicts = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < record.conditions.size(); ++i) {
            const conditions::ConditionVerdict& verdict = record.conditions[i];
            nlohmann::ordered_json condition;
            // Counted from 1, as in the text form, so the first condition is 1 and not 0.
            condition["condition"] = i + 1;
            condition["field"] = verdict.field;
            condition["value"] = jsonValue(verdict.value);
            condition["met"] = verdict.met;
            verdicts.push_back(std::move(condition));
        }
        nlohmann::ordered_json entry;
        entry["id"] = record.saleId;
        entry["conditions"] = std::move(verdicts);
        // Only the JSON form carries this; the text lines leave it out.
        entry["counts"] = record.counts;
        records.push_back(std::move(entry));
    }
    // The ordered type keeps keys as inserted, so the order of these assignments is the order in
    // the output.
    nlohmann::ordered_json result;
    result["contact"] = explanation.contactId;
    result["mode"] = modeName(contact.mode).toStdString();
    result["records"] = std::move(records);
    result["found"] = explanation.found;
    result["in_current_lookup"] = contact.inCurrentLookup;
    result["would_show"] = contact.wouldShow();
    return result;
}

} // namespace cli
