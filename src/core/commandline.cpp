/*
 * Reads the program's arguments, always skipping the program name at index 0.
 */
#include "core/commandline.h"

#include <QUrl>

QString CommandLineText(const QStringList &arguments)
{
    return arguments.mid(1).join(u' ');
}

StartSwitch ParseStartSwitch(const QString &commandLine)
{
    // A switch counts only when the whole joined command line equals it exactly, so "-iestart"
    // followed by any other argument gives Normal.
    static const struct {
        const char *text;
        StartSwitch value;
    } switches[] = {{"-regmenubar", StartSwitch::RegMenuBar},
                    {"-unregmenubar", StartSwitch::UnregMenuBar},
                    {"-regtoolbar", StartSwitch::RegToolBar},
                    {"-unregtoolbar", StartSwitch::UnregToolBar},
                    {"-iestart", StartSwitch::IEStart}};
    for (const auto &s : switches)
        if (commandLine == QLatin1String(s.text))
            return s.value;
    return StartSwitch::Normal;
}

QString AddressesOnCommandLine(const QStringList &arguments)
{
    QStringList addresses;
    for (const QString &argument : arguments.mid(1)) {
        // StrictMode rejects malformed input. Only http or https with a non-empty host count, so
        // "http:foo", which has no host, is dropped. The argument's own text is kept, not the
        // parsed form.
        const QUrl url(argument, QUrl::StrictMode);
        const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
        if (web && !url.host().isEmpty())
            addresses.append(argument);
    }
    return addresses.join(u';');
}
