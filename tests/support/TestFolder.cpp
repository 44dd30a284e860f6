#include "TestFolder.h"

#include <QFile>

#include <stdexcept>

TestFolder::TestFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a test folder");
    m_path = std::filesystem::path(QFile::encodeName(m_dir.path()).toStdString());
}
