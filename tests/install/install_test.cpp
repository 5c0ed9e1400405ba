// The installed program: this build installed with cmake --install under /usr in a scratch root
// (DESTDIR), as a package lays it out, and run from there.
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QSize>
#include <QtEndian>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "core/constants.h"
#include "support/fixturesite.h"

namespace {
// Outcome of one child process. exitCode keeps -1 unless the process ended normally. out and err
// hold everything the process wrote before run() read its pipes.
struct ProcessRun {
    int exitCode = -1;
    QByteArray out, err;
};

// Starts the program with the given environment and waits up to 300000 ms for it to finish. It
// reports the exit code only for a normal exit, so a crash comes back as -1 and fails any check
// for 0. Both output streams are read after the wait, which captures all that was written by then.
ProcessRun run(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Packing the programs takes a while on a busy machine.
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Line k of a language file, as the program reads it.
QString languageText(const QString &file, int k)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // k counts from 1. The split is on CRLF only, so "a\r\nb\r\n" gives ["a", "b", ""] and k = 2
    // yields "b". An unreadable file, or a k past the last line, yields an empty string, which is
    // why callers assert the text is not empty.
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")).value(k - 1);
}

// Every file below dir, by its path relative to dir.
QSet<QString> filesBelow(const QString &dir)
{
    QSet<QString> files;
    // Hidden includes dotfiles and Subdirectories recurses. Relative paths let two trees under
    // different roots be compared as sets, as the package test does.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(dir).relativeFilePath(it.next()));
    return files;
}

// A PNG file's width and height, from its header.
QSize pngSize(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Reads the first 24 bytes: the 8-byte PNG signature, the IHDR chunk's length and type, then
    // its big-endian width at offset 16 and height at offset 20.
    const QByteArray head = f.read(24);
    const auto number = [&](int at) {
        return int(qFromBigEndian<quint32>(head.constData() + at));
    };
    // A file shorter than 24 bytes, or one without the signature, yields an invalid QSize, which
    // equals no expected icon size.
    return head.startsWith("\x89PNG") && head.size() == 24 ? QSize(number(16), number(20)) : QSize();
}

// The main window is shown on the X display: a window of its name and at least the size of its
// client area (453 by 435 pixels), which no message box of the program reaches.
bool mainWindowShownOnX(const QString &name)
{
    // xwininfo -name prints the window's geometry and map state, one "Field: value" per line. It
    // exits non-zero when no window has that name.
    const ProcessRun info = run(QStringLiteral("xwininfo"), {QStringLiteral("-name"), name});
    // Finds a field label and reads the rest of its line as an integer. For example, "  Width:
    // 460" gives 460, and a missing field gives 0, which fails the size check.
    const auto number = [&](const char *field) {
        const qsizetype at = info.out.indexOf(field);
        return at < 0 ? 0 : info.out.mid(at + qstrlen(field)).split('\n').first().trimmed().toInt();
    };
    return info.exitCode == 0 && info.out.contains("Map State: IsViewable") && number("Width:") >= 450 &&
           number("Height:") >= 435;
}

// Installs the build once per suite and lets every test inspect the resulting tree. SetUp checks
// the install's exit code before each test, so a failed install fails every test with cmake's
// error output instead of testing an empty tree.
class Installed : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        // The scratch root is created on the heap so it outlives the individual tests. It is
        // deleted, with its contents, in TearDownTestSuite.
        s_root = new QTemporaryDir;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With DESTDIR set, cmake places the /usr-prefixed install below the scratch root, so
        // every installed file lands at root/usr/...
        environment.insert(QStringLiteral("DESTDIR"), s_root->path());
        s_install = run(QStringLiteral(VANTREL_CMAKE),
                        {QStringLiteral("--install"), QStringLiteral(VANTREL_BUILD_DIR), QStringLiteral("--prefix"),
                         QStringLiteral("/usr")},
                        environment);
    }
    static void TearDownTestSuite() { delete s_root; }

protected:
    void SetUp() override { ASSERT_EQ(s_install.exitCode, 0) << s_install.err.constData(); }
    // Maps a path relative to /usr onto the scratch tree, e.g. "bin/vantrel" to
    // root/usr/bin/vantrel.
    static QString usr(const QString &relative) { return s_root->path() + QLatin1String("/usr/") + relative; }

    static inline QTemporaryDir *s_root = nullptr;
    static inline ProcessRun s_install;
};

