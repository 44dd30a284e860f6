/*
 * Makes the temporary folder and keeps its path for std::filesystem use.
 */
#include "TestFolder.h"

#include <stdexcept>

TestFolder::TestFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a test folder");
    m_path = std::filesystem::path(m_dir.path().toStdU16String());
}
