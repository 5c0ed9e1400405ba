/*
 * Reads and edits INI-style files line by line. locate scans the whole file once for the first
 * section with a matching name and the first matching key inside it, and read, write and remove
 * each act on that result. Every change rewrites the whole file through WriteTextFileAtomically
 * with CRLF line ends, leaving every line it did not touch as it was.
 */
#include "core/inifile.h"

#include "core/textfile.h"

namespace {
// -1 in any index means not found; sectionEnd is set whenever sectionLine is.
struct Located {
    QStringList lines;
    int sectionLine = -1; // the "[section]" line
    int sectionEnd = -1;  // first line after the section
    int keyLine = -1;
};

// Returns the trimmed text between the brackets, so "[ Net ]" gives "Net"; a line that is no
// section header gives empty.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']'))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool isSectionHeader(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']');
}

// An unreadable file counts as empty. Only the first section with the name is searched, so a key
// under a later section of the same name is never found. A line starting with "=" (eq 0) is never
// a key.
Located locate(const QString &path, const QString &section, const QString &key)
{
    Located at;
    QString text;
    if (ReadTextFile(path, &text))
        at.lines = SplitLines(text);
    for (int i = 0; i < at.lines.size(); ++i) {
        const QString &line = at.lines.at(i);
        if (isSectionHeader(line)) {
            // The first header after the found section closes it.
            if (at.sectionLine >= 0 && at.sectionEnd < 0)
                at.sectionEnd = i;
            if (at.sectionLine < 0 && sectionName(line).compare(section.trimmed(), Qt::CaseInsensitive) == 0)
                at.sectionLine = i;
            continue;
        }
        // Skips lines outside the found section and lines after the first key match. When key is
        // empty, as remove passes for a whole section, it skips every line.
        if (at.sectionLine < 0 || at.sectionEnd >= 0 || at.keyLine >= 0 || key.isEmpty())
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            at.keyLine = i;
    }
    // With no header after it, the found section runs to the end of the file.
    if (at.sectionLine >= 0 && at.sectionEnd < 0)
        at.sectionEnd = int(at.lines.size());
    return at;
}

bool store(const QString &path, const QStringList &lines)
{
    // Every line, the last included, ends with CRLF.
    return WriteTextFileAtomically(path, lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
}

QString unquoted(const QString &value)
{
    // Strips one pair of matching quotes, double or single: "'a b'" gives "a b"; a lone quote
    // character stays.
    if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"'))
                              || (value.startsWith(u'\'') && value.endsWith(u'\''))))
        return value.mid(1, value.size() - 2);
    return value;
}
} // namespace

namespace IniFile {

QString read(const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    const Located at = locate(path, section, key);
    QString value = defaultValue;
    if (at.keyLine >= 0) {
        const QString &line = at.lines.at(at.keyLine);
        value = unquoted(line.mid(line.indexOf(u'=') + 1).trimmed());
    }
    // The caller's buffer holds BufferSize characters including the terminating zero.
    return value.left(BufferSize - 1);
}

bool write(const QString &path, const QString &section, const QString &key, const QString &value)
{
    Located at = locate(path, section, key);
    // The value is written as given, so it reads back trimmed and with one pair of quotes
    // stripped.
    const QString entry = key.trimmed() + u'=' + value;
    if (at.keyLine >= 0) {
        at.lines[at.keyLine] = entry;
    } else if (at.sectionLine >= 0) {
        int insertAt = at.sectionEnd;
        // The new key goes after the last non-blank line of its section. For example, with the
        // header at 0, a key at 1, a blank line at 2 and the next header at 3, sectionEnd is 3 and
        // insertAt steps back to 2.
        while (insertAt > at.sectionLine + 1 && at.lines.at(insertAt - 1).trimmed().isEmpty())
            --insertAt;
        at.lines.insert(insertAt, entry);
    } else {
        // No such section yet: a new one is appended at the end of the file.
        at.lines.append(u'[' + section.trimmed() + u']');
        at.lines.append(entry);
    }
    return store(path, at.lines);
}

bool remove(const QString &path, const QString &section, const QString &key)
{
    Located at = locate(path, section, key);
    if (key.isEmpty() && at.sectionLine >= 0)
        at.lines.erase(at.lines.begin() + at.sectionLine, at.lines.begin() + at.sectionEnd);
    else if (at.keyLine >= 0)
        at.lines.removeAt(at.keyLine);
    else
        return true; // nothing to remove is no failure
    return store(path, at.lines);
}

} // namespace IniFile
