// The starter that the browser's toolbar button and menu entry run: it starts the program beside
// it with the switch that takes over the browser's open page.
#include <QCoreApplication>
#include <QProcess>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + QLatin1String("/vantrel");
    return QProcess::startDetached(program, {QStringLiteral("-iestart")}) ? 0 : 1;
}
