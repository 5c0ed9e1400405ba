#pragma once

#include <QString>

// A request to a local helper that answers for a browser as its DDE server would. The service S
// listens on the Unix-domain socket "S.dde" in DdeSocketDirectory(); the client sends one line,
// the link topic ("S|Topic"), a tab, the item and a line feed, and reads one line back, the reply.
// The directory must be the user's own and closed to everyone else, and a peer that runs as
// another user is not asked. The request blocks until the reply, the peer's close or the deadline.
enum class DdeStatus {
    Answered,
    // No such service: no socket, or nobody listening on it.
    NoService,
    // No reply within the time limit.
    TimedOut,
    // The directory or the peer is not the user's own; nothing was sent.
    Refused,
    // The peer closed without a reply, or the reply is longer than its limit.
    Malformed,
};

struct DdeReply {
    DdeStatus status = DdeStatus::NoService;
    // The reply line without its line feed; UTF-8, or Windows-1252 when it is not valid UTF-8.
    QString text;
};

namespace Dde {
inline constexpr qsizetype MaxReplyBytes = 64 * 1024;
}

// "$XDG_RUNTIME_DIR/vantrel" (the user's runtime directory as Qt finds it).
QString DdeSocketDirectory();
// Makes the socket directory, for the user alone, when it is missing. True when it then is the
// user's own and closed to everyone else, the only kind the client asks in.
bool MakeDdeSocketDirectory();
// A directory that belongs to the user and that nobody else may open.
bool IsPrivateDirectory(const QString &dir);
// The peer of a connected Unix-domain socket runs as the user.
bool PeerIsUser(int fd);
// The socket of a service, or the empty text when the name is not a plain name (letters, digits,
// "-", "_", ".", not starting with ".").
QString DdeSocketPath(const QString &service);

// One request with the link topic "service|topic". Waits at most timeoutMs for the reply, which
// may be at most maxReplyBytes long.
DdeReply DdeRequest(const QString &linkTopic, const QString &item, int timeoutMs,
                    qsizetype maxReplyBytes = Dde::MaxReplyBytes);
