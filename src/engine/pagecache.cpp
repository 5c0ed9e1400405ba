/*
 * Keeps pages by address under a byte budget with first-in, first-out eviction: insert replaces
 * the old entry, drops the oldest until the page fits, and packs texts as Latin-1 where they fit;
 * find unpacks them.
 */
#include "engine/pagecache.h"

#include <algorithm>

namespace {
qint64 bytesOf(const CachedPage &page)
{
    // Two bytes per character of text, header and failure: a 1,000-character page with a
    // 200-character header counts 2,400.
    return 2 * (qint64(page.text.size()) + page.header.size() + page.failure.size());
}

bool fitsLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}
} // namespace

PageCache::Text PageCache::pack(const QString &text)
{
    if (text.isEmpty() || !fitsLatin1(text))
        return {text, {}};
    return {{}, text.toLatin1()};
}

QString PageCache::unpack(const Text &text)
{
    return text.latin1.isNull() ? text.wide : QString::fromLatin1(text.latin1);
}

std::optional<CachedPage> PageCache::find(const QString &address) const
{
    const auto it = m_pages.constFind(address);
    if (it == m_pages.cend())
        return std::nullopt;
    return CachedPage{unpack(it->text), unpack(it->header), it->failure};
}

void PageCache::insert(const QString &address, const CachedPage &page)
{
    // Removing first frees the old entry's bytes and keeps each address once in m_order.
    remove(address);
    const qint64 bytes = bytesOf(page);
    if (bytes > m_budget)
        return;
    // Ends because bytes is within the budget: removing every entry leaves m_bytes at 0.
    while (m_bytes + bytes > m_budget)
        remove(m_order.front());
    m_pages.insert(address, Entry{pack(page.text), pack(page.header), page.failure, bytes});
    m_order.push_back(address);
    m_bytes += bytes;
}

void PageCache::clear()
{
    m_pages.clear();
    m_order.clear();
    m_bytes = 0;
}

void PageCache::remove(const QString &address)
{
    const auto it = m_pages.find(address);
    if (it == m_pages.end())
        return;
    m_bytes -= it->bytes;
    m_pages.erase(it);
    m_order.erase(std::find(m_order.begin(), m_order.end(), address));
}
