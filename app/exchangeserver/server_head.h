#pragma once

#include <cstddef>
#include <string_view>

namespace exchange {

// The most a request may bring before the server answers it. The exchange's requests are a request
// line and a few headers; nothing needs a body.
struct RequestBounds {
    std::size_t requestLineBytes = 8192;
    std::size_t headBytes = 16 * 1024;
    std::size_t headerLines = 64;
    std::size_t bodyBytes = 8 * 1024;
};

// Where a request's head stands after the bytes received so far.
struct HeadScan {
    enum class State { Incomplete, Complete, Refused };
    State state = State::Incomplete;
    // Complete: the head's length up to and including its empty line, and the body announced by
    // Content-Length.
    std::size_t headBytes = 0;
    std::size_t bodyBytes = 0;
    // Refused: the status that says why (400, 413, 414, 431 or 501).
    int status = 0;
};

// Reads a request head as its bytes arrive, so that a request beyond its bounds is refused as soon
// as it shows, without keeping more of it. It resumes where the last call ended: the whole work for
// a head is linear in its length however it is split.
class HeadReader
{
public:
    explicit HeadReader(const RequestBounds &bounds) : m_bounds(bounds) {}

    // received holds every byte of the request so far, from its first; each call may only add to it.
    HeadScan read(std::string_view received);
    // For the next request on the connection.
    void reset() { *this = HeadReader(m_bounds); }

private:
    HeadScan readLine(std::string_view line, std::size_t end);
    HeadScan readHeader(std::string_view line);
    static HeadScan refuse(int status);

    RequestBounds m_bounds;
    // Where the next line begins, and how far its end has been searched for.
    std::size_t m_lineStart = 0;
    std::size_t m_searched = 0;
    std::size_t m_lines = 0;
    bool m_hasLength = false;
    std::size_t m_bodyBytes = 0;
};

} // namespace exchange
