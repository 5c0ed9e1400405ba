// The address helpers and the save names on any address: no name may lead out of the download
// directory, and no name holds a "/" or a control character.
#include <QDir>
#include <cstdlib>

#include "core/settingkeys.h"
#include "download/savenames.h"
#include "engine/urlhelpers.h"
#include "support/fuzzenv.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

bool holdsControlCharacter(const QString &text)
{
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

bool inside(const QString &dir, const QString &path)
{
    return QDir::cleanPath(path).startsWith(dir + u'/');
}

void checkSaveNames(const QString &address, bool wizard)
{
    const QString out = QStringLiteral("/downloads/out");
    const QString name = SaveName(address);
    require(!name.contains(u'/') && name != QLatin1String(".") && name != QLatin1String(".."));
    require(!holdsControlCharacter(name));
    const QString siteDir = SiteDir(address, wizard);
    require(!holdsControlCharacter(siteDir));
    const QString dir = RowDirectory(out, siteDir);
    require(inside(out, dir + QStringLiteral("/x")));
    if (!name.isEmpty()) {
        require(inside(out, dir + u'/' + name));
        require(inside(out, dir + u'/' + NumberedName(name, 7)));
    }
    require(inside(out, out + u'/' + HarmlessPath(address) + QStringLiteral("/x")));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzEnvironment();
    FuzzInput input(data, size);
    const quint8 switches = input.byte();
    const QString address = input.texts().join(QChar(1));

    GetFileName(address);
    GetServerName(address, true);
    GetServerName(address, false);
    GetURLPath(address, true);
    GetURLPath(address, false);
    GetFileExtension(address);
    ResolveParentDirs(address);

    // Settings are written at once: only a change is worth the write.
    static int saved = -1;
    if (saved != (switches & 3)) {
        saved = switches & 3;
        Key::CreateNewDir.save(saved & 1);
        Key::CreateNewSubDir.save(saved >> 1);
    }
    checkSaveNames(address, switches & 4);
    return 0;
}
