#include "server_routes.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "server_store.h"

namespace exchange {
namespace {
constexpr char PlainText[] = "text/plain; charset=utf-8";
// The operator's log stops growing here; notices are refused until the operator empties it.
constexpr std::uintmax_t MaxNoticeLogBytes = 16 * 1024 * 1024;

void answer(httplib::Response &res, int status, const char *text)
{
    res.status = status;
    res.set_content(text, PlainText);
}

std::string utcNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

void listSites(SiteStore &store, const httplib::Request &req, httplib::Response &res)
{
    const std::string category = req.matches[1];
    if (!IsCategory(category))
        return answer(res, 404, "No such category\n");
    res.set_content(SitesListText(store.approved(category)), PlainText);
}

void submit(SiteStore &store, const httplib::Request &req, httplib::Response &res)
{
    const std::string category = req.matches[1];
    if (!IsCategory(category))
        return answer(res, 404, "No such category\n");
    const std::optional<Site> site = ParseSubmission(req.get_param_value("parameter"));
    if (!site)
        return answer(res, 400, "Refused: not an address*description*** entry within its bounds\n");
    if (store.addPending(category, *site) == SiteStore::Added::Full)
        return answer(res, 503, "Refused: too many entries wait for approval\n");
    answer(res, 200, "Received\n");
}

class NoticeLog
{
public:
    explicit NoticeLog(std::string path) : m_path(std::move(path)) {}

    void take(const httplib::Request &req, httplib::Response &res)
    {
        const std::optional<std::string> text = NoticeLogText(req.get_param_value("parameter"));
        if (!text)
            return answer(res, 400, "Refused: not a notice within its bounds\n");
        std::lock_guard lock(m_mutex);
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(m_path, error);
        if (!error && size >= MaxNoticeLogBytes)
            return answer(res, 503, "Refused: the notice log is full\n");
        std::ofstream log(m_path, std::ios::app | std::ios::binary);
        log << utcNow() << '\t' << req.remote_addr << '\t' << *text << '\n';
        if (!log.flush())
            return answer(res, 500, "The notice could not be kept\n");
        answer(res, 200, "Received\n");
    }

private:
    std::string m_path;
    std::mutex m_mutex;
};
} // namespace

void AddExchangeRoutes(httplib::Server &server, SiteStore &store, const std::string &noticeLog)
{
    auto notices = std::make_shared<NoticeLog>(noticeLog);
    server.Get(R"(/(\d\d)/sites\.dat)",
               [&store](const httplib::Request &req, httplib::Response &res) { listSites(store, req, res); });
    server.Get(R"(/(\d\d)/script\.php)",
               [&store](const httplib::Request &req, httplib::Response &res) { submit(store, req, res); });
    server.Get("/admin/script.php",
               [notices](const httplib::Request &req, httplib::Response &res) { notices->take(req, res); });
    server.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty())
            res.set_content(res.status == 404 ? "Not found\n" : "Refused\n", PlainText);
    });
}

} // namespace exchange
