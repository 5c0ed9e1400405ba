#pragma once

#include <QString>
#include <QStringList>

// The picture viewer's directory and its files.

// The names the viewer lists.
inline constexpr char PicturePattern[] = "*.gif;*.jpg;*.jpeg;*.bmp;*.png";
// The picture files of dir, sorted by name.
QStringList PictureFiles(const QString &dir);

// The viewer's directory: setting ViewerDir, or the download directory while it has none.
QString ViewerDirectory(const QString &outputDir);

// The file the full-screen view shows after a step to index: past the last comes the first,
// before the first the last; 0 while there are no files.
int WrapIndex(int index, int count);
