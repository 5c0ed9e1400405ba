#pragma once

#include <QString>

// The desktop's services, reached through the installed DialogService.

// Opens a file path or a web address with the desktop's default program.
void OpenDocument(const QString &target);
// Opens a new mail message to address with its subject and body.
void OpenMailMessage(const QString &address, const QString &subject, const QString &body);

// The special folder with the Favorites number.
inline constexpr int FavoritesFolderNumber = 6;
// The path of a special folder: for FavoritesFolderNumber the folder "Favorites" in the user's
// home directory; the empty text for every other number.
QString GetSpecialFolderPath(int folder);

// A string resource of a library; the platform has none, so always the empty text.
QString GetResourceString(int number, const QString &library);
