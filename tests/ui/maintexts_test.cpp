/*
 * Checks how the main window takes its captions from language files: switching language, which
 * captions survive reactivating the window, how the address box is filled from the settings, and
 * what an empty or short language file does. Captions are found through ObjectText and recognised
 * by the "L-" prefix that every generated line carries. The ShippedTexts tests load the real
 * Deutsch and English files instead, and check that every caption, and every value of the file
 * information, fits its control in Advanced mode.
 */
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <limits>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "programfixture.h"
#include "widgets/languagetexts.h"
#include "ui/mainwindow.h"
#include "widgets/objecttext.h"
#include "core/textrules.h"
#include "widgets/fittinglabel.h"
#include "download/preview.h"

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
        // A caption counts only if it contains the language name followed by a hyphen, which is
        // how every generated line begins. Unnamed objects are skipped because the map is keyed by
        // name. With "Deutsch", "0Deutsch-9 (0 MB)" counts and a typed address does not.
        if (!o->objectName().isEmpty() && text.contains(language + u'-'))
            captions.insert(o->objectName(), text);
    }
    return captions;
}

TEST_F(MainTexts, SwitchingTheLanguageReplacesEveryCaption)
{
    // SetUp already wrote Deutsch. This adds English, which the test expects as the second entry
    // of the language menu.
    writeLanguage(QStringLiteral("English"));
    ASSERT_TRUE(start());
    // Taken before the switch. Each entry is later compared with its text after the switch, with
    // "Deutsch-" replaced by "English-", so counts and suffixes around the text must come through
    // unchanged.
    QMap<QString, QString> german = captionsFrom(window(), QStringLiteral("Deutsch"));
    EXPECT_EQ(german.value(QStringLiteral("cmdScan")), QStringLiteral("Deutsch-7"));
    EXPECT_EQ(german.value(QStringLiteral("ml_infos")), QStringLiteral("Deutsch-6Vantrel..."));
    EXPECT_EQ(german.value(QStringLiteral("lblFoundPics")), QStringLiteral("0Deutsch-9 (0 MB)"));
    EXPECT_EQ(german.value(QStringLiteral("lblDownloadedPics")), QStringLiteral("Deutsch-134 0/0"));
    EXPECT_EQ(german.value(QStringLiteral("ml_ImportTxt")), QStringLiteral("Deutsch-251"));
    EXPECT_EQ(german.value(QStringLiteral("txtURL")), QStringLiteral("Deutsch-83"));
    // Only a lower bound, so adding more captions does not break the test.
    EXPECT_GE(german.size(), 45);

    child<QAction>(QStringLiteral("ml_Language(1)"))->trigger();
    EXPECT_EQ(Key::Language.value(), QStringLiteral("English"));
    EXPECT_FALSE(child<QAction>(QStringLiteral("ml_Language(0)"))->isChecked());
    EXPECT_TRUE(child<QAction>(QStringLiteral("ml_Language(1)"))->isChecked());
    // The address box is filled from the settings only during the start.
    EXPECT_EQ(captionsFrom(window(), QStringLiteral("Deutsch")).keys(), QStringList{QStringLiteral("txtURL")});
    // The address box keeps its German placeholder, as checked above, so it has no English
    // counterpart to compare.
    german.remove(QStringLiteral("txtURL"));
    for (auto it = german.begin(); it != german.end(); ++it) {
        EXPECT_EQ(ObjectText(window().findChild<QObject *>(it.key())),
                  QString(it.value()).replace(QStringLiteral("Deutsch-"), QStringLiteral("English-")))
            << qPrintable(it.key());
    }
    // Neither the start nor the switch may raise a message box.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MainTexts, RunningOperationsShowTheirStopCaptions)
{
    ASSERT_TRUE(start());
    // Only the flags are set and nothing actually runs. Reactivating the window must pick the stop
    // captions, texts 118 and 126, from these flags.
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
    // Values as a finished scan or preview would leave them. Reactivating the window must keep
    // these and the typed address rather than refill them from the language texts.
    found->setText(QStringLiteral("12 Deutsch-9 (3 MB)"));
    size->setText(QStringLiteral("Deutsch-137 512"));
    child<QLineEdit>(QStringLiteral("txtURL"))->setText(QStringLiteral("http://typed.example/"));
    program->ActivateMainWindow();
    EXPECT_EQ(found->text(), QStringLiteral("12 Deutsch-9 (3 MB)"));
    EXPECT_EQ(size->text(), QStringLiteral("Deutsch-137 512"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), QStringLiteral("http://typed.example/"));

    // Applying all texts again does reset them: the count returns to its zero form, and
    // "Deutsch-137 512" loses its value and becomes the bare text 137.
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
        // Each case needs a fresh program that reads the settings saved for that case.
        program.reset();
    }
}

