#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Turns Ctrl+C (SIGINT), SIGTERM and SIGHUP into a call on the event loop, where the engine may be
// touched.
class InterruptHandler : public QObject
{
    Q_OBJECT
public:
    explicit InterruptHandler(std::function<void()> onInterrupt, QObject *parent = nullptr);
    ~InterruptHandler() override;

private:
    std::function<void()> m_onInterrupt;
    QSocketNotifier *m_notifier = nullptr;
};
