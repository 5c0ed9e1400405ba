#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTimer>

#include "addressservice.h"

class NativePort;

// The native messaging host of Vantrel's browser extension, for the browser that started it. While
// the browser keeps it connected it answers Vantrel's address request on its family's service
// ("mozilla" for Firefox, "chromium" for the Chromium family) with the address and title of the
// browser's active tab, which it asks the extension for. A click on the extension's button or on
// one of its menu entries hands over an address (and the pictures the page shows): the host then
// answers on the service "iexplore", as the start from the browser expects, and starts iestarter,
// which starts Vantrel with "-iestart".
class BrowserHost : public QObject
{
    Q_OBJECT
public:
    // How long the host waits for the extension's answer: well within the requester's own limit,
    // so that a browser that does not answer costs Vantrel no time-out.
    static constexpr int BrowserAnswerMs = 2000;
    // How long a handed-over address waits for Vantrel to take it.
    static constexpr int StartWaitMs = 60000;

    BrowserHost(const QString &service, NativePort &port, QObject *parent = nullptr);

    // Starts answering and tells the extension the host is there.
    bool start();

private:
    void received(const QJsonObject &message);
    void askForActiveTab(const QString &topic, const AddressService::Answer &answer);
    void answerActiveTab(const QJsonObject &message);
    void takeStart(const QJsonObject &message);
    void answerStart(const QString &topic, const AddressService::Answer &answer);
    void endStart();

    NativePort &m_port;
    AddressService m_family;
    AddressService m_starter;
    qint64 m_nextId = 1;
    QHash<qint64, AddressService::Answer> m_waiting;
    // The handed-over page: its reply line and the pictures' line.
    QByteArray m_startInfo;
    QByteArray m_startPictures;
    QTimer m_startTimer;
};
