#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLocalSocket;
class QSocketNotifier;

// The helper's end of Vantrel's address request for one service S: listens on the socket "S.dde"
// of the user's private socket directory, takes one request line from each peer that runs as the
// user ("S|Topic<TAB>Item"), and writes the one reply line the handler gives, or closes without a
// reply. A newer helper of the same service takes the socket over; the older one then leaves the
// socket file alone when it closes.
class AddressService : public QObject
{
    Q_OBJECT
public:
    // Answers one request: call it once, with the reply line (without its line feed), or with an
    // empty array for no reply. It may be kept and called later.
    using Answer = std::function<void(const QByteArray &line)>;
    using Handler = std::function<void(const QString &topic, const QString &item, Answer answer)>;

    // A request line longer than this is no request.
    static constexpr qsizetype MaxRequestBytes = 4096;
    // A peer that has not sent its line by then is dropped.
    static constexpr int RequestWaitMs = 5000;

    AddressService(const QString &service, Handler handler, QObject *parent = nullptr);
    ~AddressService() override;

    // False when the socket directory is not the user's alone or the socket cannot be made.
    bool listen();
    void close();
    bool isListening() const { return m_fd >= 0; }

private:
    void accept();
    void readRequest(QLocalSocket *socket);

    QString m_service;
    Handler m_handler;
    QByteArray m_path;
    int m_fd = -1;
    // The socket file as it was made, so that one another helper has put there since stays.
    quint64 m_inode = 0;
    QSocketNotifier *m_notifier = nullptr;
};
