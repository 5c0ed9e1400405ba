/*
 * Bridges two AddressServices to the extension's messages on the NativePort. A request on the
 * family service is stored under a fresh id and sent as an activeTab message. It is answered when
 * the extension replies with that id, or with nothing after BrowserAnswerMs. A start message
 * stores a page's reply line and pictures and opens the "iexplore" service, which answers with
 * them until the pictures are taken or StartWaitMs runs out. endStart then closes it.
 */
#include "browserhost.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include "nativeport.h"
#include "platform/shownpictures.h"
#include "platform/windowinfo.h"

namespace {
const QString WindowInfoTopic = QStringLiteral("WWW_GetWindowInfo");
const QString PicturesTopic = QStringLiteral("ShownPictures");

QString text(const QJsonObject &message, const char *key)
{
    return message.value(QLatin1String(key)).toString();
}

ShownPictures picturesOf(const QString &page, const QJsonArray &given)
{
    ShownPictures shown{page, {}};
    for (const QJsonValue &v : given) {
        // Pictures beyond MaxCount are not read, and a missing width or height is passed on as -1.
        if (shown.pictures.size() >= ShownPictureLimits::MaxCount)
            break;
        const QJsonObject p = v.toObject();
        shown.add(text(p, "src"), p.value(QLatin1String("width")).toDouble(-1),
                  p.value(QLatin1String("height")).toDouble(-1));
    }
    return shown;
}
} // namespace

BrowserHost::BrowserHost(const QString &service, NativePort &port, QObject *parent)
    : QObject(parent), m_port(port),
      m_family(service, [this](const QString &topic, const QString &, const AddressService::Answer &answer) {
          askForActiveTab(topic, answer);
      }),
      m_starter(QStringLiteral("iexplore"), [this](const QString &topic, const QString &,
                                                   const AddressService::Answer &answer) { answerStart(topic, answer); })
{
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(StartWaitMs);
    connect(&m_startTimer, &QTimer::timeout, this, &BrowserHost::endStart);
    connect(&m_port, &NativePort::received, this, &BrowserHost::received);
}

bool BrowserHost::start()
{
    const bool listening = m_family.listen();
    // The ready message is sent even when listening failed; only the caller learns the result.
    m_port.send({{QStringLiteral("type"), QStringLiteral("ready")}});
    return listening;
}

void BrowserHost::received(const QJsonObject &message)
{
    const QString type = text(message, "type");
    if (type == QLatin1String("activeTab"))
        answerActiveTab(message);
    else if (type == QLatin1String("start"))
        takeStart(message);
}

void BrowserHost::askForActiveTab(const QString &topic, const AddressService::Answer &answer)
{
    if (topic != WindowInfoTopic) {
        answer({});
        return;
    }
    const qint64 id = m_nextId++;
    // The answer is stored before sending, so that each path (failed send, reply or time-out)
    // takes it out of m_waiting and calls it once.
    m_waiting.insert(id, answer);
    if (!m_port.send({{QStringLiteral("type"), QStringLiteral("activeTab")}, {QStringLiteral("id"), id}})) {
        m_waiting.take(id)({});
        return;
    }
    // A reply that came first has already removed the id, so the time-out then does nothing.
    QTimer::singleShot(BrowserAnswerMs, this, [this, id] {
        if (m_waiting.contains(id))
            m_waiting.take(id)({});
    });
}

void BrowserHost::answerActiveTab(const QJsonObject &message)
{
    // A missing id becomes -1, which never matches, since ids start at 1.
    const qint64 id = qint64(message.value(QLatin1String("id")).toDouble(-1));
    if (!m_waiting.contains(id))
        return;
    const QString address = text(message, "url");
    // A browser without a page to show gives no address.
    const std::optional<QByteArray> line =
        address.isEmpty() ? std::nullopt : FormatWindowInfo(address, text(message, "title"));
    m_waiting.take(id)(line.value_or(QByteArray()));
}

void BrowserHost::takeStart(const QJsonObject &message)
{
    const QString address = text(message, "url");
    const std::optional<QByteArray> info = FormatWindowInfo(address, text(message, "title"));
    // Nothing happens without an address, a formatted reply line and a listening "iexplore"
    // service. A second start replaces the stored page and restarts the wait.
    if (address.isEmpty() || !info || !m_starter.listen())
        return;
    m_startInfo = *info;
    m_startPictures = EncodeShownPictures(picturesOf(address, message.value(QLatin1String("pictures")).toArray()));
    // The wait starts before iestarter is launched; when it runs out, endStart closes the service.
    m_startTimer.start();
    QProcess::startDetached(QCoreApplication::applicationDirPath() + QLatin1String("/iestarter"), {});
}

void BrowserHost::answerStart(const QString &topic, const AddressService::Answer &answer)
{
    if (topic == WindowInfoTopic) {
        answer(m_startInfo);
    } else if (topic == PicturesTopic) {
        answer(m_startPictures);
        // Vantrel has taken the page; later requests are for the browser's own page again.
        endStart();
    } else {
        answer({});
    }
}

void BrowserHost::endStart()
{
    m_startTimer.stop();
    m_starter.close();
    m_startInfo.clear();
    m_startPictures.clear();
}
