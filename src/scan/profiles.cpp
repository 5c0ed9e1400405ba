/*
 * Decides whether a file's extension is on the active extension list. The list is picked from the
 * settings, split on "|", and each entry is tried as a wildcard pattern. A pattern is broken into
 * tokens on every match and walked with backtracking to its last "*".
 */
#include "scan/profiles.h"

#include <QList>
#include <QStringList>

#include "core/settingkeys.h"
#include "engine/urlhelpers.h"

namespace {
struct Token {
    enum Kind { AnyRun, AnyOne, Digit, OneOf, Literal } kind;
    QString chars; // OneOf: the list; Literal: the character
};

// Each token stands for one pattern character, except "[...]", which folds the whole bracket into
// one OneOf token.
QList<Token> tokenize(const QString &pattern)
{
    QList<Token> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'*') {
            tokens.append(Token{Token::AnyRun, {}});
        } else if (c == u'?') {
            tokens.append(Token{Token::AnyOne, {}});
        } else if (c == u'#') {
            tokens.append(Token{Token::Digit, {}});
        } else if (c == u'[' && pattern.indexOf(u']', i + 1) > i) {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            tokens.append(Token{Token::OneOf, pattern.mid(i + 1, close - i - 1)});
            i = close;
        } else {
            tokens.append(Token{Token::Literal, QString(c)}); // an unclosed "[" is itself
        }
    }
    return tokens;
}

// AnyRun gives false because a "*" is handled by PatternMatches itself and never as a single
// character.
bool fitsOne(const Token &token, QChar c)
{
    switch (token.kind) {
    case Token::AnyOne:
        return true;
    case Token::Digit:
        return c >= u'0' && c <= u'9';
    case Token::OneOf:
        return token.chars.contains(c);
    case Token::Literal:
        return token.chars.at(0) == c;
    case Token::AnyRun:
        break;
    }
    return false;
}
} // namespace

bool PatternMatches(const QString &text, const QString &pattern)
{
    const QList<Token> tokens = tokenize(pattern);
    // Greedy walk that goes back to the last "*" on a mismatch: every other token is one character.
    qsizetype t = 0, k = 0, starToken = -1, starText = 0;
    while (t < text.size()) {
        if (k < tokens.size() && tokens.at(k).kind == Token::AnyRun) {
            starToken = k++;
            starText = t;
        } else if (k < tokens.size() && fitsOne(tokens.at(k), text.at(t))) {
            ++k;
            ++t;
        } else if (starToken >= 0) {
            k = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest, so "a*" fits "a".
    while (k < tokens.size() && tokens.at(k).kind == Token::AnyRun)
        ++k;
    return k == tokens.size();
}

QString ActiveExtensionList(bool wizardActive)
{
    const QString modern = ModernPagesActive() ? QLatin1String(ModernPictureFormats) : QLatin1String();
    if (wizardActive)
        return QLatin1String(PictureFormats) + modern;
    bool ok = false;
    const int profile = Key::FileFormatProfile.intValue(&ok);
    const SettingKey *key = ok ? Key::SupportedFormats(profile) : nullptr;
    if (!key)
        return {};
    // Profiles numbered 1 or lower also get the modern formats. A setting that does not read as a
    // number, or that SupportedFormats maps to no key, gives an empty list.
    return profile <= 1 ? key->value() + modern : key->value();
}

bool IsSupportedExtension(const QString &extension, bool wizardActive)
{
    // The list is asked for every tag of a page; it is split anew only when it changed.
    static QString list;
    static QStringList entries;
    if (QString now = ActiveExtensionList(wizardActive); now != list) {
        entries = now.split(u'|');
        list = std::move(now);
    }
    // Entry 0 is skipped: a list such as "|bmp|jpg" splits into "", "bmp" and "jpg", and the empty
    // first entry is no format.
    for (qsizetype i = 1; i < entries.size(); ++i)
        if (PatternMatches(extension, entries.at(i)))
            return true;
    return false;
}

bool IsSupportedFile(const QString &address, bool wizardActive)
{
    const std::optional<QString> extension = GetFileExtension(FilePart(address));
    // mid(1) drops the leading dot. A file with no extension is not supported.
    return extension && IsSupportedExtension(extension->mid(1), wizardActive);
}
