#include "server_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace exchange {
namespace {
// The code points of a valid UTF-8 text.
std::size_t characterCount(const std::string &text)
{
    // Counts the bytes that are not continuation bytes (10xxxxxx), which for valid UTF-8 is one
    // per code point.
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; });
}

bool startsWithNoCase(const std::string &text, const std::string &prefix)
{
    // Only the text is lowered, so the prefix must be given in lower case.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

bool isWebAddress(const std::string &address)
{
    std::size_t hostStart = 0;
    if (startsWithNoCase(address, "http://"))
        hostStart = 7;
    else if (startsWithNoCase(address, "https://"))
        hostStart = 8;
    else
        return false;
    return hostStart < address.size() && address[hostStart] != '/';
}

// The length of the UTF-8 sequence a lead byte opens; 0 for a byte that cannot lead one.
int sequenceLength(unsigned char lead)
{
    // Continuation bytes, C0 and C1 (which would only start overlong forms) and F5 and above
    // (beyond U+10FFFF) lead nothing.
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

// Whether the sequence at text[i] of length n is the shortest form of a code point up to U+10FFFF
// that is not a surrogate.
bool validSequence(const std::string &text, std::size_t i, int n)
{
    if (i + n > text.size())
        return false;
    for (int k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
            return false;
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto second = static_cast<unsigned char>(n > 1 ? text[i + 1] : 0);
    // Rejects overlong three- and four-byte forms, the surrogates U+D800 to U+DFFF behind ED, and
    // code points above U+10FFFF behind F4.
    if (lead == 0xe0 && second < 0xa0)
        return false;
    if (lead == 0xed && second >= 0xa0)
        return false;
    if (lead == 0xf0 && second < 0x90)
        return false;
    if (lead == 0xf4 && second >= 0x90)
        return false;
    return true;
}

// The code point at text[i] and its length in bytes; length 0 where no valid sequence starts.
int decodeAt(const std::string &text, std::size_t i, char32_t &point)
{
    const int n = sequenceLength(static_cast<unsigned char>(text[i]));
    if (n == 0 || !validSequence(text, i, n))
        return 0;
    static constexpr unsigned char leadBits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    // leadBits is indexed by length: "é", bytes C3 A9, gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    point = static_cast<unsigned char>(text[i]) & leadBits[n];
    for (int k = 1; k < n; ++k)
        point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    return n;
}

// Control characters, C1 controls too, and the marks that reorder the text shown around them: a
// terminal or a label would act on them instead of showing them.
bool isUnsafe(char32_t c)
{
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool isCleanField(const std::string &text, bool blanksAllowed)
{
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const int n = decodeAt(text, i, c);
        // Invalid UTF-8 fails too, and '*' is refused, so the separator can never appear inside a
        // field.
        if (n == 0 || isUnsafe(c) || c == '*' || (!blanksAllowed && c == ' '))
            return false;
        i += std::size_t(n);
    }
    return true;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// The character an entity at text[i] ("&amp;", "&#60;", "&#x3c;") stands for, and its length; 0
// when none starts there.
std::size_t decodeEntity(const std::string &text, std::size_t i, std::string &out)
{
    const std::size_t semicolon = text.find(';', i);
    // A name longer than nine characters, or one without a semicolon, is no entity.
    if (semicolon == std::string::npos || semicolon - i > 10)
        return 0;
    const std::string name = text.substr(i + 1, semicolon - i - 1);
    static const std::pair<const char *, char32_t> named[] = {{"amp", '&'},  {"lt", '<'},    {"gt", '>'},
                                                              {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
    for (const auto &[entity, c] : named)
        if (name == entity) {
            // "&nbsp;" becomes a plain space.
            out += char(c);
            return semicolon - i + 1;
        }
    // "#x3c" gives hex digits "3c" and so '<'. At most seven digits are taken, and values above
    // U+10FFFF or in the surrogate range are refused, so stoul cannot overflow or yield a point
    // that cannot be encoded.
    const bool hex = name.size() > 2 && (name[1] == 'x' || name[1] == 'X');
    const std::string digits = name.size() > 1 && name[0] == '#' ? name.substr(hex ? 2 : 1) : std::string();
    const char *allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (digits.empty() || digits.size() > 7 || digits.find_first_not_of(allowed) != std::string::npos)
        return 0;
    const unsigned long c = std::stoul(digits, nullptr, hex ? 16 : 10);
    if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        return 0;
    appendUtf8(out, char32_t(c));
    return semicolon - i + 1;
}

// Tags that break a line in a browser; each becomes one separator of the notice's plain text.
bool breaksLine(const std::string &tag)
{
    std::string name;
    // A leading '/' is skipped and the name stops at the first non-alphanumeric, so "</p>" and
    // "<br/>" both break.
    for (char c : tag.substr(tag.rfind('/', 0) == 0 ? 1 : 0)) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            break;
        name += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return name == "br" || name == "p" || name == "div" || name == "li" || name == "tr";
}

// A notice's HTML as plain text: tags dropped, line-breaking tags as " | ", entities decoded.
std::string plainText(const std::string &html)
{
    std::string out;
    bool breakPending = false;
    // A break only marks a separator for the next text, so leading and trailing breaks vanish and
    // a run of them gives one: "<p>a</p><p>b</p>" gives "a | b".
    const auto add = [&](const std::string &text) {
        if (breakPending && !out.empty())
            out += " | ";
        breakPending = false;
        out += text;
    };
    for (std::size_t i = 0; i < html.size();) {
        // A '<' without a later '>' is kept as text.
        const std::size_t tagEnd = html[i] == '<' ? html.find('>', i) : std::string::npos;
        if (tagEnd != std::string::npos) {
            breakPending = breakPending || breaksLine(html.substr(i + 1, tagEnd - i - 1));
            i = tagEnd + 1;
            continue;
        }
        std::string decoded;
        const std::size_t entity = html[i] == '&' ? decodeEntity(html, i, decoded) : 0;
        add(entity ? decoded : std::string(1, html[i]));
        i += entity ? entity : 1;
    }
    return out;
}
} // namespace

bool IsValidUtf8(const std::string &text)
{
    for (std::size_t i = 0; i < text.size();) {
        const int n = sequenceLength(static_cast<unsigned char>(text[i]));
        if (n == 0 || !validSequence(text, i, n))
            return false;
        i += n;
    }
    return true;
}

bool IsCategory(const std::string &text)
{
    if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
        !std::isdigit(static_cast<unsigned char>(text[1])))
        return false;
    const int number = std::stoi(text);
    // Accepts "01" to "15".
    return number >= 1 && number <= 15;
}

std::optional<Site> ParseSubmission(const std::string &parameter)
{
    static const std::string end = "***";
    if (parameter.size() < end.size() || parameter.compare(parameter.size() - end.size(), end.size(), end) != 0)
        return std::nullopt;
    const std::string fields = parameter.substr(0, parameter.size() - end.size());
    // The first '*' splits the fields; any further '*' makes the description fail.
    const std::size_t star = fields.find('*');
    if (star == std::string::npos)
        return std::nullopt;
    Site site{fields.substr(0, star), fields.substr(star + 1)};
    if (site.address.size() > MaxAddressBytes || !isCleanField(site.address, false) || !isWebAddress(site.address))
        return std::nullopt;
    // The description may hold blanks and is limited in code points, while the address is limited
    // in bytes.
    if (!isCleanField(site.description, true) || characterCount(site.description) > MaxDescriptionChars)
        return std::nullopt;
    return site;
}

std::string SitesListText(const std::vector<Site> &sites)
{
    std::string text;
    for (const Site &site : sites)
        text += site.address + '*' + site.description + '\n';
    return text;
}

std::string TerminalText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const int n = decodeAt(text, i, c);
        if (n > 0 && !isUnsafe(c)) {
            out.append(text, i, std::size_t(n));
            i += std::size_t(n);
            continue;
        }
        // Unsafe or invalid bytes become %XX, a whole sequence for an unsafe character or one byte
        // where none decodes: ESC gives "%1B".
        for (int k = 0; k < std::max(n, 1); ++k) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(text[i++]));
            out += escaped;
        }
    }
    return out;
}

std::optional<std::string> NoticeLogText(const std::string &notice)
{
    // Example: "<p>x &amp; y</p><br>z" gives "x & y | z", and a notice of tags only gives nothing.
    if (notice.empty() || notice.size() > MaxNoticeBytes || !IsValidUtf8(notice))
        return std::nullopt;
    const std::string text = plainText(notice);
    if (text.empty())
        return std::nullopt;
    return TerminalText(text);
}

} // namespace exchange
