/*
 * Points file descriptor 2 at a temporary file and keeps a duplicate of the old one to put back.
 */
#include "StandardErrorCapture.h"

#include <cstdio>
#include <stdexcept>

#include <unistd.h>

StandardErrorCapture::StandardErrorCapture()
{
    if (!m_file.open())
        throw std::runtime_error("cannot create a file for standard error");
    // Text buffered earlier still goes to the old target, not into the capture.
    std::fflush(stderr);
    m_savedError = ::dup(STDERR_FILENO);
    if (m_savedError < 0 || ::dup2(m_file.handle(), STDERR_FILENO) < 0)
        throw std::runtime_error("cannot redirect standard error");
}

StandardErrorCapture::~StandardErrorCapture()
{
    restore();
}

QByteArray StandardErrorCapture::finish()
{
    restore();
    m_file.seek(0);
    return m_file.readAll();
}

void StandardErrorCapture::restore()
{
    // After finish() the destructor finds -1 and does nothing.
    if (m_savedError < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_savedError, STDERR_FILENO);
    ::close(m_savedError);
    m_savedError = -1;
}
