#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asked for. Options that are not given fall back to the stored settings.
struct GrabOptions {
    QStringList addresses;
    // Link level 0 to 49.
    int level = 0;
    bool levelOnly = false;
    bool serverOnly = false;
    bool noProbe = false;
    // Read pages as today's browsers do (setting ModernPages for this run).
    bool modern = false;
    // Requests at once to one server, 1 to 16 (setting Connections for this run).
    int connections = 1;
    // Read each picture's true pixel size with its size probe (setting TrueDimensions for this run).
    bool trueDimensions = false;
    // How often a download that failed in a way that may pass is asked again, 0 to 10 (setting
    // Retries for this run).
    int retries = 0;
    // Where the found list goes; empty for standard output.
    QString listFile;
    // Where the found files are downloaded after the scan; empty for no download.
    QString downloadDir;
};

// Parses the arguments (the program's name first). On a usage error, error holds the reason;
// on --help or --version, helpText holds the text to print.
struct GrabParse {
    std::optional<GrabOptions> options;
    QString error;
    QString helpText;
};
GrabParse ParseGrabArguments(const QStringList &arguments);
QString GrabUsage();
// The program and its version, as --version prints them.
QString GrabVersion();