TEST_F(MainTexts, ALanguageFileWithoutLinesKeepsThePreviousTexts)
{
    // Zero lines: the file exists but holds no texts.
    writeLanguage(QStringLiteral("Leer"), 0);
    ASSERT_TRUE(start());
    child<QAction>(QStringLiteral("ml_Language(1)"))->trigger();
    EXPECT_EQ(Key::Language.value(), QStringLiteral("Leer"));
    // The setting now names the empty file, yet the German text 7 remains, because nothing
    // replaced it.
    EXPECT_EQ(child<QAbstractButton>(QStringLiteral("cmdScan"))->text(), QStringLiteral("Deutsch-7"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(processEnds, 0);
}

TEST_F(MainTexts, SwitchingToAShortFileEndsTheProgramWithGermanStored)
{
    writeLanguage(QStringLiteral("English"), 250);
    ASSERT_TRUE(start());
    child<QAction>(QStringLiteral("ml_Language(1)"))->trigger();
    // The language error is shown once and the setting falls back to Deutsch. The end of the
    // process is counted by the fixture rather than quitting the test's event loop.
    EXPECT_EQ(shownCount(LanguageErrorMessage()), 1);
    EXPECT_EQ(Key::Language.value(), QStringLiteral("Deutsch"));
    EXPECT_EQ(processEnds, 1);
    EXPECT_FALSE(window().isVisible());
}
} // namespace

namespace {

TEST_F(ShippedTexts, EveryCaptionFitsItsControl)
{
    // Stored before every start so both languages are checked on the Advanced layout.
    Key::Mode.save(QStringLiteral("Advanced"));
    for (const char *language : {"Deutsch", "English"}) {
        SCOPED_TRACE(language);
        Key::Language.save(QLatin1String(language));
        ASSERT_TRUE(start());
        EXPECT_TRUE(messages.shown.isEmpty());
        const QList<QWidget *> controls = window().centralWidget()->findChildren<QWidget *>();
        for (const QWidget *w : controls) {
            // Controls without a caption have nothing to fit. Line edits are skipped because their
            // size hint in Qt does not follow their text.
            if (ObjectText(w).isEmpty() || qobject_cast<const QLineEdit *>(w))
                continue;
            const QSize needed = w->sizeHint();
            EXPECT_LE(needed.width(), w->width()) << qPrintable(w->objectName());
            EXPECT_LE(needed.height(), w->height()) << qPrintable(w->objectName());
        }
        program.reset();
    }
}

// A size of any length, and a value from a page, stay whole in the file information.
TEST_F(ShippedTexts, EveryValueOfTheFileInformationIsShownWhole)
{
    // From zero up to the largest qint64, so the kilobyte text reaches its longest form.
    const qint64 sizes[] = {0, 54908375, 999999999999, 4611686018427387392, std::numeric_limits<qint64>::max()};
    // A height or width as a page states it; longer than any real one.
    const QString pageValues[] = {QStringLiteral("100%"), QStringLiteral("12345678901234567890")};
    Key::Mode.save(QStringLiteral("Advanced"));
    for (const char *language : {"Deutsch", "English"}) {
        SCOPED_TRACE(language);
        Key::Language.save(QLatin1String(language));
        ASSERT_TRUE(start());
        QStringList shown;
        for (qint64 bytes : sizes)
            shown.append(LangText(137) + KiloBytesText(bytes));
        for (const QString &value : pageValues)
            shown.append(LangText(138) + value);
        // The size that was cut off.
        EXPECT_EQ(KiloBytesText(54908375), RoundedNumberText(53621.46));
        auto *label = child<FittingLabel>(QStringLiteral("lblFileInfo(0)"));
        for (const QString &text : shown) {
            SCOPED_TRACE(text.toStdString());
            label->setText(text);
            // fittedFont is the font the label draws its current text with. Both the text's width
            // in it and the label's size hint must stay within the label.
            const QFont font = label->fittedFont();
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), label->contentsRect().width());
            EXPECT_LE(label->sizeHint().width(), label->width());
            // Shrunk only as far as it must be, and still legible.
            EXPECT_GE(font.pixelSize(), 6);
        }
        // A value that fits keeps the window's font.
        label->setText(LangText(137) + QStringLiteral("12,5"));
        EXPECT_EQ(label->fittedFont().pixelSize(), label->font().pixelSize());
        // Ends this language's program so the next language starts afresh.
        program.reset();
    }
}
} // namespace
