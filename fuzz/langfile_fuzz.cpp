// The language-file reader on a file in a scratch application directory. The first byte chooses:
// the rest as the file's bytes, whose texts then hold no line break and number no more than its
// bytes; or the rest as texts (cut at "\x01", line breaks taken out) written one to a line in
// UTF-8, UTF-8 or UTF-16 with a byte-order mark and ended by "\n", "\r\n" or "\r": text k of the
// file is then text k of the input, and there are exactly as many.
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <cstdlib>

#include "core/appdir.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "support/fuzzenv.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

QString languageFile()
{
    static const QString path = [] {
        const QString app = FuzzEnvironment() + QStringLiteral("/app");
        require(QDir().mkpath(app + QStringLiteral("/vtlng")));
        SetApplicationDirectory(app);
        Key::Language.save(QStringLiteral("Fuzz"));
        return LanguageFilePath(QStringLiteral("Fuzz"));
    }();
    return path;
}

void writeFile(const QByteArray &bytes)
{
    QFile file(languageFile());
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    require(file.write(bytes) == bytes.size());
}

struct Coding {
    QStringConverter::Encoding encoding;
    bool mark;
};
constexpr Coding Codings[] = {{QStringConverter::Utf8, false},
                              {QStringConverter::Utf8, true},
                              {QStringConverter::Utf16LE, true},
                              {QStringConverter::Utf16BE, true}};
constexpr const char *LineEnds[] = {"\n", "\r\n", "\r"};

QByteArray encoded(const QStringList &texts, quint8 switches)
{
    const Coding coding = Codings[switches / 2 % std::size(Codings)];
    const QLatin1String end(LineEnds[switches / 8 % std::size(LineEnds)]);
    QStringEncoder encoder(coding.encoding,
                           coding.mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    QByteArray bytes;
    for (const QString &text : texts)
        bytes += encoder.encode(text + end);
    return bytes;
}

// Texts that a file of this coding can carry as they are: without a mark, one starting with U+FEFF
// would be read as a mark; after the mark of UTF-16LE, one starting with U+0000 makes the mark of
// UTF-32LE.
bool carried(const QStringList &texts, quint8 switches)
{
    const Coding coding = Codings[switches / 2 % std::size(Codings)];
    const QString first = texts.value(0);
    if (!coding.mark && first.startsWith(QChar(0xFEFF)))
        return false;
    return !(coding.encoding == QStringConverter::Utf16LE && first.startsWith(QChar(0)));
}

void checkTexts(const QStringList &expected)
{
    require(LangTextCount() == expected.size());
    for (int k = 1; k <= LangTextCount(); ++k)
        require(LangText(k) == expected.at(k - 1));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    languageFile();
    FuzzInput input(data, size);
    const quint8 switches = input.byte();
    // One text first, so that what a file without lines keeps is known.
    writeFile("before\n");
    require(LoadLanguageFile());
    if (switches & 1) {
        const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, size > 0 ? qsizetype(size - 1) : 0);
        writeFile(bytes);
        require(LoadLanguageFile());
        require(LangTextCount() <= std::max<qsizetype>(bytes.size(), 1));
        for (int k = 1; k <= LangTextCount(); ++k)
            require(!LangText(k).contains(u'\n') && !LangText(k).contains(u'\r'));
        return 0;
    }
    QStringList texts = input.texts();
    for (QString &text : texts)
        text.remove(u'\r').remove(u'\n');
    if (!carried(texts, switches))
        return 0;
    writeFile(encoded(texts, switches));
    require(LoadLanguageFile());
    checkTexts(texts);
    return 0;
}
