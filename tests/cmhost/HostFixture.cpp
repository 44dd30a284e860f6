/*
 * Supplies test data and file helpers. sampleContent builds a small content in memory,
 * makeDatabase turns a content into a file through DatabaseFile::create, and readFile and
 * writeFile handle raw bytes for tests that look at or prepare files directly.
 */
#include "HostFixture.h"

#include "host/cmhost/DatabaseFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fixture {

using cmhost::SaleRecord;
using host::makeDateTime;

cmhost::DatabaseContent sampleContent()
{
    cmhost::DatabaseContent content;
    content.contacts = {{"ZZZZZZ000001", "Zoe", "Acme"},
                        {"AAAAAA000002", "Al", ""},
                        {"MMMMMM000003", "Mo", "Mo & Co"},
                        {"BBBBBB000004", "Bo", "Bo Ltd"}};

    // The empty competitor here is a text that is present, unlike the {} in `fourth`, which is a
    // missing value; readers must keep the two apart.
    SaleRecord first{"S00000000009", "ZZZZZZ000001", "Widget", "New", "", "Prospect",
                     50.0, 3.0, 1200.5, makeDateTime(2024, 2, 29)};
    SaleRecord empty{"S00000000002", "AAAAAA000002", {}, {}, {}, {}, {}, {}, {}, {}};
    SaleRecord third{"S00000000005", "ZZZZZZ000001", "Gadget", "Renewal", "Rival Co", "Won",
                     0.0, 1.0, -5.0, makeDateTime(2024, 3, 1, 13, 45, 10)};
    SaleRecord fourth{"S00000000001", "MMMMMM000003", "Widget", "New", {}, "Lost",
                      100.0, 2.5, 0.0, makeDateTime(1999, 12, 31, 23, 59, 59)};
    content.sales = {first, empty, third, fourth};

    content.products = {"Widget", "Gadget", "Gizmo"};
    content.types = {"New", "Renewal"};
    content.properties = {{"seed", "7"}, {"contacts", "4"}};
    return content;
}

std::vector<std::string> sampleContactIds()
{
    // Must be kept in step with the contacts of sampleContent by hand, in the same order.
    return {"ZZZZZZ000001", "AAAAAA000002", "MMMMMM000003", "BBBBBB000004"};
}

Folder::Folder()
{
    // QTemporaryDir reports a failure only through isValid, so it is turned into an exception
    // before a test uses the path.
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a test folder");
}

std::filesystem::path Folder::path() const
{
    return std::filesystem::path(m_dir.path().toStdString());
}

std::filesystem::path makeDatabase(const std::filesystem::path& file,
                                   const cmhost::DatabaseContent& content)
{
    cmhost::DatabaseFile::create(file, content);
    return file;
}

std::string readFile(const std::filesystem::path& file)
{
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty text,
    // not an error.
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    // Also catches a file that could not be opened, for example in a missing folder.
    if (!stream)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace fixture
