// The command line's arguments after `orvalen lookup`, up to the request that reaches the host.
// The input is the arguments, each ended by a NUL byte, as the system hands them over.
#include "FuzzChecks.h"

#include "cli/LookupRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace {

// A problem names one argument, cut short (its control characters are escaped where it is
// written out): it stays one short line however long the arguments.
constexpr qsizetype LongestProblem = 200;

void requireSound(const cli::ParsedLookupArguments& parsed, std::string_view text)
{
    fuzz::require(parsed.problem.size() <= LongestProblem, "a problem quotes an argument cut short",
                  parsed.problem.toStdString());
    fuzz::require(!(parsed.request && !parsed.problem.isEmpty()),
                  "a request comes without a problem", text);
    if (parsed.request) {
        fuzz::require(parsed.request->allContacts == parsed.request->conditionsFile.isEmpty(),
                      "a request takes either every contact or a conditions file", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    QStringList arguments;
    QList<QByteArray> nativeArguments;
    for (const auto& piece : fuzz::piecesOf(text)) {
        nativeArguments.append(QByteArray::fromStdString(piece));
        arguments.append(QString::fromStdString(piece));
    }
    requireSound(cli::parseLookupArguments(arguments, nativeArguments), text);
    // Where the system hands the arguments over as text only (Windows).
    requireSound(cli::parseLookupArguments(arguments), text);
    return 0;
}
