/*
 * Swaps Qt's base translation for the one whose code the loaded language file names.
 */
#include "core/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/langtext.h"

namespace {
// The installed translation is a child of the application, found again by this name.
constexpr char TranslatorName[] = "qtbaseTranslation";
} // namespace

void InstallQtTranslation()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application there is no parent to hold the translator.
    if (!app)
        return;
    // Deleting the translator from the call before also removes it from the application's
    // translators, so no more than one stays installed.
    delete app->findChild<QTranslator *>(QLatin1String(TranslatorName), Qt::FindDirectChildrenOnly);
    const QString code = LangText(QtLanguageText).trimmed();
    if (code.isEmpty())
        return;
    auto *translator = new QTranslator(app);
    translator->setObjectName(QLatin1String(TranslatorName));
    if (translator->load(QLatin1String("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
