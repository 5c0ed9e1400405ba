// Vantrel with Debian's real Chromium: headless, on the test program's private home, with the
// shipped extension and the host manifest that "vantrel -regtoolbar" writes.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include "core/settingkeys.h"
#include "platform/ddeclient.h"
#include "programfixture.h"
#include "realbrowser.h"
#include "support/httpfixture.h"
#include "support/qtprinters.h"

namespace {
const QString ExtensionId = QStringLiteral("cimfaoiikkijlpbfjpihchbmcngilooh");
// Bounds for a browser on a busy machine: starting, loading a page, Vantrel's start and probes.
constexpr int StartMs = 90000;
constexpr int PageMs = 60000;

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What only the browser knows: which srcset candidate it chose, the CSS background, the picture a
// script inserts after the page has loaded, and each picture's true size (no tag names one).
const char Page[] = R"(<!DOCTYPE html>
<html><head><title>Bilder der Woche</title>
<style>.hero { background-image: url("bg.png"); width: 200px; height: 100px; }</style></head>
<body>
<img src="big.png" alt="">
<img src="small.png" alt="">
<img srcset="pick-1x.png 1x, pick-2x.png 2x" src="fallback.png" alt="">
<div class="hero"></div>
<script>
window.addEventListener("load", () => {
  const late = new Image();
  late.src = "late.png";
  document.body.appendChild(late);
});
</script>
</body></html>)";

class RealChromium : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        MakeRuntimeDirectoryPrivate();
        m_chromium = BrowserProcess::find({QStringLiteral("chromium")});
        if (m_chromium.isEmpty())
            GTEST_SKIP() << "Debian's chromium is not installed; bash scripts/test.sh installs it";
        site.page(QStringLiteral("/bilder/index.htm"), Page);
        const struct {
            const char *name;
            int width, height;
        } pictures[] = {{"big", 300, 200},     {"small", 50, 40},     {"pick-1x", 220, 120},
                        {"pick-2x", 440, 240}, {"fallback", 120, 60}, {"bg", 200, 100},
                        {"late", 260, 180}};
        for (const auto &p : pictures)
            site.file(QStringLiteral("/bilder/%1.png").arg(QLatin1String(p.name)), png(p.width, p.height),
                      "image/png");
        page = site.url(QStringLiteral("/bilder/index.htm"));
        registerToolbar();
    }
    void TearDown() override
    {
        browser.reset();
        ProgramFixture::TearDown();
    }

    // As a user sets Vantrel up: the real program writes the host manifests.
    void registerToolbar()
    {
        QProcess vantrel;
        vantrel.start(QStringLiteral(VANTREL_PROGRAM), {QStringLiteral("-regtoolbar")});
        ASSERT_TRUE(vantrel.waitForFinished(30000));
        ASSERT_TRUE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") +
                                  QStringLiteral("/chromium/NativeMessagingHosts/vantrel.browser_host.json")));
    }

    void startChromium()
    {
        browser = std::make_unique<BrowserProcess>(
            m_chromium,
            QStringList{QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                        QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                        QStringLiteral("--disable-sync"), QStringLiteral("--no-first-run"),
                        QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
                        // Chromium's own place below the configuration directory, where it looks for
                        // the host manifests.
                        QStringLiteral("--user-data-dir=") + qEnvironmentVariable("XDG_CONFIG_HOME") +
                            QStringLiteral("/chromium"),
                        QStringLiteral("--load-extension=" VANTREL_EXTENSION_DIR),
                        QStringLiteral("--enable-unsafe-extension-debugging"),
                        QStringLiteral("--remote-debugging-pipe"), page},
            true);
        ASSERT_TRUE(browser->call(QStringLiteral("Browser.getVersion"), {}, {}, StartMs)) << qPrintable(browser->logTail());
    }

    // The host answers for the browser once the extension has started it.
    bool hostGivesPage()
    {
        const DdeReply reply = DdeRequest(QStringLiteral("chromium|WWW_GetWindowInfo"), QStringLiteral("-1"), 5000);
        return reply.status == DdeStatus::Answered && reply.text.startsWith(u'"' + page + u'"');
    }

    // A target of the given type ("page", "tab") showing the page.
    QString target(const QString &type)
    {
        const auto targets = browser->call(QStringLiteral("Target.getTargets"),
                                           {{QStringLiteral("filter"), QJsonArray{QJsonObject{{QStringLiteral("type"), type}}}}});
        for (const QJsonValue &t : targets.value_or(QJsonObject()).value(QLatin1String("targetInfos")).toArray())
            if (t[QLatin1String("type")].toString() == type && t[QLatin1String("url")].toString() == page)
                return t[QLatin1String("targetId")].toString();
        return {};
    }

    // Evaluates a script in the page; its value.
    QJsonValue evaluate(const QString &session, const QString &expression)
    {
        const auto result = browser->call(
            QStringLiteral("Runtime.evaluate"),
            {{QStringLiteral("expression"), expression}, {QStringLiteral("returnByValue"), true}}, session);
        return result.value_or(QJsonObject()).value(QLatin1String("result")).toObject().value(QLatin1String("value"));
    }

    QSet<QString> vantrelRequests()
    {
        QSet<QString> paths;
        for (const HttpFixture::Received &r : site.received())
            if (r.userAgent.startsWith(QLatin1String("Vantrel/")))
                paths.insert(r.path);
        return paths;
    }

    HttpFixture site;
    QString page;
    std::unique_ptr<BrowserProcess> browser;

