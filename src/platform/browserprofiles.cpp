/*
 * Builds candidate browser profile folders from a fixed table of places and derives per-family
 * views from that one list: one family's roots, display names, native messaging folders and
 * program names. Each place resolves either below home or below every configuration directory
 * found. Paths are cleaned and deduplicated as they are added, so the table's order is the
 * result's order.
 */
#include "platform/browserprofiles.h"

#include <QDir>

namespace {
// Places below the user's configuration directory, below home itself, or both.
enum class Base { Config, Home };

// One table row: a Base::Config path is joined to each configuration directory, a Base::Home path
// to home alone.
struct Place {
    BrowserFamily family;
    Base base;
    const char *path;
};

// Firefox of today's packages keeps its profiles in the XDG place, older ones and profiles made
// before in "~/.mozilla"; snap and flatpak keep theirs in the package's own home.
constexpr Place Places[] = {
    {BrowserFamily::Firefox, Base::Config, "mozilla/firefox"},
    {BrowserFamily::Firefox, Base::Home, ".mozilla/firefox"},
    {BrowserFamily::Firefox, Base::Home, "snap/firefox/common/.mozilla/firefox"},
    {BrowserFamily::Firefox, Base::Home, ".var/app/org.mozilla.firefox/.mozilla/firefox"},
    {BrowserFamily::Firefox, Base::Home, ".var/app/org.mozilla.firefox/config/mozilla/firefox"},
    {BrowserFamily::Chromium, Base::Config, "chromium"},
    {BrowserFamily::Chromium, Base::Home, "snap/chromium/common/chromium"},
    {BrowserFamily::Chromium, Base::Home, ".var/app/org.chromium.Chromium/config/chromium"},
    {BrowserFamily::GoogleChrome, Base::Config, "google-chrome"},
    {BrowserFamily::GoogleChrome, Base::Home, ".var/app/com.google.Chrome/config/google-chrome"},
};

// The configuration directories a browser may have used: $XDG_CONFIG_HOME when it is set to an
// absolute path, and home's own ".config".
QStringList configHomes(const QString &home)
{
    QStringList homes;
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative $XDG_CONFIG_HOME is ignored. When usable it comes first, which is why
    // constFirst() in NativeMessagingDirectories picks it.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        homes.append(QDir::cleanPath(xdg));
    homes.append(QDir::cleanPath(home + QLatin1String("/.config")));
    // When $XDG_CONFIG_HOME names home's own ".config", both entries clean to one path and only
    // the first stays. The list always holds at least home's ".config".
    homes.removeDuplicates();
    return homes;
}
} // namespace

QList<ProfileRoot> BrowserProfileRoots(const QString &home)
{
    const QStringList configs = configHomes(home);
    QList<ProfileRoot> roots;
    QStringList seen;
    // Duplicates are judged after cleanPath, so "a//b/" and "a/b" count as one. The first
    // occurrence keeps its place.
    const auto add = [&](BrowserFamily family, const QString &path) {
        const QString clean = QDir::cleanPath(path);
        if (!seen.contains(clean)) {
            seen.append(clean);
            roots.append({family, clean});
        }
    };
    for (const Place &place : Places) {
        if (place.base == Base::Home) {
            add(place.family, home + u'/' + QLatin1String(place.path));
            continue;
        }
        // One root per configuration directory, in configHomes' order: with XDG_CONFIG_HOME=/x and
        // home /h, "chromium" yields /x/chromium, then /h/.config/chromium.
        for (const QString &config : configs)
            add(place.family, config + u'/' + QLatin1String(place.path));
    }
    return roots;
}

QList<ProfileRoot> BrowserProfileRoots()
{
    return BrowserProfileRoots(QDir::homePath());
}

QStringList ProfileRootsOf(BrowserFamily family, const QString &home)
{
    QStringList paths;
    for (const ProfileRoot &root : BrowserProfileRoots(home))
        if (root.family == family)
            paths.append(root.path);
    return paths;
}

QStringList ProfileRootsOf(BrowserFamily family)
{
    return ProfileRootsOf(family, QDir::homePath());
}

QString BrowserName(BrowserFamily family)
{
    switch (family) {
    case BrowserFamily::Firefox:
        return QStringLiteral("Firefox");
    case BrowserFamily::Chromium:
        return QStringLiteral("Chromium");
    case BrowserFamily::GoogleChrome:
        return QStringLiteral("Google Chrome");
    }
    // Reached only for a value outside the enumeration, which gets an empty name.
    return {};
}

QStringList NativeMessagingDirectories(BrowserFamily family, const QString &home)
{
    // Only the first configuration directory is used here: $XDG_CONFIG_HOME when set and absolute,
    // otherwise home's ".config".
    const QString config = configHomes(home).constFirst();
    switch (family) {
    case BrowserFamily::Firefox:
        return {home + QLatin1String("/.mozilla/native-messaging-hosts"),
                config + QLatin1String("/mozilla/native-messaging-hosts")};
    case BrowserFamily::Chromium:
        return {config + QLatin1String("/chromium/NativeMessagingHosts")};
    case BrowserFamily::GoogleChrome:
        return {config + QLatin1String("/google-chrome/NativeMessagingHosts")};
    }
    return {};
}

QStringList BrowserPrograms(BrowserFamily family)
{
    switch (family) {
    case BrowserFamily::Firefox:
        return {QStringLiteral("firefox"), QStringLiteral("firefox-esr")};
    case BrowserFamily::Chromium:
        return {QStringLiteral("chromium"), QStringLiteral("chromium-browser")};
    case BrowserFamily::GoogleChrome:
        return {QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable")};
    }
    return {};
}
