/*
 * Adds the exchange's three GET routes to an httplib server. AddExchangeRoutes builds one Exchange
 * and hands it to the handler lambdas through a shared_ptr, so it lives as long as any of them.
 * Each handler checks the category or parameter first, then charges the client's hourly share,
 * then uses the store or notice log. Exceptions from handlers reach answerFailure, and the error
 * handler fills a body for any error status left without one.
 */
#include "server_routes.h"

#include <httplib.h>

#include <iostream>
#include <memory>

#include "server_address.h"
#include "server_noticelog.h"
#include "server_ratelimit.h"
#include "server_store.h"

namespace exchange {
namespace {
constexpr char PlainText[] = "text/plain; charset=utf-8";
constexpr int BusyRetrySeconds = 10;

void answer(httplib::Response &res, int status, const char *text)
{
    res.status = status;
    res.set_content(text, PlainText);
}

// Retry-After carries the wait in whole seconds, as HourlyLimit::take returns it.
void answerLater(httplib::Response &res, int status, int seconds, const char *text)
{
    res.set_header("Retry-After", std::to_string(seconds));
    answer(res, status, text);
}

// What the routes share: the store, the notice log and each client's hourly shares.
class Exchange
{
public:
    Exchange(SiteStore &store, const RouteSettings &settings)
        : m_store(store), m_log(settings.noticeLog, settings.keepAddresses), m_submissions(settings.submissionsPerHour),
          m_notices(settings.noticesPerHour)
    {}

    void listSites(const httplib::Request &req, httplib::Response &res)
    {
        // matches[1] holds the two digits captured by the route's pattern; IsCategory decides
        // whether they name a category.
        const std::string category = req.matches[1];
        if (!IsCategory(category))
            return answer(res, 404, "No such category\n");
        res.set_content(SitesListText(m_store.approved(category)), PlainText);
    }

    void submit(const httplib::Request &req, httplib::Response &res)
    {
        const std::string category = req.matches[1];
        if (!IsCategory(category))
            return answer(res, 404, "No such category\n");
        // A malformed submission is refused before the share is charged, so it does not spend the
        // client's share.
        const std::optional<Site> site = ParseSubmission(req.get_param_value("parameter"));
        if (!site)
            return answer(res, 400, "Refused: not an address*description*** entry within its bounds\n");
        // take returns 0 when the client still had a share, otherwise the seconds to wait.
        if (const int wait = m_submissions.take(ClientKey(req.remote_addr)))
            return answerLater(res, 429, wait, "Refused: too many submissions from your address\n");
        // A duplicate (Known) also gets 200 "Received", so the answer does not tell whether the
        // address was already there.
        if (m_store.addPending(category, *site) == SiteStore::Added::Full)
            return answer(res, 503, "Refused: too many entries wait for approval\n");
        answer(res, 200, "Received\n");
    }

    void takeNotice(const httplib::Request &req, httplib::Response &res)
    {
        const std::optional<std::string> text = NoticeLogText(req.get_param_value("parameter"));
        if (!text)
            return answer(res, 400, "Refused: not a notice within its bounds\n");
        if (const int wait = m_notices.take(ClientKey(req.remote_addr)))
            return answerLater(res, 429, wait, "Refused: too many notices from your address\n");
        // The remote address is passed along with each notice; the log was built with
        // keepAddresses.
        switch (m_log.append(*text, req.remote_addr)) {
        case NoticeLog::Kept::Yes:
            return answer(res, 200, "Received\n");
        case NoticeLog::Kept::Full:
            return answer(res, 503, "Refused: the notice log is full\n");
        case NoticeLog::Kept::Failed:
            // Failed falls out of the switch to the 500 answer below, as would any value not
            // listed.
            break;
        }
        answer(res, 500, "The notice could not be kept\n");
    }

private:
    SiteStore &m_store;
    NoticeLog m_log;
    HourlyLimit m_submissions;
    HourlyLimit m_notices;
};

// The client learns that its request failed and whether to try again, never why: the reason goes
// to the operator's console.
void answerFailure(httplib::Response &res, const std::exception_ptr &failure)
{
    // Rethrowing lets the catch clauses sort the failure. StoreBusy derives from
    // std::runtime_error, so it must be caught before std::exception.
    try {
        std::rethrow_exception(failure);
    } catch (const StoreBusy &) {
        // Only a busy store earns a Retry-After; the client sees no error text.
        return answerLater(res, 503, BusyRetrySeconds, "Busy: try again later\n");
    } catch (const std::exception &e) {
        std::cerr << "vantrel-exchange-server: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "vantrel-exchange-server: an unknown failure" << std::endl;
    }
    answer(res, 500, "The request failed\n");
}
} // namespace

void AddExchangeRoutes(httplib::Server &server, SiteStore &store, const RouteSettings &settings)
{
    auto exchange = std::make_shared<Exchange>(store, settings);
    // Only two digits match, so "/7/sites.dat" or "/ab/sites.dat" finds no route and gets
    // httplib's 404.
    server.Get(R"(/(\d\d)/sites\.dat)",
               [exchange](const httplib::Request &req, httplib::Response &res) { exchange->listSites(req, res); });
    server.Get(R"(/(\d\d)/script\.php)",
               [exchange](const httplib::Request &req, httplib::Response &res) { exchange->submit(req, res); });
    server.Get("/admin/script.php",
               [exchange](const httplib::Request &req, httplib::Response &res) { exchange->takeNotice(req, res); });
    server.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr failure) {
        answerFailure(res, failure);
    });
    // Bodies set by the handlers are kept; only an empty one, such as for an unmatched path, gets
    // a short text.
    server.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty())
            res.set_content(res.status == 404 ? "Not found\n" : "Refused\n", PlainText);
    });
}

} // namespace exchange
