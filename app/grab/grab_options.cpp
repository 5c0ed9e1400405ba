/*
 * Turns the command line into GrabOptions, starting from the stored settings so that any option
 * left out keeps the window program's value. ParseGrabArguments walks the arguments once, from
 * left to right. Flags set fields directly, and the five value options consume the next argument
 * through takeValue and takeNumber. Anything else that starts with two dashes is an error, and the
 * rest are addresses. --help and --version return at once with their text, and errors return with
 * a reason and no options.
 */
#include "grab_options.h"

#include "core/constants.h"
#include "core/settingkeys.h"

namespace {
// Printed after the usage text by --help.
const char Help[] =
    "Scans web pages for picture files (or the files of the active file-type profile) and writes\n"
    "the found list in the download-list format: Address*Size*PageAddress*Height*Width per line.\n"
    "\n"
    "Options (unset options use the settings of the Vantrel window):\n"
    "  --level N       follow links N times (0 to 49)\n"
    "  --level-only    collect only the files of the deepest level\n"
    "  --server-only   follow only links to the same server\n"
    "  --no-probe      do not ask the servers for file sizes (faster; no size filters)\n"
    "  --connections N send at most N requests at once to one server (1 to 16; 1 asks for one thing\n"
    "                  at a time)\n"
    "  --modern        read pages as today's browsers do: responsive and lazy-loaded pictures, CSS\n"
    "                  backgrounds, addresses with a query, webp, avif and svg\n"
    "  --true-dimensions\n"
    "                  read each picture's width and height from the first bytes of its file, for\n"
    "                  the list and the height and width filters\n"
    "  --retries N     ask again up to N times (0 to 10) for a file whose server refused, broke off,\n"
    "                  timed out or answered 408, 429, 500, 502, 503 or 504; a cut body is resumed\n"
    "                  where the server allows it. Each retry is named on standard error\n"
    "  --list FILE     write the list to FILE instead of standard output\n"
    "  --download DIR  then download every found file into DIR (created when missing), with the\n"
    "                  per-site directories and the same-name rule of the settings\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "Several addresses are scanned one after another. Ctrl+C (or SIGTERM, SIGHUP) stops the scan or\n"
    "the download; the list found so far is still written. A start page that cannot be read and a\n"
    "file that cannot be downloaded are named on standard error with the reason. Exit status: 0 done\n"
    "or stopped, 1 a start page could not be read, a file not downloaded or the list not written,\n"
    "2 a usage error or an invalid address. Control characters in addresses are printed as %XX.\n";

// A whole number from low to high into value; anything else leaves value as it was.
bool takeNumber(const QString &text, int low, int high, int &value)
{
    // The text must parse as a whole integer, so "5x" or an empty text fails, and so does "50" for
    // a range of 0 to 49; a failure leaves the field at its earlier value.
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < low || number > high)
        return false;
    value = number;
    return true;
}

// The value of an option that takes one; an empty text when it is taken, else the reason.
QString takeValue(const QString &option, const QString &text, GrabOptions &o)
{
    // takesValue has already matched the option, so after --list, --download, --level and
    // --retries the last branch handles --connections.
    if (option == QLatin1String("--list"))
        o.listFile = text;
    else if (option == QLatin1String("--download"))
        o.downloadDir = text;
    else if (option == QLatin1String("--level")) {
        if (!takeNumber(text, 0, 49, o.level))
            return QStringLiteral("--level takes a number from 0 to 49");
    } else if (option == QLatin1String("--retries")) {
        if (!takeNumber(text, 0, MaxRetries, o.retries))
            return QStringLiteral("--retries takes a number from 0 to %1").arg(MaxRetries);
    } else if (!takeNumber(text, MinConnectionsPerServer, MaxConnectionsPerServer, o.connections))
        return QStringLiteral("--connections takes a number from %1 to %2")
            .arg(MinConnectionsPerServer)
            .arg(MaxConnectionsPerServer);
    // Paths are taken as given; only the numbers can be rejected.
    return {};
}

bool takesValue(const QString &option)
{
    for (const char *name : {"--level", "--list", "--download", "--connections", "--retries"})
        if (option == QLatin1String(name))
            return true;
    return false;
}

GrabOptions storedDefaults()
{
    GrabOptions o;
    bool ok = false;
    const int scrLevel = Key::scrLevel.intValue(&ok);
    // The stored link level is a negated scroll value: a stored -4 gives level 3, a stored 0 gives
    // -1 clamped to 0, and an unreadable value gives level 1.
    o.level = ok ? qBound(0, -scrLevel - 1, 49) : 1;
    // Only a stored 1 turns either flag on.
    o.levelOnly = Key::LevelOnly.intValue() == 1;
    o.serverOnly = Key::ServerOnly.intValue() == 1;
    o.modern = ModernPagesActive();
    o.connections = ConnectionsPerServer();
    o.trueDimensions = TrueDimensionsActive();
    o.retries = RetryCount();
    return o;
}
} // namespace

// The trailing newline is part of the text that --version prints.
QString GrabVersion()
{
    return QStringLiteral("vantrel-grab %1.%2.%3\n")
        .arg(Product::VersionMajor)
        .arg(Product::VersionMinor)
        .arg(Product::VersionRevision);
}

QString GrabUsage()
{
    return QStringLiteral(
        "usage: vantrel-grab [--level N] [--level-only] [--server-only] [--no-probe] [--connections N]\n"
        "                    [--modern] [--true-dimensions] [--retries N] [--list FILE] [--download DIR]\n"
        "                    ADDRESS...\n"
        "       vantrel-grab --help | --version\n");
}

GrabParse ParseGrabArguments(const QStringList &arguments)
{
    GrabOptions o = storedDefaults();
    // Index 0 is the program's name. Later options override earlier ones, so --level 2 --level 5
    // leaves 5. A one-dash word other than -h counts as an address.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // Arguments are handled in order, so --bogus --help fails on --bogus before the help is
        // reached.
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return {std::nullopt, {}, GrabUsage() + u'\n' + QString::fromUtf8(Help)};
        if (a == QLatin1String("--version"))
            return {std::nullopt, {}, GrabVersion()};
        if (a == QLatin1String("--level-only"))
            o.levelOnly = true;
        else if (a == QLatin1String("--server-only"))
            o.serverOnly = true;
        else if (a == QLatin1String("--no-probe"))
            o.noProbe = true;
        else if (a == QLatin1String("--modern"))
            o.modern = true;
        else if (a == QLatin1String("--true-dimensions"))
            o.trueDimensions = true;
        else if (takesValue(a)) {
            // The value is the next argument, whatever it looks like; a missing or empty one is a
            // usage error.
            if (++i >= arguments.size() || arguments.at(i).isEmpty())
                return {std::nullopt, a + QLatin1String(" needs a value"), {}};
            if (const QString error = takeValue(a, arguments.at(i), o); !error.isEmpty())
                return {std::nullopt, error, {}};
        } else if (a.startsWith(QLatin1String("--")))
            return {std::nullopt, QLatin1String("unknown option ") + a, {}};
        else
            o.addresses.append(a);
    }
    // Options alone, without an address, are a usage error.
    if (o.addresses.isEmpty())
        return {std::nullopt, QLatin1String("no address given"), {}};
    return {o, {}, {}};
}
