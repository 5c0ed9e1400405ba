#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

// The text of the address box as start addresses: split at ";", each entry trimmed and completed
// ("http://" in front, "/" after a bare domain or a directory). The first entry that cannot be an
// address stops the normalisation; no address of the list is then scanned.
struct AddressList {
    QStringList addresses;
    // The entry that stopped the normalisation, as it stood when it was tested.
    std::optional<QString> invalidEntry;
};

AddressList NormaliseAddressList(const QString &text);

// The domain endings after which a start address gains a "/", and the shorter list for links.
extern const std::span<const QLatin1String> StartAddressDomains;
extern const std::span<const QLatin1String> LinkDomains;

// Appends "/" to an address that ends with one of the domain endings (exact case) and holds
// neither "=" nor "?".
void AppendSlashAfterDomain(QString &address, std::span<const QLatin1String> endings);
