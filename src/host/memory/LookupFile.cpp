/*
 * Turns a lookup into text and back, and moves that text to and from disk. Writing puts the text
 * into a temporary file in the target's folder and renames it over the target once the stream has
 * closed without error, so a failed write leaves the former file as it was. Reading loads the
 * whole file and parses it strictly: one bad line rejects it all. Faults name the caller's path,
 * not the temporary one.
 */
#include "host/memory/LookupFile.h"

#include "host/ContactId.h"
#include "host/Fault.h"
#include "host/Utf8Path.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <system_error>

namespace memoryhost::LookupFile {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void cannotWrite(const std::string& path, const std::string& why)
{
    throw host::Fault(host::Fault::FileAccess, "Cannot write " + path + ": " + why);
}

[[noreturn]] void cannotRead(const std::string& path, const std::string& why)
{
    throw host::Fault(host::Fault::FileAccess, "Cannot read the lookup file " + path + ": " + why);
}

[[noreturn]] void malformed(const std::string& path, const std::string& why)
{
    throw host::Fault(host::Fault::HostCallFailed,
                      "The file " + path + " is not a lookup file of this host (" + why + ")");
}

std::string format(const host::Lookup& lookup)
{
    std::string text = std::string(Header) + "\n";
    if (lookup.all)
        return text + "all\n";
    // Each ID takes its own length plus one for the line break, so three 12-character IDs reserve
    // 39 more bytes.
    text.reserve(text.size() + lookup.contactIds.size() * (host::ContactId::Length + 1));
    for (const auto& id : lookup.contactIds)
        text.append(id).append("\n");
    return text;
}

host::Lookup parse(std::string_view text, const std::string& path)
{
    // A file cut off in the middle of its last line is rejected here, as is an empty one. The loop
    // below relies on this: each `start` has a line break after it, so `end` is never npos, and
    // `lines` gets at least one entry.
    if (text.empty() || text.back() != '\n')
        malformed(path, "it does not end with a line break");
    std::vector<std::string_view> lines;
    // For "ab\ncd\n" the first pass takes 0 to 2 and the second 3 to 5; `start` is then 6, the
    // size, and the loop ends.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.front() != Header)
        malformed(path, std::string("the first line is not \"") + Header + "\"");
    if (lines.size() == 2 && lines[1] == "all")
        return host::Lookup::allContacts();
    host::Lookup lookup = host::Lookup::of({});
    lookup.contactIds.reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!host::ContactId::isWellFormed(lines[i]))
            malformed(path, "line " + std::to_string(i + 1) + " is not a 12-character ID");
        lookup.contactIds.emplace_back(lines[i]);
    }
    return lookup;
}

// A name beside `target` that nothing stands at. The name is random, so two writers do not meet.
fs::path freeNameBeside(const fs::path& target)
{
    static std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    // A bare file name has no parent path and means the current folder. Staying in the target's
    // folder lets the later rename work within one file system.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".memoryhost-";
        for (int i = 0; i < 12; ++i)
            name += "0123456789abcdef"[digit(device)];
        const fs::path candidate = folder / (name + ".tmp");
        std::error_code error;
        // symlink_status does not follow links, so a dangling link counts as taken. An error other
        // than "not found" also fails this test.
        if (fs::symlink_status(candidate, error).type() == fs::file_type::not_found)
            return candidate;
    }
    return {};
}

} // namespace

void write(const std::string& path, const host::Lookup& lookup)
{
    const fs::path target = host::pathFromUtf8(path);
    const fs::path temporary = freeNameBeside(target);
    if (temporary.empty())
        cannotWrite(path, "no free name for a new file beside it");
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream)
            cannotWrite(path, std::strerror(errno));
        const std::string text = format(lookup);
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
        stream.close();
        if (stream.fail()) {
            // Kept before the remove, which may change errno.
            const std::string why = std::strerror(errno);
            std::error_code ignored;
            fs::remove(temporary, ignored);
            cannotWrite(path, why);
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored; // the rename's error is the one to report
        fs::remove(temporary, ignored);
        cannotWrite(path, error.message());
    }
}

host::Lookup read(const std::string& path)
{
    const fs::path file = host::pathFromUtf8(path);
    std::error_code error;
    const auto status = fs::status(file, error);
    if (error)
        cannotRead(path, error.message());
    // Checked up front because on some platforms a folder opens as a stream and fails only when
    // read.
    if (!fs::is_regular_file(status))
        cannotRead(path, "it is not a file");
    // Binary mode keeps line ends as stored, so a file with "\r\n" fails at the header comparison.
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        cannotRead(path, std::strerror(errno));
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad())
        cannotRead(path, std::strerror(errno));
    return parse(text, path);
}

} // namespace memoryhost::LookupFile
