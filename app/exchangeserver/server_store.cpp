#include "server_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace exchange {
namespace {
constexpr int BusyWaitMs = 5000;

struct Finalize {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return Statement(statement);
}

void bind(sqlite3_stmt *statement, int index, const std::string &text)
{
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

std::string column(sqlite3_stmt *statement, int index)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, index))) : std::string();
}

// Runs a statement that changes rows; the number it changed.
int change(sqlite3 *db, sqlite3_stmt *statement)
{
    if (sqlite3_step(statement) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    return sqlite3_changes(db);
}

long long count(sqlite3 *db, const char *sql)
{
    const Statement statement = prepare(db, sql);
    return sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : 0;
}
} // namespace

SiteStore::SiteStore(const std::string &dataDir)
{
    std::filesystem::create_directories(dataDir);
    const std::string file = (std::filesystem::path(dataDir) / "exchange.sqlite").string();
    if (sqlite3_open(file.c_str(), &m_db) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error(file + ": " + message);
    }
    sqlite3_busy_timeout(m_db, BusyWaitMs);
    execute("PRAGMA journal_mode=WAL");
    execute("CREATE TABLE IF NOT EXISTS sites (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT NOT NULL, "
            "address TEXT NOT NULL, description TEXT NOT NULL, approved INTEGER NOT NULL DEFAULT 0, "
            "submitted TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP, UNIQUE (category, address))");
}

SiteStore::~SiteStore()
{
    sqlite3_close(m_db);
}

void SiteStore::execute(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return;
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(message);
}

SiteStore::Added SiteStore::addPending(const std::string &category, const Site &site)
{
    std::lock_guard lock(m_mutex);
    if (count(m_db, "SELECT COUNT(*) FROM sites WHERE approved = 0") >= MaxPending)
        return Added::Full;
    const Statement insert =
        prepare(m_db, "INSERT OR IGNORE INTO sites (category, address, description) VALUES (?1, ?2, ?3)");
    bind(insert.get(), 1, category);
    bind(insert.get(), 2, site.address);
    bind(insert.get(), 3, site.description);
    return change(m_db, insert.get()) > 0 ? Added::Stored : Added::Known;
}

std::vector<Site> SiteStore::approved(const std::string &category)
{
    std::lock_guard lock(m_mutex);
    const Statement select =
        prepare(m_db, "SELECT address, description FROM sites WHERE approved = 1 AND category = ?1 ORDER BY id");
    bind(select.get(), 1, category);
    std::vector<Site> sites;
    while (sqlite3_step(select.get()) == SQLITE_ROW)
        sites.push_back({column(select.get(), 0), column(select.get(), 1)});
    return sites;
}

std::vector<Entry> SiteStore::pending()
{
    std::lock_guard lock(m_mutex);
    const Statement select =
        prepare(m_db, "SELECT id, category, address, description FROM sites WHERE approved = 0 ORDER BY id");
    std::vector<Entry> entries;
    while (sqlite3_step(select.get()) == SQLITE_ROW)
        entries.push_back({sqlite3_column_int64(select.get(), 0),
                           column(select.get(), 1),
                           {column(select.get(), 2), column(select.get(), 3)}});
    return entries;
}

bool SiteStore::approve(long long id)
{
    std::lock_guard lock(m_mutex);
    const Statement update = prepare(m_db, "UPDATE sites SET approved = 1 WHERE id = ?1 AND approved = 0");
    sqlite3_bind_int64(update.get(), 1, id);
    return change(m_db, update.get()) > 0;
}

bool SiteStore::remove(long long id)
{
    std::lock_guard lock(m_mutex);
    const Statement erase = prepare(m_db, "DELETE FROM sites WHERE id = ?1");
    sqlite3_bind_int64(erase.get(), 1, id);
    return change(m_db, erase.get()) > 0;
}

} // namespace exchange
