// The starter that the browser's toolbar button and menu entry run: it starts the program with the
// switch that takes over the browser's open page. The program lies beside it in a build tree, in
// the installation's bin directory otherwise.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    QString program = dir + QLatin1String("/vantrel");
    if (!QFileInfo::exists(program))
        program = QDir::cleanPath(dir + QLatin1String("/" VANTREL_BIN_FROM_HELPERS "/vantrel"));
    return QProcess::startDetached(program, {QStringLiteral("-iestart")}) ? 0 : 1;
}
