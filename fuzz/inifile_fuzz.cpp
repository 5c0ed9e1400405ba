// The INI reader and writer: whatever a file held before, a key written is read back as written,
// wherever the format can hold the value. (Removing takes the first of repeated keys only, so a key
// removed may still read a value of the file before.)
#include <QFile>
#include <cstdlib>

#include "core/inifile.h"
#include "support/fuzzenv.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

bool isQuoted(const QString &value)
{
    return value.size() >= 2 &&
           ((value.startsWith(u'"') && value.endsWith(u'"')) || (value.startsWith(u'\'') && value.endsWith(u'\'')));
}

// Whether the format can hold this entry so that it reads back unchanged: one line each, a key that
// is one and ends at the first "=", a value without blanks around it or quotes that would be taken
// off, within the reader's buffer, and an entry line that does not look like a section header.
bool representable(const QString &section, const QString &key, const QString &value)
{
    const QString entry = (key.trimmed() + u'=' + value).trimmed();
    return !holdsLineBreak(section) && !holdsLineBreak(key) && !holdsLineBreak(value) && !key.trimmed().isEmpty() &&
           !key.contains(u'=') && value == value.trimmed() && !isQuoted(value) && value.size() < IniFile::BufferSize &&
           !(entry.startsWith(u'[') && entry.endsWith(u']'));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzEnvironment() + QStringLiteral("/fuzz.ini");
    FuzzInput input(data, size);
    QStringList parts = input.texts();
    while (parts.size() < 4)
        parts.append(QString());
    const QString &before = parts.at(0), &section = parts.at(1), &key = parts.at(2), &value = parts.at(3);
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before.toUtf8());
    }
    const QString unset = QStringLiteral("\x01unset");
    IniFile::read(path, section, key, unset);
    require(IniFile::write(path, section, key, value));
    if (representable(section, key, value)) {
        require(IniFile::read(path, section, key, unset) == value);
        require(IniFile::remove(path, section, key));
    }
    IniFile::remove(path, section, QString());
    return 0;
}
