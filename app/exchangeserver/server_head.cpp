#include "server_head.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace exchange {
namespace {
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A Content-Length value; more than 18 digits is more than any bound, so it is taken as the largest.
bool readLength(std::string_view text, std::size_t &length)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    if (text.size() > 18) {
        length = SIZE_MAX;
        return true;
    }
    length = 0;
    for (char c : text)
        length = length * 10 + std::size_t(c - '0');
    return true;
}
} // namespace

HeadScan HeadReader::refuse(int status)
{
    HeadScan scan;
    scan.state = HeadScan::State::Refused;
    scan.status = status;
    return scan;
}

HeadScan HeadReader::read(std::string_view received)
{
    for (;;) {
        const std::size_t newline = received.find('\n', std::max(m_searched, m_lineStart));
        if (newline == std::string_view::npos) {
            m_searched = received.size();
            // A line that cannot end within its bound is refused before its end arrives.
            if (m_lines == 0 && received.size() > m_bounds.requestLineBytes)
                return refuse(414);
            if (received.size() > m_bounds.headBytes)
                return refuse(431);
            return {};
        }
        std::string_view line = received.substr(m_lineStart, newline - m_lineStart);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const HeadScan scan = readLine(line, newline + 1);
        if (scan.state != HeadScan::State::Incomplete)
            return scan;
        m_lineStart = m_searched = newline + 1;
    }
}

HeadScan HeadReader::readLine(std::string_view line, std::size_t end)
{
    if (m_lines == 0) {
        if (end > m_bounds.requestLineBytes)
            return refuse(414);
        if (line.empty())
            return refuse(400);
        ++m_lines;
        return {};
    }
    if (end > m_bounds.headBytes)
        return refuse(431);
    if (line.empty()) {
        if (m_bodyBytes > m_bounds.bodyBytes)
            return refuse(413);
        HeadScan scan;
        scan.state = HeadScan::State::Complete;
        scan.headBytes = end;
        scan.bodyBytes = m_bodyBytes;
        return scan;
    }
    if (m_lines++ > m_bounds.headerLines)
        return refuse(431);
    return readHeader(line);
}

HeadScan HeadReader::readHeader(std::string_view line)
{
    // A line folded onto the one before is obsolete and read differently by different servers.
    const std::size_t colon = line.find(':');
    if (line.front() == ' ' || line.front() == '\t' || colon == std::string_view::npos || colon == 0)
        return refuse(400);
    const std::string_view name = line.substr(0, colon);
    // The exchange takes no body worth a transfer coding; a body it cannot measure is not read at all.
    if (sameName(name, "Transfer-Encoding"))
        return refuse(501);
    if (!sameName(name, "Content-Length"))
        return {};
    std::size_t length = 0;
    if (!readLength(trimmed(line.substr(colon + 1)), length) || (m_hasLength && length != m_bodyBytes))
        return refuse(400);
    m_hasLength = true;
    m_bodyBytes = length;
    return {};
}

} // namespace exchange
