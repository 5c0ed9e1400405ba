#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "core/textfile.h"

namespace {
struct RegistryKey {
    // The components joined by "\", spelt as when the key was created.
    QString path;
    QList<std::pair<QString, QString>> values;
};

// The components of a key path; empty components ("a\\b", a trailing "\") are dropped. A path with
// a line break is no path: it could not be written back as one section.
QStringList components(const QString &keyPath)
{
    if (keyPath.contains(u'\n') || keyPath.contains(u'\r'))
        return {};
    return keyPath.split(u'\\', Qt::SkipEmptyParts);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Names and values go on one line each: backslash, line breaks and NUL are escaped, and in a name
// also "=" and a leading "[", which would end the name or start a section.
QString escaped(const QString &text, bool isName)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'\n' || c == u'\r' || c == u'\0' ||
            (isName && (c == u'=' || (c == u'[' && out.isEmpty()))))
            out += u'\\';
        out += c == u'\n' ? QChar(u'n') : c == u'\r' ? QChar(u'r') : c == u'\0' ? QChar(u'0') : c;
    }
    return out;
}

QString unescaped(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            c = text.at(++i);
            c = c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c == u'0' ? QChar(u'\0') : c;
        }
        out += c;
    }
    return out;
}

// Where a "name=value" line divides: the first "=" that is not escaped, or -1.
qsizetype nameEnd(const QString &line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'\\')
            ++i;
        else if (line.at(i) == u'=')
            return i;
    }
    return -1;
}

// Holds the store's directory locked (flock) while it lives, so that one program's read, change
// and write-back of the store never overlaps another's and no change is lost. The directory is
// locked rather than the file, because every change replaces the file.
class StoreLock
{
public:
    StoreLock()
    {
        const QString dir = QFileInfo(RegistryStorePath()).absolutePath();
        QDir().mkpath(dir);
        m_fd = open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

private:
    int m_fd = -1;
};

// The whole store, read from its file for one operation and written back after a change. One that
// is to be changed holds the store locked from reading to writing back.
class KeyStore
{
public:
    enum class Use { Read, Change };
    explicit KeyStore(Use use)
    {
        if (use == Use::Change)
            m_lock = std::make_unique<StoreLock>();
        load();
    }

    RegistryKey *find(const QString &path)
    {
        for (RegistryKey &key : m_keys)
            if (sameName(key.path, path))
                return &key;
        return nullptr;
    }

    // The key of the path and every key above it, created where missing.
    RegistryKey &obtain(const QStringList &parts)
    {
        RegistryKey *key = nullptr;
        for (qsizetype n = 1; n <= parts.size(); ++n) {
            const QString path = parts.first(n).join(u'\\');
            key = find(path);
            if (!key) {
                m_keys.append({path, {}});
                key = &m_keys.last();
            }
        }
        return *key;
    }

    bool hasSubKeys(const QString &path) const
    {
        const QString prefix = path + u'\\';
        return std::any_of(m_keys.begin(), m_keys.end(),
                           [&](const RegistryKey &k) { return k.path.startsWith(prefix, Qt::CaseInsensitive); });
    }

    void remove(const QString &path)
    {
        m_keys.removeIf([&](const RegistryKey &k) { return sameName(k.path, path); });
    }

    bool save() const
    {
        QString text;
        for (const RegistryKey &key : m_keys) {
            text += u'[' + key.path + QLatin1String("]\n");
            for (const auto &[name, value] : key.values)
                text += escaped(name, true) + u'=' + escaped(value, false) + u'\n';
        }
        const QString path = RegistryStorePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        return WriteTextFileAtomically(path, text);
    }

private:
    void load()
    {
        QString text;
        if (!ReadTextFile(RegistryStorePath(), &text))
            return;
        RegistryKey *current = nullptr;
        for (const QString &line : SplitLines(text)) {
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                const QStringList parts = components(line.mid(1, line.size() - 2));
                current = parts.isEmpty() ? nullptr : &obtain(parts);
                continue;
            }
            const qsizetype eq = nameEnd(line);
            if (current && eq >= 0)
                current->values.append(
                    {unescaped(QStringView(line).left(eq)), unescaped(QStringView(line).mid(eq + 1))});
        }
    }

    std::unique_ptr<StoreLock> m_lock;
    QList<RegistryKey> m_keys;
};
} // namespace

QString RegistryStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/vantrel/registry.ini");
}

bool CreateRegistryKey(const QString &keyPath)
{
    const QStringList parts = components(keyPath);
    if (parts.isEmpty())
        return false;
    KeyStore store(KeyStore::Use::Change);
    store.obtain(parts);
    return store.save();
}

bool WriteRegistryString(const QString &keyPath, const QString &valueName, const QString &text)
{
    const QStringList parts = components(keyPath);
    if (parts.isEmpty())
        return false;
    KeyStore store(KeyStore::Use::Change);
    RegistryKey &key = store.obtain(parts);
    auto it =
        std::find_if(key.values.begin(), key.values.end(), [&](const auto &v) { return sameName(v.first, valueName); });
    if (it != key.values.end())
        it->second = text;
    else
        key.values.append({valueName, text});
    return store.save();
}

QString ReadRegistryValue(const QString &keyPath, const QString &valueName)
{
    KeyStore store(KeyStore::Use::Read);
    const RegistryKey *key = store.find(components(keyPath).join(u'\\'));
    if (!key)
        return {};
    for (const auto &[name, value] : key->values)
        if (sameName(name, valueName))
            return value.left(value.indexOf(u'\0'));
    return {};
}

bool DeleteRegistryKey(const QString &keyPath)
{
    QStringList parts = components(keyPath);
    KeyStore store(KeyStore::Use::Change);
    if (parts.isEmpty() || !store.find(parts.join(u'\\')) || store.hasSubKeys(parts.join(u'\\')))
        return false;
    store.remove(parts.join(u'\\'));
    // Parents exist only because a key below them was created; the last one gone takes them along.
    for (parts.removeLast(); !parts.isEmpty(); parts.removeLast()) {
        const QString path = parts.join(u'\\');
        const RegistryKey *parent = store.find(path);
        if (!parent || !parent->values.isEmpty() || store.hasSubKeys(path))
            break;
        store.remove(path);
    }
    return store.save();
}
