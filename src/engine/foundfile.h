#pragma once

#include <QString>

// One file that a scan accepted (or a download list brought): the five texts of a found-list row.
struct FoundFile {
    // Absolute address, every "../" resolved; no two rows hold the same address.
    QString Address;
    // The page or frame on which the file was found; sent as the referring page.
    QString PageAddress;
    // Bytes as digits, "1" when not probed, the whole response header when the server gave no length.
    QString Size;
    QString Height;
    QString Width;

    bool operator==(const FoundFile &) const = default;
};
