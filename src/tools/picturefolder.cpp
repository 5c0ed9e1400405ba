/*
 * Supplies the picture viewer's directory, its picture files and the index the full-screen view
 * steps to.
 */
#include "tools/picturefolder.h"

#include "core/constants.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "platform/filelist.h"

QStringList PictureFiles(const QString &dir)
{
    return FileListNames(dir, QLatin1String(PicturePattern));
}

QString ViewerDirectory(const QString &outputDir)
{
    return GetSetting(QLatin1String(Product::SettingsApp), QLatin1String(Key::ViewerDir.section),
                      QLatin1String(Key::ViewerDir.key), outputDir);
}

int WrapIndex(int index, int count)
{
    if (index == count)
        return 0;
    // Only one step past either end wraps: with count 4, index 4 gives 0 and -1 gives 3; any other
    // value comes back unchanged.
    if (index == -1)
        return count > 0 ? count - 1 : 0;
    return index;
}
