#pragma once

#include <mutex>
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

// The exchange's entries in an SQLite file under the data directory. New entries wait as pending
// until the operator approves them; only approved entries are listed. Every text reaches the
// database as a bound value, never as part of a statement. Safe to use from several threads; the
// operator's commands may run in another process at the same time.
class SiteStore
{
public:
    enum class Added { Stored, Known, Full };

    // Opens or creates the store in directory dataDir; throws std::runtime_error when it cannot.
    explicit SiteStore(const std::string &dataDir);
    ~SiteStore();
    SiteStore(const SiteStore &) = delete;
    SiteStore &operator=(const SiteStore &) = delete;

    // Keeps a submission as pending; an address the category already has is not kept twice, and
    // nothing is kept while MaxPending entries wait.
    Added addPending(const std::string &category, const Site &site);
    std::vector<Site> approved(const std::string &category);
    std::vector<Entry> pending();
    // False when no pending entry has this id.
    bool approve(long long id);
    // Removes a pending or approved entry; false when none has this id.
    bool remove(long long id);

    static constexpr int MaxPending = 10000;

private:
    void execute(const char *sql);

    std::mutex m_mutex;
    sqlite3 *m_db = nullptr;
};

} // namespace exchange
