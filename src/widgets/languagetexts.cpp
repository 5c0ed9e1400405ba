/*
 * Keeps a process-wide list of windows and the functions that put their language texts in;
 * applying walks the list by name or for "all" and follows each applier with the screen-reader
 * names. Any LanguageError, from the reload or from an applier, ends in LanguageFailure, which
 * stores the fallback language and runs the quit command.
 */
#include "widgets/languagetexts.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "core/langtext.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "widgets/accessiblenames.h"
#include "widgets/quitcommand.h"

namespace {
struct Registration {
    QString windowName;
    QPointer<QObject> window;
    LanguageTextsApplier apply;
};

QList<Registration> &registry()
{
    static QList<Registration> list;
    return list;
}

void applyTo(const Registration &r, bool reload)
{
    r.apply(reload);
    // The names a screen reader announces follow the texts.
    if (auto *window = qobject_cast<QWidget *>(r.window.data()))
        ApplyAccessibleNames(window);
}
} // namespace

void RegisterLanguageTexts(const QString &windowName, QObject *window, LanguageTextsApplier apply)
{
    // Entries of destroyed windows are dropped on each registration; a window registered twice
    // keeps both entries.
    registry().removeIf([](const Registration &r) { return r.window.isNull(); });
    registry().append({windowName, window, std::move(apply)});
}

bool ApplyLanguageTexts(const QString &windowName, bool reload)
{
    try {
        // A failed reload takes the same path as a missing text.
        if (reload && !LoadLanguageFile())
            throw LanguageError(0);
        // A copy: an applier may open or close windows.
        const QList<Registration> windows = registry();
        for (const Registration &r : windows)
            if (r.window && (windowName == QLatin1String("all") || windowName == r.windowName))
                applyTo(r, reload);
    } catch (const LanguageError &) {
        LanguageFailure();
        return false;
    }
    return true;
}

void LanguageFailure()
{
    // Stored first so that the next start loads this language.
    Key::Language.save(QStringLiteral("Deutsch"));
    ShowMessage(LanguageErrorMessage(), MsgIcon::Critical);
    RunQuitCommand();
}
