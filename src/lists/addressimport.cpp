#include "lists/addressimport.h"

QString ImportedAddressText(const QString &fileText)
{
    // Files written on Linux end their lines with "\n" alone; taking only "\r\n" would turn such a
    // file into one broken address.
    QString text = fileText;
    return text.replace(QLatin1String("\r\n"), QLatin1String(";")).replace(u'\n', u';').replace(u'\r', u';');
}
