#include <QCoreApplication>
#include <gtest/gtest.h>

#include "core/qttranslation.h"
#include "support/testappdir.h"

// Each language file names the code of Qt's translation; loading it puts Qt's own texts into that
// language and replaces the translation of the language loaded before.
TEST(QtTranslation, QtsOwnTextsFollowTheLanguageFile)
{
    const struct {
        const char *code;
        const char *yes;
    } cases[] = {
        {"de", "&Ja"}, {"en", "&Yes"}, {"de", "&Ja"}, {"", "&Yes"}, {"de", "&Ja"}, {"xx", "&Yes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        TestAppDir appDir({{QtLanguageText, QLatin1String(c.code)}});
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QLatin1String(c.yes));
    }
}
