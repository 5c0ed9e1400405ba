#include "download/stagedfile.h"

namespace {
// Small writes cost a system call each; a chunk of 1 KiB per write() would dominate a large download.
constexpr qsizetype BufferBytes = 256 * 1024;
} // namespace

StagedFile::StagedFile(const QString &target) : m_file(target)
{}

bool StagedFile::open()
{
    m_buffer.reserve(BufferBytes);
    return m_file.open(QIODevice::WriteOnly);
}

void StagedFile::write(const QByteArray &chunk)
{
    m_buffer.append(chunk);
    if (m_buffer.size() >= BufferBytes)
        flushBuffer();
}

bool StagedFile::commit()
{
    flushBuffer();
    return m_file.commit();
}

void StagedFile::flushBuffer()
{
    if (m_buffer.isEmpty() || !m_file.isOpen())
        return;
    m_file.write(m_buffer);
    // resize keeps the allocation; clear would give it back.
    m_buffer.resize(0);
}