TEST_F(Installed, TheTreeHoldsTheProgramsTheirDataAndTheDesktopsFiles)
{
    const QSet<QString> files = filesBelow(s_root->path() + QLatin1String("/usr"));
    const char *expected[] = {
        "bin/vantrel",
        "bin/vantrel-grab",
        "share/vantrel/vtlng/Deutsch.vtlng",
        "share/vantrel/vtlng/English.vtlng",
        "share/vantrel/help/index.html",
        "share/vantrel/icons/vantrel.png",
        "share/vantrel/icons/background.png",
        "share/vantrel/browser-extension/manifest.json",
        "share/vantrel/vantrel.xpi",
        "share/vantrel/vantrel-chromium.zip",
        "libexec/vantrel/iestarter",
        "libexec/vantrel/vantrel-browser-host",
        "share/applications/vantrel.desktop",
        "share/metainfo/com.example.vantrel.metainfo.xml",
        "share/icons/hicolor/scalable/apps/vantrel.svg",
        "share/man/man1/vantrel.1.gz",
        "share/man/man1/vantrel-grab.1.gz",
        "share/doc/vantrel/copyright",
        "share/doc/vantrel/changelog.gz",
    };
    // Only membership is checked, so the tree may hold more files than this list names.
    for (const char *file : expected)
        EXPECT_TRUE(files.contains(QLatin1String(file))) << file;
    // Only the programs: no test, benchmark or server of the build.
    const QStringList programs = QDir(usr(QStringLiteral("bin"))).entryList(QDir::Files);
    EXPECT_EQ(programs, QStringList({QStringLiteral("vantrel"), QStringLiteral("vantrel-grab")}));
    // Each hicolor size directory must hold a square PNG of exactly that size, read from its
    // header without decoding the image.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString icon = QStringLiteral("share/icons/hicolor/%1x%1/apps/vantrel.png").arg(size);
        EXPECT_EQ(pngSize(usr(icon)), QSize(size, size)) << qPrintable(icon);
    }
}

TEST_F(Installed, DesktopEntryAndMetadataPassTheirValidators)
{
    const ProcessRun desktop =
        run(QStringLiteral("desktop-file-validate"), {usr(QStringLiteral("share/applications/vantrel.desktop"))});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.err.constData();
    // Any printed hint or warning fails the test even when the validator exits with 0.
    EXPECT_EQ(desktop.out + desktop.err, QByteArray());
    // --no-net keeps the validation offline. --pedantic also reports minor issues, and only the
    // exit code decides the result.
    const ProcessRun metainfo =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
             usr(QStringLiteral("share/metainfo/com.example.vantrel.metainfo.xml"))});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out.constData() << metainfo.err.constData();
}

