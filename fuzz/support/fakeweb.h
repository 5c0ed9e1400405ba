#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The web as a fuzz target makes it up: every request of the transfer component is answered by the
// installed function, at once and without a network. Fuzz targets link fakehttptransfer.cpp in
// place of the real transfer, so the engine above runs unchanged on answers taken from the input.
struct FakeAnswer {
    int status = 200;
    // The header lines after the status line, each ended by "\r\n" ("Content-Length: 10\r\n").
    QByteArray headers;
    QByteArray body;
};

using FakeWeb = std::function<FakeAnswer(const QString &address)>;

// Installs the function that answers every request; none answers 404 to everything.
void SetFakeWeb(FakeWeb web);