private:
    QString m_chromium;
};

TEST_F(RealChromium, AdresseAuslesenTakesTheOpenTabThroughTheHost)
{
    startChromium();
    ASSERT_TRUE(PollUntil([this] { return hostGivesPage(); }, StartMs)) << qPrintable(browser->logTail());
    ASSERT_TRUE(start());
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdGrabURL")), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), page);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtActURL"))->text(), u'"' + page + QStringLiteral("\",\"Bilder der Woche\""));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(RealChromium, TheButtonStartsVantrelOnThePageWithThePicturesTheBrowserShows)
{
    // The Vantrel the button starts: no wizard, and only pictures at least 100 pixels wide.
    Key::RunWizard.save(0);
    Key::Filter.save(1);
    Key::scrFilterW.save(QStringLiteral("-100"));
    startChromium();
    ASSERT_TRUE(PollUntil([this] { return hostGivesPage(); }, StartMs)) << qPrintable(browser->logTail());

    // The script has run and every picture is decoded, so the browser knows each one's size.
    QString session;
    ASSERT_TRUE(PollUntil([&] { return !target(QStringLiteral("page")).isEmpty(); }, PageMs));
    const auto attached = browser->call(QStringLiteral("Target.attachToTarget"),
                                        {{QStringLiteral("targetId"), target(QStringLiteral("page"))},
                                         {QStringLiteral("flatten"), true}});
    ASSERT_TRUE(attached);
    session = attached->value(QLatin1String("sessionId")).toString();
    ASSERT_TRUE(PollUntil(
        [&] {
            return evaluate(session, QStringLiteral("document.images.length === 4 && "
                                                    "[...document.images].every(i => i.complete && i.naturalWidth > 0)"))
                .toBool();
        },
        PageMs));

    // A click on the toolbar button, as the browser's DevTools give it.
    ASSERT_TRUE(browser->call(QStringLiteral("Extensions.triggerAction"),
                              {{QStringLiteral("id"), ExtensionId}, {QStringLiteral("targetId"), target(QStringLiteral("tab"))}}))
        << qPrintable(browser->logTail());

    // The started Vantrel probes each picture it takes into its found list: the chosen candidate,
    // the background and the script's picture too; the narrow one fails the filter by its true width.
    const QSet<QString> taken{QStringLiteral("/bilder/big.png"), QStringLiteral("/bilder/pick-1x.png"),
                              QStringLiteral("/bilder/bg.png"), QStringLiteral("/bilder/late.png")};
    ASSERT_TRUE(PollUntil([&] { return vantrelRequests().contains(taken); }, StartMs))
        << qPrintable(QStringList(vantrelRequests().values()).join(u' ')) << qPrintable(browser->logTail());
    EXPECT_EQ(vantrelRequests(), taken);
}
} // namespace
