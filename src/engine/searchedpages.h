#pragma once

#include <QSet>
#include <QString>

// The pages one extraction routine has already handled for the current start address. The list
// starts with one empty entry, so an empty address always counts as handled.
class SearchedPages
{
public:
    SearchedPages() { reset(); }
    void reset()
    {
        m_pages.clear();
        m_pages.insert(QString());
    }
    // True when the page was handled before; otherwise records it and returns false.
    bool seenBefore(const QString &page)
    {
        if (m_pages.contains(page))
            return true;
        m_pages.insert(page);
        return false;
    }
    bool contains(const QString &page) const { return m_pages.contains(page); }

private:
    QSet<QString> m_pages;
};
