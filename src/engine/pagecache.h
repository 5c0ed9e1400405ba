#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <deque>
#include <optional>

// The answer a page gave: its text and the header of the answer, or why it could not be read.
struct CachedPage {
    QString text;
    QString header;
    // Empty when the page was read.
    QString failure;
};

// The pages a scan run has read, by address, so that a later pass of the run takes a page from
// here instead of asking the server again. Bounded by a budget of bytes (two per character of what
// a page holds): the page kept longest goes first. Owned by the Engine; a scan clears it when it
// begins and when it ends.
class PageCache
{
public:
    static constexpr qint64 DefaultBudgetBytes = 32 * 1024 * 1024;

    explicit PageCache(qint64 budgetBytes = DefaultBudgetBytes) : m_budget(budgetBytes) {}

    std::optional<CachedPage> find(const QString &address) const;
    bool contains(const QString &address) const { return m_pages.contains(address); }
    // Keeps page for address in place of what was kept for it; a page larger than the whole budget
    // is not kept.
    void insert(const QString &address, const CachedPage &page);
    void clear();
    qint64 bytes() const { return m_bytes; }

private:
    // A text whose characters all fit in one byte each (most pages and every header) is held in half
    // the room; the budget still counts two bytes a character, so what is kept does not depend on it.
    struct Text {
        QString wide;
        QByteArray latin1;
    };
    struct Entry {
        Text text;
        Text header;
        QString failure;
        qint64 bytes = 0;
    };
    static Text pack(const QString &text);
    static QString unpack(const Text &text);
    void remove(const QString &address);

    qint64 m_budget;
    qint64 m_bytes = 0;
    QHash<QString, Entry> m_pages;
    // Addresses, the oldest first.
    std::deque<QString> m_order;
};
