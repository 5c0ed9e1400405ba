/*
 * Shared fixture for the download tests. It builds an application directory with a small table of
 * message texts, a temporary download directory, a local HTTP server, a recording view, an engine
 * wired to that view, and scripted answers for message boxes. SetUp points the engine at the out
 * directory and ticks the log-file box. TearDown removes the settings keys the tests may save and
 * restores the response and preview time limits. Helpers add found-list rows, read back saved
 * files and the log, and list the files below a directory. HookedView lets a test run code in the
 * middle of a transfer whenever the status label or the window caption changes.
 */
#pragma once

#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/settingkeys.h"
#include "engine/downloadnotice.h"
#include "engine/engine.h"
#include "engine/logfile.h"
#include "support/httpfixture.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/scriptedmessages.h"
#include "support/testappdir.h"

// A front end whose hooks act while a transfer runs, the way a button pressed meanwhile would.
class HookedView : public RecordingView
{
public:
    // Records the text first, then calls onStatus only for a non-empty status-label text, so
    // clearing the label never fires the hook.
    void setText(Control c, const QString &t) override
    {
        RecordingView::setText(c, t);
        if (c == Control::lblScanState && !t.isEmpty() && onStatus)
            onStatus();
    }
    // Records the caption first, then calls onRunProgress only for captions that start with that
    // prefix and dash.
    void setCaption(const QString &c) override
    {
        RecordingView::setCaption(c);
        if (c.startsWith(QLatin1String("Vantrel - ")) && onRunProgress)
            onRunProgress();
    }
    // Empty until a test assigns them; an empty function is never called.
    std::function<void()> onStatus;
    std::function<void()> onRunProgress;
};

// One download directory, one server, one engine and scripted message boxes; logging switched on.
class DownloadTest : public ::testing::Test
{
protected:
    // Texts served for these message ids, so the strings the engine builds from them can be
    // compared with known ones.
    static QHash<int, QString> texts()
    {
        return {{127, QStringLiteral("#127 SAVEDIR NEWLINE?")},
                {130, QStringLiteral("#130 VAR")},
                {134, QStringLiteral("VAR1/VAR2")},
                {230, QStringLiteral("var_pic @ Var_Server")},
                {FailedDownloadsText, QStringLiteral("#failed VAR SAVEDIR NEWLINE?")}};
    }

    // Members are built in declaration order: app and view exist before engine, which takes the
    // view's address.
    TestAppDir app{texts()};
    QTemporaryDir root;
    // Must follow root, because it is initialised from root's path.
    QString out = root.path() + QStringLiteral("/out");
    HttpFixture server;
    HookedView view;
    Engine engine{&view};
    ScriptedMessages messages;

    void SetUp() override
    {
        // Creates out inside the new temporary root and makes it the engine's output directory
        // before any test runs.
        QDir().mkpath(out);
        engine.OutputDir = out;
        view.checked[Control::ml_CreateLogfile] = true;
    }

    void TearDown() override
    {
        // Removing these keys keeps values one test saved from reaching the next test.
        for (const SettingKey *key :
             {&Key::CreateNewDir, &Key::CreateNewSubDir, &Key::SameName, &Key::chkClearList, &Key::Mode, &Key::Notify,
              &Key::Quit0, &Key::Quit1, &Key::DontFingerFiles, &Key::ResetBar, &Key::chkPreview, &Key::Logfile})
            key->remove();
        // Tests may lower these global limits; they go back to 60000 and 15000 ms here.
        Limits::ResponseWaitMs = 60000;
        Limits::PreviewReadMs = 15000;
    }

    QString url(const QString &path) const { return server.url(path); }

    // The row's address is on the local server and its page is /page.html; size is kept as text,
    // and selected decides whether the row is chosen.
    void addRow(const QString &path, const QString &size = QStringLiteral("10"), bool selected = true)
    {
        const FoundFile file{url(path), url(QStringLiteral("/page.html")), size, QStringLiteral("?"),
                             QStringLiteral("?")};
        engine.found.appendRow(file, file.Address, selected);
    }

    // Every file below dir, hidden ones included, as sorted paths relative to dir.
    static QStringList filesBelow(const QString &dir)
    {
        QStringList files;
        // Hidden and System make dot-files and special entries count too, so no leftover file
        // escapes the check.
        QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next().mid(dir.size() + 1));
        files.sort();
        return files;
    }

    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file gives the marker <missing>, so it never equals an expected
        // empty body.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // In a void helper, ASSERT only returns from the helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QStringList logLines()
    {
        QFile f(LogFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Lines end in CRLF, so splitting leaves one empty string after the last line, which
        // removeLast drops; an empty file gives an empty list.
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }

    // The messages after date and time.
    static QStringList logMessages()
    {
        QStringList messages;
        for (const QString &line : logLines())
            messages.append(line.mid(line.indexOf(QLatin1String(" - "))));
        return messages;
    }

    QStringList rowAddresses() const
    {
        QStringList rows;
        // Addresses in row order, for checking what the found list holds after a run.
        for (int i = 0; i < engine.found.count(); ++i)
            rows.append(engine.found.record(i).Address);
        return rows;
    }
};
