#pragma once

#include <httplib.h>

#include <string>

namespace exchange {

// cpp-httplib's request handling without its sockets: the front hands over a complete request that
// it has already read within its bounds, and sends the answer itself. Routes, parsing and answers
// are httplib's.
class ExchangeHttp : public httplib::Server
{
public:
    // The answer to one whole request from peer. keepOpen tells whether the connection may serve
    // another request: not after last, nor when the client asked to close.
    std::string answer(const std::string &request, const std::string &peer, bool last, bool &keepOpen);
};

} // namespace exchange
