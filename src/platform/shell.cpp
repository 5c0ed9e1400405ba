/*
 * Hands desktop requests to the installed dialog service, a mail message as a mailto address; the
 * folder and resource lookups answer on their own.
 */
#include "platform/shell.h"

#include <QDir>
#include <QUrl>

#include "platform/dialogservice.h"

void OpenDocument(const QString &target)
{
    Dialogs().openDocument(target);
}

void OpenMailMessage(const QString &address, const QString &subject, const QString &body)
{
    // Encoded, so that a "&" or "?" in the subject or body cannot end its field early.
    const auto encoded = [](const QString &text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    Dialogs().openDocument(QLatin1String("mailto:") + address + QLatin1String("?Subject=") + encoded(subject) +
                           QLatin1String("&Body=") + encoded(body));
}

QString GetSpecialFolderPath(int folder)
{
    // With the home directory /home/u, folder 6 gives /home/u/Favorites; any other number gives
    // the empty text.
    return folder == FavoritesFolderNumber ? QDir::homePath() + QLatin1String("/Favorites") : QString();
}

QString GetResourceString(int, const QString &)
{
    return {};
}
