#include "core/commandline.h"

QString CommandLineText(const QStringList &arguments)
{
    return arguments.mid(1).join(u' ');
}

StartSwitch ParseStartSwitch(const QString &commandLine)
{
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
