/*
 * Turns a saved lookup into text and back. format() and parse() mirror each other: a header line,
 * then either "all" or a count followed by that many IDs. write() puts the formatted text into a
 * temporary file and swaps it in as the last step. read() checks the path, loads the whole file
 * and hands it to parse(), which checks the lines in order and faults at the first that does not
 * fit.
 */
#include "host/cmhost/LookupFile.h"

#include "host/ContactId.h"
#include "host/Fault.h"
#include "host/Utf8Path.h"
#include "host/cmhost/ContactIds.h"
#include "host/cmhost/TemporaryFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace cmhost::LookupFile {

namespace {

[[noreturn]] void malformed(const std::filesystem::path& file, const std::string& why)
{
    throw host::Fault(host::Fault::HostCallFailed,
                      "The file " + host::utf8FromPath(file) + " is not a cmhost lookup file ("
                          + why + ")");
}

// Splits at "\n"; the text must end with one.
std::vector<std::string_view> lines(std::string_view text, const std::filesystem::path& file)
{
    // The views point into the caller's text, which must outlive them. The text ends with a line
    // break after every pass until it is empty, so find() cannot fail: "a\nb\n" gives "a" and "b".
    std::vector<std::string_view> result;
    if (text.empty() || text.back() != '\n')
        malformed(file, "it does not end with a line break");
    while (!text.empty()) {
        const auto end = text.find('\n');
        result.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return result;
}

std::size_t parseCount(std::string_view line, const std::filesystem::path& file)
{
    constexpr std::string_view prefix = "contacts ";
    std::size_t count = 0;
    if (line.substr(0, prefix.size()) != prefix)
        malformed(file, "the second line is neither \"all\" nor \"contacts N\"");
    const auto digits = line.substr(prefix.size());
    // The number must use up the rest of the line: "contacts 2" gives 2, while "contacts 2x",
    // "contacts -2" and a number too large for size_t are faults.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        malformed(file, "the contact count is not a number");
    return count;
}

} // namespace

std::string format(const host::Lookup& lookup)
{
    std::string text = std::string(Header) + "\n";
    if (lookup.all)
        return text + "all\n";
    text += "contacts " + std::to_string(lookup.contactIds.size()) + "\n";
    return text + ContactIds::lines(lookup.contactIds);
}

host::Lookup parse(const std::string& text, const std::filesystem::path& file)
{
    const auto all = lines(text, file);
    if (all.size() < 2 || all[0] != Header)
        malformed(file, std::string("the first line is not \"") + Header + "\"");
    if (all[1] == "all") {
        if (all.size() != 2)
            malformed(file, "lines follow \"all\"");
        return host::Lookup::allContacts();
    }
    const std::size_t count = parseCount(all[1], file);
    // At least two lines are certain here, so the subtraction cannot wrap. Comparing before
    // reserve() makes a huge count in a short file a fault rather than a huge allocation.
    if (all.size() - 2 != count)
        malformed(file, "it holds " + std::to_string(all.size() - 2) + " IDs, not " +
                            std::to_string(count));
    host::Lookup lookup = host::Lookup::of({});
    lookup.contactIds.reserve(count);
    for (std::size_t i = 2; i < all.size(); ++i) {
        if (!host::ContactId::isWellFormed(all[i]))
            malformed(file, "line " + std::to_string(i + 1) + " is not a 12-character ID");
        lookup.contactIds.emplace_back(all[i]);
    }
    return lookup;
}

void write(const std::filesystem::path& file, const host::Lookup& lookup)
{
    TemporaryFile temporary(file);
    // A throw while formatting or writing comes before replace(), so the old file still stands.
    temporary.write(format(lookup));
    temporary.replace(file);
}

host::Lookup read(const std::filesystem::path& file)
{
    const auto cannotRead = [&file](const std::string& why) {
        throw host::Fault(host::Fault::FileAccess,
                          "Cannot read the lookup file " + host::utf8FromPath(file) + ": " + why);
    };
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error)
        cannotRead(error.message());
    if (!std::filesystem::is_regular_file(status))
        cannotRead("it is not a file");
    // Binary mode keeps "\r\n" as it is, so such a file fails the header comparison.
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        cannotRead(std::strerror(errno));
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad())
        cannotRead(std::strerror(errno));
    return parse(text, file);
}

} // namespace cmhost::LookupFile
