/*
 * Makes a folder under a random name for a test and deletes it with its content at the end.
 */
#include "ScratchFolder.h"

#include "host/Utf8Path.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder()
{
    std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "orvalen-test-";
        for (int i = 0; i < 12; ++i)
            name += "0123456789abcdef"[digit(device)];
        const fs::path candidate = fs::temp_directory_path() / name;
        // create_directory returns false when the folder already exists, so a taken name leads to
        // another try; other errors throw at once instead of using up the 100 attempts.
        if (fs::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("no free name for a scratch folder");
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored; // a folder left behind must not end the test run
    fs::remove_all(m_path, ignored);
}

std::string ScratchFolder::file(const std::string& name) const
{
    return host::utf8FromPath(m_path / name);
}
