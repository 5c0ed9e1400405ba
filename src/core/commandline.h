#pragma once

#include <QString>
#include <QStringList>

// The command line as one text: everything after the program's own name, arguments joined by a space.
QString CommandLineText(const QStringList &arguments);

enum class StartSwitch { Normal, RegMenuBar, UnregMenuBar, RegToolBar, UnregToolBar, IEStart };

// The whole text is compared exactly: a switch in capitals or followed by more text is no switch.
StartSwitch ParseStartSwitch(const QString &commandLine);

// The web addresses (http and https) among the arguments after the program's name, as a desktop
// passes on links dropped on the program, joined by ";" as the address box holds several.
QString AddressesOnCommandLine(const QStringList &arguments);
