/*
 * Registers a QSettings INI format whose reader and writer convert between file text and a flat
 * map from "section/key" to string. Writing groups keys by their first "/" into sections, escapes
 * names byte by byte, and quotes or escapes values. Reading decodes the bytes with DecodeText,
 * splits them into lines, tracks the current section, and unescapes names and values. Top-level
 * keys are written under [General] and come back without a prefix. ReadSettingsValue undoes
 * WriteSettingsValue, including the "@@" doubling.
 */
#include "core/settingsformat.h"

#include <QIODevice>
#include <QMap>
#include <QStringList>

#include "core/textfile.h"

namespace {
// Characters a key or section name keeps as they are; the rest is written as %XX of its UTF-8 bytes.
bool plainKeyByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// A key below its section: "Tools/Logfile" is written "Tools\Logfile".
QString escapedKey(const QString &key)
{
    QString out;
    // Works on UTF-8 bytes, so a non-ASCII character becomes one %XX per byte: "ä" is written
    // "%C3%A4"; toUpper makes the hex digits capitals.
    for (const char c : key.toUtf8()) {
        if (c == '/')
            out += u'\\';
        else if (plainKeyByte(c))
            out += QLatin1Char(c);
        else
            out += QStringLiteral("%%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString unescapedKey(QString key)
{
    // Backslashes turn back into "/" first, then %XX sequences are decoded as UTF-8.
    key.replace(u'\\', u'/');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(key.toUtf8()));
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// "\x" followed by up to four hex digits at text[i] (just past the "x"); advances i past them.
QString hexEscape(const QString &text, qsizetype &i)
{
    uint code = 0;
    int digits = 0;
    // Stops after four digits, at the end of the text or at the first non-hex character: for
    // "\x41z" it gives "A" and leaves i on the "1", so the caller's ++i lands on "z".
    while (digits < 4 && i + 1 < text.size() && hexValue(text.at(i + 1)) >= 0) {
        code = code * 16 + uint(hexValue(text.at(++i)));
        ++digits;
    }
    // With no digits, "\x" stays as written.
    return digits == 0 ? QStringLiteral("\\x") : QString(QChar(char16_t(code)));
}

QString unescaped(const QString &text)
{
    // simple and meant run in parallel: the escape letter at index k stands for the character at
    // index k of meant.
    static const QString simple = QStringLiteral("nrtabfv\\\"'");
    static const QString meant = QStringLiteral("\n\r\t\a\b\f\v\\\"'");
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone backslash at the very end is kept as it is.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar e = text.at(++i);
        if (const qsizetype k = simple.indexOf(e); k >= 0)
            out += meant.at(k);
        else if (e == u'x')
            out += hexEscape(text, i);
        else
            out += u'\\' + QString(e); // not an escape: the text as written
    }
    return out;
}

// Index of the quote that closes the one at index 0, -1 when there is none.
qsizetype closingQuote(const QString &text)
{
    // The character after each backslash is skipped, so an escaped quote never closes.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i) == u'\\')
            ++i;
        else if (text.at(i) == u'"')
            return i;
    }
    return -1;
}

QString escapedValueText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            // Other control characters get four hex digits, which hexEscape reads back: 0x01 is
            // written "\x0001" and 0x7F "\x007f".
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\x%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

bool readIni(QIODevice &device, QSettings::SettingsMap &map)
{
    QString prefix;
    for (const QString &line : SplitLines(DecodeText(device.readAll()))) {
        const QString t = line.trimmed();
        // Blank lines and lines starting with ";" or "#" are comments.
        if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
            continue;
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            const QString section = unescapedKey(t.mid(1, t.size() - 2).trimmed());
            // A [General] section, in any case, gives no prefix, matching where the writer puts
            // top-level keys.
            prefix = section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QString() : section + u'/';
            continue;
        }
        const qsizetype eq = t.indexOf(u'=');
        // eq > 0 drops lines with no "=" or a leading "="; a later line with the same key replaces
        // an earlier one.
        if (eq > 0)
            map.insert(prefix + unescapedKey(t.left(eq).trimmed()), ReadSettingsValue(t.mid(eq + 1)));
    }
    return true;
}

bool writeIni(QIODevice &device, const QSettings::SettingsMap &map)
{
    QMap<QString, QStringList> sections;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        // Only the first "/" splits: "Tools/Sub/Key" goes to [Tools] as "Sub\Key". Without a "/",
        // slash is -1 and mid(0) keeps the key whole.
        const QString section = slash < 0 ? QStringLiteral("General") : it.key().left(slash);
        sections[section].append(escapedKey(it.key().mid(slash + 1)) + u'=' +
                                 WriteSettingsValue(it.value().toString()));
    }
    QString text;
    // QMap gives the sections in sorted order, with a blank line between them.
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + escapedKey(it.key()) + QLatin1String("]\n") + it.value().join(u'\n') + u'\n';
    }
    // Counts as success unless write returns -1.
    return device.write(text.toUtf8()) >= 0;
}
} // namespace

QSettings::Format SettingsIniFormat()
{
    // The format is registered on the first call only; later calls return the same id.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni);
    return format;
}

QString ReadSettingsValue(const QString &raw)
{
    // A value counts as quoted only when its first quote closes at its last character: for "a" b
    // the quote closes early, so the whole text is unescaped with its quotes kept.
    const QString v = raw.trimmed();
    QString text =
        v.startsWith(u'"') && closingQuote(v) == v.size() - 1 ? unescaped(v.mid(1, v.size() - 2)) : unescaped(v);
    // A leading "@" marks QSettings' typed values; a text that starts with one is written "@@".
    if (text.startsWith(QLatin1String("@@")))
        text.remove(0, 1);
    return text;
}

QString WriteSettingsValue(const QString &value)
{
    // A leading "@" is doubled so it is not taken as a typed value; ReadSettingsValue removes one
    // again.
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    const QString escaped = escapedValueText(text);
    // The test is made on the unescaped text: outer blanks or any of , ; = # put the value in
    // quotes, so they come back as written.
    const bool quoted = text != text.trimmed() || text.contains(u',') || text.contains(u';') || text.contains(u'=') ||
                        text.contains(u'#');
    return quoted ? u'"' + escaped + u'"' : escaped;
}