TEST_F(Installed, ManualPagesRenderWithoutWarnings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed width and the C.UTF-8 locale make the rendering independent of the terminal and the
    // user's language.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const char *page : {"vantrel.1.gz", "vantrel-grab.1.gz"}) {
        SCOPED_TRACE(page);
        // --warnings makes man pass formatter warnings to stderr, which must stay empty. -l
        // renders the file at the given path rather than looking the page up.
        const ProcessRun man = run(QStringLiteral("man"),
                                   {QStringLiteral("--warnings"), QStringLiteral("-l"),
                                    usr(QStringLiteral("share/man/man1/")) + QLatin1String(page)},
                                   environment);
        EXPECT_EQ(man.exitCode, 0);
        EXPECT_EQ(man.err, QByteArray());
        // Each heading must stand on a line of its own, so a mention in running text does not
        // count.
        for (const char *section : {"NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "FILES", "ENVIRONMENT", "EXAMPLES"})
            EXPECT_TRUE(man.out.contains(QByteArray("\n") + section + '\n')) << section;
    }
}

TEST_F(Installed, TheGrabberScansTheTestSiteFromThereWithTheInstalledLanguage)
{
    const QString grab = usr(QStringLiteral("bin/vantrel-grab"));
    FixtureSite web;
    // Level 0 scans only the given page. A found picture appears in the output as its address
    // followed by a star.
    const ProcessRun scan =
        run(grab, {QStringLiteral("--level"), QStringLiteral("0"), web.url(QStringLiteral("/index.htm"))});
    EXPECT_EQ(scan.exitCode, 0) << scan.err.constData();
    EXPECT_TRUE(scan.out.contains(web.url(QStringLiteral("/pics/a1.jpg*")).toUtf8())) << scan.out.constData();

    // The message about an invalid address is the installed language file's text 128.
    const ProcessRun invalid = run(grab, {QStringLiteral("a.xy")});
    EXPECT_EQ(invalid.exitCode, 2);
    const QString text = languageText(usr(QStringLiteral("share/vantrel/vtlng/Deutsch.vtlng")), 128);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(QString::fromUtf8(invalid.err).trimmed(),
              QString(text).replace(QLatin1String("VAR"), QLatin1String("a.xy")));

    const ProcessRun version = run(grab, {QStringLiteral("--version")});
    // Expects the program name, then the major version from the constants, then a dot.
    EXPECT_TRUE(version.out.startsWith("vantrel-grab " + QByteArray::number(Product::VersionMajor) + '.'));
}

TEST_F(Installed, TheWindowStartsFromThereAndFindsItsLanguageFile)
{
    // Removing the settings file turns this into a first start. stored() opens a new QSettings on
    // every call, so it reads whatever the running program has written since.
    const QString ini = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QLatin1String("/vantrel/") + QLatin1String(Product::SettingsApp) + QLatin1String(".ini");
    QFile::remove(ini);
    const auto stored = [&](const char *key) {
        return QSettings(ini, QSettings::IniFormat).value(QLatin1String("Settings/") + QLatin1String(key)).toString();
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Shown on the test run's X server when there is one, else offscreen.
    const bool onX = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    // An inherited QT_QPA_PLATFORM, such as offscreen, would keep the window off the X display, so
    // it is removed when a display exists.
    if (onX)
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess vantrel;
    vantrel.setProcessEnvironment(environment);
    vantrel.start(usr(QStringLiteral("bin/vantrel")), {});
    ASSERT_TRUE(vantrel.waitForStarted());

    // The first start fills the address box with the language file's text 83, and the box stores
    // it; without its language file the program ends before it shows any text.
    const QString address = languageText(usr(QStringLiteral("share/vantrel/vtlng/Deutsch.vtlng")), 83);
    ASSERT_FALSE(address.isEmpty());
    const auto shown = [&] {
        return stored("URL") == address && (!onX || mainWindowShownOnX(QStringLiteral("Vantrel")));
    };
    // Polls every 100 ms for up to 60 s. It stops as soon as the address is stored (and, on X, the
    // window is shown), or as soon as the program has exited.
    for (QDeadlineTimer deadline(60000); !shown() && !deadline.hasExpired() && vantrel.state() == QProcess::Running;)
        QThread::msleep(100);
    EXPECT_EQ(stored("URL"), address) << vantrel.readAllStandardError().constData();
    // The program must record the share/vantrel directory of the scratch tree, not one of the
    // build or of the system.
    EXPECT_EQ(stored("InstalledTo"), usr(QStringLiteral("share/vantrel")));
    if (onX) {
        EXPECT_TRUE(mainWindowShownOnX(QStringLiteral("Vantrel")));
    }
    // A program that quit after storing its settings would fail here. terminate() asks it to
    // close, kill() follows after 10 s, and the last wait collects the ended process.
    EXPECT_EQ(vantrel.state(), QProcess::Running);
    vantrel.terminate();
    if (!vantrel.waitForFinished(10000))
        vantrel.kill();
    vantrel.waitForFinished();
}

// cpack gives a package of the same tree, whose dependencies were computed from the programs.
TEST_F(Installed, TheDebianPackageHoldsTheSameTreeWithComputedDependencies)
{
    QTemporaryDir out;
    // Builds the Debian package from the build directory's CPack configuration into a scratch
    // directory. The name pattern must then match exactly one file.
    const ProcessRun cpack = run(QStringLiteral(VANTREL_CPACK),
                                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path(),
                                  QStringLiteral("--config"), QStringLiteral(VANTREL_BUILD_DIR "/CPackConfig.cmake")});
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out.constData() << cpack.err.constData();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("vantrel_*.deb")});
    ASSERT_EQ(debs.size(), 1);
    const QString deb = out.filePath(debs.first());

    const ProcessRun depends =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Depends")});
    // contains() accepts any version constraint or alternative written after the package name.
    for (const char *library : {"libc6", "libqt6core6", "libqt6widgets6", "libgumbo"})
        EXPECT_TRUE(depends.out.contains(library)) << library << " in " << depends.out.constData();

    QTemporaryDir unpacked;
    ASSERT_EQ(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked.path()}).exitCode, 0);
    // Both sides are relative to their own roots, so the package's usr/... paths must match the
    // install's usr/... paths file for file.
    EXPECT_EQ(filesBelow(unpacked.path()), filesBelow(s_root->path()));
}
} // namespace
