#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/appdir.h"

// The program's data lies beside it in a build tree and in share/vantrel below an installation's
// prefix; both are found from the executable's own directory.
TEST(ApplicationDirectory, DataBesideTheProgramElseInTheInstalledDataDirectory)
{
    const struct {
        const char *name;
        bool dataBeside, dataInstalled;
        bool expectInstalled;
    } cases[] = {
        {"build tree", true, false, false},
        {"installed", false, true, true},
        {"a build tree inside a prefix keeps its own data", true, true, false},
        {"no data anywhere", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir prefix;
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        const QString installed = QDir::cleanPath(bin + QStringLiteral("/" VANTREL_DATA_FROM_BIN));
        QDir().mkpath(bin);
        if (c.dataBeside)
            QDir().mkpath(bin + QStringLiteral("/vtlng"));
        if (c.dataInstalled)
            QDir().mkpath(installed + QStringLiteral("/vtlng"));
        EXPECT_EQ(ApplicationDirectoryOf(bin), c.expectInstalled ? installed : bin);
    }
}
