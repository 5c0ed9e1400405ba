/*
 * Keeps the entries in an SQLite database through two connections: m_write for every change and
 * m_read for the listing queries, each with its own mutex. The constructor prepares the private
 * directory and file, switches to WAL journaling, creates the table and only then opens the read
 * connection. Each method prepares a statement, binds its values and runs it through eachRow or
 * change. Busy or locked codes become StoreBusy and any other failure a std::runtime_error, while
 * Statement finalizes on every path.
 */
#include "server_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "server_files.h"

namespace exchange {
namespace {
// Each connection waits up to 5 s for another's lock before SQLite reports busy.
constexpr int BusyWaitMs = 5000;

// Which waiting entries a PendingFilter takes, its values bound as ?1 to ?3.
constexpr char FilterWhere[] = " WHERE approved = 0 AND (?1 = '' OR lower(address) GLOB lower(?1))"
                               " AND (?2 IS NULL OR submitted >= datetime('now', ?2))"
                               " AND (?3 IS NULL OR submitted < datetime('now', ?3))";

struct Finalize {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

[[noreturn]] void fail(sqlite3 *db, int rc)
{
    // Extended result codes keep the primary code in the low byte, so SQLITE_BUSY_SNAPSHOT, for
    // example, still counts as busy.
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw StoreBusy(sqlite3_errstr(rc));
    throw std::runtime_error(sqlite3_errmsg(db));
}

Statement prepare(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr); rc != SQLITE_OK)
        fail(db, rc);
    return Statement(statement);
}

void bind(sqlite3_stmt *statement, int index, const std::string &text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, which bindAge relies on when it passes a
    // temporary string.
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void bindAge(sqlite3_stmt *statement, int index, const std::optional<long long> &seconds)
{
    if (seconds)
        bind(statement, index, "-" + std::to_string(*seconds) + " seconds");
    else
        sqlite3_bind_null(statement, index);
}

Statement prepareFiltered(sqlite3 *db, const std::string &head, const PendingFilter &filter, const char *tail = "")
{
    // tail follows the WHERE clause, so an ORDER BY can come after the filter.
    Statement statement = prepare(db, head + FilterWhere + tail);
    bind(statement.get(), 1, filter.addressPattern);
    bindAge(statement.get(), 2, filter.newerThanSeconds);
    bindAge(statement.get(), 3, filter.olderThanSeconds);
    return statement;
}

std::string column(sqlite3_stmt *statement, int index)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
    // A NULL column yields an empty string, and the length comes from sqlite3_column_bytes rather
    // than a terminator.
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, index))) : std::string();
}

// Steps through the rows of a query, handing each to take.
template <typename Take> void eachRow(sqlite3 *db, sqlite3_stmt *statement, Take take)
{
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        take(statement);
    // Any end other than SQLITE_DONE throws, even after some rows were handed to take.
    if (rc != SQLITE_DONE)
        fail(db, rc);
}

// Runs a statement that changes rows; the number it changed.
int change(sqlite3 *db, sqlite3_stmt *statement)
{
    if (const int rc = sqlite3_step(statement); rc != SQLITE_DONE)
        fail(db, rc);
    // sqlite3_changes reports the connection's latest statement, which is this one because callers
    // hold the connection's mutex.
    return sqlite3_changes(db);
}

void execute(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    // The message from sqlite3_exec is freed unread; fail takes its text from sqlite3_errmsg
    // instead.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        fail(db, rc);
}

long long count(sqlite3 *db, const char *sql)
{
    long long n = 0;
    // n keeps the first column of the last row, which for a COUNT(*) query is its only row.
    eachRow(db, prepare(db, sql).get(), [&](sqlite3_stmt *row) { n = sqlite3_column_int64(row, 0); });
    return n;
}
} // namespace

