#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <mutex>
#include <thread>

// A browser's helper for tests, in a thread of its own: listens on the socket of a service in the
// user's socket directory (created, closed to others, when missing) and answers every request line
// with the scripted bytes as they are (those of its topic when they are given by topic), or never
// answers. Records each request line.
class DdePeer
{
public:
    enum class Behaviour { Answers, NeverAnswers };
    DdePeer(const QString &service, const QByteArray &reply, Behaviour behaviour = Behaviour::Answers);
    // Replies by topic ("WWW_GetWindowInfo"); a topic without one gets none.
    DdePeer(const QString &service, const QMap<QByteArray, QByteArray> &repliesByTopic);
    ~DdePeer();
    DdePeer(const DdePeer &) = delete;
    DdePeer &operator=(const DdePeer &) = delete;

    // The request lines received so far, without their line feeds.
    QList<QByteArray> requests() const;

    // Creates the socket directory for the user alone.
    static void makeSocketDirectory();

private:
    void serve();
    QByteArray readRequest(int fd);

    QByteArray m_path;
    QByteArray m_reply;
    QMap<QByteArray, QByteArray> m_byTopic;
    Behaviour m_behaviour;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};
