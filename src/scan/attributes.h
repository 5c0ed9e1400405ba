#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Attribute values cut out of one piece of page text (the text after a tag opening). The page is
// not parsed: each attribute has a fixed list of spellings, tried in order without regard to case
// over the whole piece; the first spelling found decides where the value starts and how it ends.
// No value when no spelling is found, or when the found spelling's closing quote is missing.

std::optional<QString> PictureSrcValue(QStringView piece);
// Frame tags know no backslash-escaped quote.
std::optional<QString> FrameSrcValue(QStringView piece);
std::optional<QString> HrefValue(QStringView piece);
std::optional<QString> HeightValue(QStringView piece);
std::optional<QString> WidthValue(QStringView piece);

// The page's base address: the first "base href=" value in double quotes, else the first in
// apostrophes, searched over the whole page; empty when there is none.
QString BaseAddress(const QString &pageText);
