#include "engine/pagecache.h"

#include <algorithm>

namespace {
qint64 bytesOf(const CachedPage &page)
{
    return 2 * (qint64(page.text.size()) + page.header.size() + page.failure.size());
}

bool fitsLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}
} // namespace

std::optional<CachedPage> PageCache::find(const QString &address) const
{
    const auto it = m_pages.constFind(address);
    if (it == m_pages.cend())
        return std::nullopt;
    CachedPage page = it->page;
    if (!it->latin1Text.isNull())
        page.text = QString::fromLatin1(it->latin1Text);
    return page;
}

void PageCache::insert(const QString &address, const CachedPage &page)
{
    remove(address);
    const qint64 bytes = bytesOf(page);
    if (bytes > m_budget)
        return;
    while (m_bytes + bytes > m_budget)
        remove(m_order.front());
    Entry entry{page, {}, bytes};
    if (!page.text.isEmpty() && fitsLatin1(page.text)) {
        entry.latin1Text = page.text.toLatin1();
        entry.page.text = QString();
    }
    m_pages.insert(address, std::move(entry));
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
