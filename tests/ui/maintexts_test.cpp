#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "programfixture.h"
#include "ui/languagetexts.h"
#include "ui/mainwindow.h"
#include "ui/objecttext.h"

namespace {
using MainTexts = ProgramFixture;

// Every caption of the window that a language text filled, by object name (the unnamed menu
// actions follow their menus' titles).
QMap<QString, QString> captionsFrom(const MainWindow &window, const QString &language)
{
    QMap<QString, QString> captions;
    const QList<QObject *> objects = window.findChildren<QObject *>();
    for (const QObject *o : objects) {
        const QString text = ObjectText(o);
        if (!o->objectName().isEmpty() && text.contains(language + u'-'))
            captions.insert(o->objectName(), text);
    }
    return captions;
}

TEST_F(MainTexts, SwitchingTheLanguageReplacesEveryCaption)
{
    writeLanguage(QStringLiteral("English"));
    ASSERT_TRUE(start());
    QMap<QString, QString> german = captionsFrom(window(), QStringLiteral("Deutsch"));
    EXPECT_EQ(german.value(QStringLiteral("cmdScan")), QStringLiteral("Deutsch-7"));
    EXPECT_EQ(german.value(QStringLiteral("ml_infos")), QStringLiteral("Deutsch-6Vantrel..."));
    EXPECT_EQ(german.value(QStringLiteral("lblFoundPics")), QStringLiteral("0Deutsch-9 (0 MB)"));
    EXPECT_EQ(german.value(QStringLiteral("lblDownloadedPics")), QStringLiteral("Deutsch-134 0/0"));
    EXPECT_EQ(german.value(QStringLiteral("ml_ImportTxt")), QStringLiteral("Deutsch-251"));
    EXPECT_EQ(german.value(QStringLiteral("txtURL")), QStringLiteral("Deutsch-83"));
    EXPECT_GE(german.size(), 45);

    child<QAction>(QStringLiteral("ml_Language(1)"))->trigger();
    EXPECT_EQ(Key::Language.value(), QStringLiteral("English"));
    EXPECT_FALSE(child<QAction>(QStringLiteral("ml_Language(0)"))->isChecked());
    EXPECT_TRUE(child<QAction>(QStringLiteral("ml_Language(1)"))->isChecked());
    // The address box is filled from the settings only during the start.
    EXPECT_EQ(captionsFrom(window(), QStringLiteral("Deutsch")).keys(), QStringList{QStringLiteral("txtURL")});
    german.remove(QStringLiteral("txtURL"));
    for (auto it = german.begin(); it != german.end(); ++it) {
        EXPECT_EQ(ObjectText(window().findChild<QObject *>(it.key())),
                  QString(it.value()).replace(QStringLiteral("Deutsch-"), QStringLiteral("English-")))
            << qPrintable(it.key());
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MainTexts, RunningOperationsShowTheirStopCaptions)
{
    ASSERT_TRUE(start());
    program->engine().scan.IsScanning = true;
    program->engine().flags.IsDownloading = true;
    program->ActivateMainWindow();
    EXPECT_EQ(child<QAbstractButton>(QStringLiteral("cmdScan"))->text(), QStringLiteral("Deutsch-118"));
    EXPECT_EQ(child<QAbstractButton>(QStringLiteral("cmdGrab"))->text(), QStringLiteral("Deutsch-126"));
}

TEST_F(MainTexts, ReturningToTheWindowKeepsTheShownCounts)
{
    ASSERT_TRUE(start());
    auto *found = child<QLabel>(QStringLiteral("lblFoundPics"));
    auto *size = child<QLabel>(QStringLiteral("lblFileInfo(0)"));
    found->setText(QStringLiteral("12 Deutsch-9 (3 MB)"));
    size->setText(QStringLiteral("Deutsch-137 512"));
    child<QLineEdit>(QStringLiteral("txtURL"))->setText(QStringLiteral("http://typed.example/"));
    program->ActivateMainWindow();
    EXPECT_EQ(found->text(), QStringLiteral("12 Deutsch-9 (3 MB)"));
    EXPECT_EQ(size->text(), QStringLiteral("Deutsch-137 512"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), QStringLiteral("http://typed.example/"));

    ASSERT_TRUE(ApplyLanguageTexts(QStringLiteral("all"), true));
    EXPECT_EQ(found->text(), QStringLiteral("0Deutsch-9 (0 MB)"));
    EXPECT_EQ(size->text(), QStringLiteral("Deutsch-137"));
}

TEST_F(MainTexts, TheAddressBoxStartsWithTheStoredAddressUnlessNoneIsKept)
{
    const struct {
        const char *dontSave;
        const char *shown;
    } cases[] = {{"0", "http://stored.example/"}, {"1", "Deutsch-83"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dontSave);
        Key::DontSaveURL.save(QLatin1String(c.dontSave));
        Key::URL.save(QStringLiteral("http://stored.example/"));
        ASSERT_TRUE(start());
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), QLatin1String(c.shown));
        program.reset();
    }
}

TEST_F(MainTexts, ALanguageFileWithoutLinesKeepsThePreviousTexts)
{
    writeLanguage(QStringLiteral("Leer"), 0);
    ASSERT_TRUE(start());
    child<QAction>(QStringLiteral("ml_Language(1)"))->trigger();
    EXPECT_EQ(Key::Language.value(), QStringLiteral("Leer"));
    EXPECT_EQ(child<QAbstractButton>(QStringLiteral("cmdScan"))->text(), QStringLiteral("Deutsch-7"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(processEnds, 0);
}

TEST_F(MainTexts, SwitchingToAShortFileEndsTheProgramWithGermanStored)
{
    writeLanguage(QStringLiteral("English"), 250);
    ASSERT_TRUE(start());
    child<QAction>(QStringLiteral("ml_Language(1)"))->trigger();
    EXPECT_EQ(shownCount(LanguageErrorMessage()), 1);
    EXPECT_EQ(Key::Language.value(), QStringLiteral("Deutsch"));
    EXPECT_EQ(processEnds, 1);
    EXPECT_FALSE(window().isVisible());
}
} // namespace

namespace {
// The shipped language files, as the program finds them beside itself.
class ShippedTexts : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        for (const char *language : {"Deutsch", "English"}) {
            const QString file = QStringLiteral("/vtlng/") + QLatin1String(language) + QStringLiteral(".vtlng");
            QFile::remove(appDir.path() + file);
            ASSERT_TRUE(QFile::copy(previousAppDir + file, appDir.path() + file));
        }
    }
};

TEST_F(ShippedTexts, EveryCaptionFitsItsControl)
{
    Key::Mode.save(QStringLiteral("Advanced"));
    for (const char *language : {"Deutsch", "English"}) {
        SCOPED_TRACE(language);
        Key::Language.save(QLatin1String(language));
        ASSERT_TRUE(start());
        EXPECT_TRUE(messages.shown.isEmpty());
        const QList<QWidget *> controls = window().centralWidget()->findChildren<QWidget *>();
        for (const QWidget *w : controls) {
            if (ObjectText(w).isEmpty() || qobject_cast<const QLineEdit *>(w))
                continue;
            const QSize needed = w->sizeHint();
            EXPECT_LE(needed.width(), w->width()) << qPrintable(w->objectName());
            EXPECT_LE(needed.height(), w->height()) << qPrintable(w->objectName());
        }
        program.reset();
    }
}
} // namespace
