#pragma once

#include <mutex>
#include <string>

namespace exchange {

// The operator's notice log: one line per notice, "time<TAB>client<TAB>text", the client "-" unless
// the operator asked to keep addresses. The file is opened for each notice, so the operator may
// move or empty it at any time; it stops growing at MaxBytes and is created readable by the
// operator alone. Safe to use from several threads.
class NoticeLog
{
public:
    static constexpr long long MaxBytes = 16 * 1024 * 1024;
    enum class Kept { Yes, Full, Failed };

    NoticeLog(std::string path, bool keepAddresses) : m_path(std::move(path)), m_keepAddresses(keepAddresses) {}

    // text is a line already made safe (NoticeLogText).
    Kept append(const std::string &text, const std::string &client);

private:
    std::string m_path;
    bool m_keepAddresses;
    std::mutex m_mutex;
};

// Writes a whole line with one system call, so that a process killed at any moment leaves either
// the whole line or none of it; a short write is taken back. False when the line is not there.
bool WriteWholeLine(int fd, const std::string &line);

} // namespace exchange