SiteStore::SiteStore(const std::string &dataDir)
{
    MakePrivateDirectory(dataDir);
    const std::string file = (std::filesystem::path(dataDir) / "exchange.sqlite").string();
    // The database's journal files take the mode of the database file.
    TouchPrivateFile(file);
    // WAL lets the read connection go on reading while the write connection holds a change.
    open(m_write, file);
    execute(m_write.db, "PRAGMA journal_mode=WAL");
    execute(m_write.db,
            "CREATE TABLE IF NOT EXISTS sites (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT NOT NULL, "
            "address TEXT NOT NULL, description TEXT NOT NULL, approved INTEGER NOT NULL DEFAULT 0, "
            "submitted TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP, UNIQUE (category, address))");
    // Opened after the table exists, so the read connection never sees a database without it.
    open(m_read, file);
}

SiteStore::~SiteStore() = default;

SiteStore::Connection::~Connection()
{
    sqlite3_close(db);
}

void SiteStore::open(Connection &c, const std::string &file)
{
    if (sqlite3_open(file.c_str(), &c.db) != SQLITE_OK) {
        // sqlite3_open can leave a handle even when it fails; the Connection destructor closes it.
        const std::string message = c.db ? sqlite3_errmsg(c.db) : "out of memory";
        throw std::runtime_error(file + ": " + message);
    }
    sqlite3_busy_timeout(c.db, BusyWaitMs);
}

SiteStore::Added SiteStore::addPending(const std::string &category, const Site &site)
{
    std::lock_guard lock(m_write.mutex);
    sqlite3 *db = m_write.db;
    // The limit counts waiting entries in every category together.
    if (count(db, "SELECT COUNT(*) FROM sites WHERE approved = 0") >= MaxPending)
        return Added::Full;
    const Statement insert =
        prepare(db, "INSERT OR IGNORE INTO sites (category, address, description) VALUES (?1, ?2, ?3)");
    bind(insert.get(), 1, category);
    bind(insert.get(), 2, site.address);
    bind(insert.get(), 3, site.description);
    return change(db, insert.get()) > 0 ? Added::Stored : Added::Known;
}

std::vector<Site> SiteStore::approved(const std::string &category)
{
    std::lock_guard lock(m_read.mutex);
    const Statement select =
        prepare(m_read.db, "SELECT address, description FROM sites WHERE approved = 1 AND category = ?1 ORDER BY id");
    bind(select.get(), 1, category);
    std::vector<Site> sites;
    eachRow(m_read.db, select.get(), [&](sqlite3_stmt *row) { sites.push_back({column(row, 0), column(row, 1)}); });
    return sites;
}

std::vector<Entry> SiteStore::pending(const PendingFilter &filter)
{
    std::lock_guard lock(m_read.mutex);
    const Statement select =
        prepareFiltered(m_read.db, "SELECT id, category, address, description FROM sites", filter, " ORDER BY id");
    std::vector<Entry> entries;
    eachRow(m_read.db, select.get(), [&](sqlite3_stmt *row) {
        entries.push_back({sqlite3_column_int64(row, 0), column(row, 1), {column(row, 2), column(row, 3)}});
    });
    return entries;
}

int SiteStore::rejectPending(const PendingFilter &filter)
{
    std::lock_guard lock(m_write.mutex);
    // FilterWhere restricts the delete to waiting entries, so approved ones stay.
    return change(m_write.db, prepareFiltered(m_write.db, "DELETE FROM sites", filter).get());
}

bool SiteStore::approve(long long id)
{
    std::lock_guard lock(m_write.mutex);
    // approved = 0 makes approving an already approved id return false.
    const Statement update = prepare(m_write.db, "UPDATE sites SET approved = 1 WHERE id = ?1 AND approved = 0");
    sqlite3_bind_int64(update.get(), 1, id);
    return change(m_write.db, update.get()) > 0;
}

bool SiteStore::remove(long long id)
{
    std::lock_guard lock(m_write.mutex);
    const Statement erase = prepare(m_write.db, "DELETE FROM sites WHERE id = ?1");
    sqlite3_bind_int64(erase.get(), 1, id);
    return change(m_write.db, erase.get()) > 0;
}

} // namespace exchange
