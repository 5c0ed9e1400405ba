#include "download/stagedfile.h"

#include <QFile>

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

void StagedFile::moveAsideOnCommit(const QString &existing, const QString &aside)
{
    m_existing = existing;
    m_aside = aside;
}

bool StagedFile::commit()
{
    flushBuffer();
    // A file that could not be written whole moves nothing aside; one that cannot be put in place
    // moves the existing file back.
    const bool moved = m_file.error() == QFileDevice::NoError && !m_existing.isEmpty() && !QFile::exists(m_aside) &&
                       QFile::rename(m_existing, m_aside);
    if (m_file.commit())
        return true;
    if (moved)
        QFile::rename(m_aside, m_existing);
    return false;
}

void StagedFile::flushBuffer()
{
    if (m_buffer.isEmpty() || !m_file.isOpen())
        return;
    m_file.write(m_buffer);
    // resize keeps the allocation; clear would give it back.
    m_buffer.resize(0);
}
