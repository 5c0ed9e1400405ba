#pragma once

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server_entry.h"

struct sqlite3;

namespace exchange {

// An entry as the operator sees it.
struct Entry {
    long long id = 0;
    std::string category;
    Site site;
};

// Which waiting entries an operator's command takes: all of them by default, or those whose address
// matches a pattern ("*" any text, "?" one character; letters compared without regard to case) and
// that were submitted within, or before, a number of seconds ago.
struct PendingFilter {
    std::string addressPattern;
    std::optional<long long> newerThanSeconds;
    std::optional<long long> olderThanSeconds;
};

// The store could not be changed in time because another connection holds it; trying again later
// may succeed.
class StoreBusy : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The exchange's entries in an SQLite file under the data directory. New entries wait as pending
// until the operator approves them; only approved entries are listed. Every text reaches the
// database as a bound value, never as part of a statement. Safe to use from several threads: the
// lists are read on a connection of their own, so that they are served while a change waits for a
// lock. The operator's commands may run in another process at the same time.
class SiteStore
{
public:
    enum class Added { Stored, Known, Full };

    // Opens or creates the store in directory dataDir (created when missing); throws
    // std::runtime_error when it cannot.
    explicit SiteStore(const std::string &dataDir);
    ~SiteStore();
    SiteStore(const SiteStore &) = delete;
    SiteStore &operator=(const SiteStore &) = delete;

    // Keeps a submission as pending; an address the category already has is not kept twice, and
    // nothing is kept while MaxPending entries wait. Throws StoreBusy when the store stays locked.
    Added addPending(const std::string &category, const Site &site);
    std::vector<Site> approved(const std::string &category);
    std::vector<Entry> pending(const PendingFilter &filter = {});
    // Deletes the waiting entries the filter takes; how many.
    int rejectPending(const PendingFilter &filter);
    // False when no pending entry has this id.
    bool approve(long long id);
    // Removes a pending or approved entry; false when none has this id.
    bool remove(long long id);

    static constexpr int MaxPending = 10000;

private:
    struct Connection {
        ~Connection();
        sqlite3 *db = nullptr;
        std::mutex mutex;
    };
    static void open(Connection &c, const std::string &file);

    // Changes on one connection; the lists are read on the other.
    Connection m_write;
    Connection m_read;
};

} // namespace exchange
