#include "server_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace exchange {
namespace {
bool isControl(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

// The code points of a valid UTF-8 text.
std::size_t characterCount(const std::string &text)
{
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; });
}

bool startsWithNoCase(const std::string &text, const std::string &prefix)
{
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

bool isCleanField(const std::string &text, bool blanksAllowed)
{
    return IsValidUtf8(text) && std::none_of(text.begin(), text.end(), [&](char ch) {
               const auto c = static_cast<unsigned char>(ch);
               return isControl(c) || c == '*' || (!blanksAllowed && c == ' ');
           });
}

// The length of the UTF-8 sequence a lead byte opens; 0 for a byte that cannot lead one.
int sequenceLength(unsigned char lead)
{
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
    return number >= 1 && number <= 15;
}

std::optional<Site> ParseSubmission(const std::string &parameter)
{
    static const std::string end = "***";
    if (parameter.size() < end.size() || parameter.compare(parameter.size() - end.size(), end.size(), end) != 0)
        return std::nullopt;
    const std::string fields = parameter.substr(0, parameter.size() - end.size());
    const std::size_t star = fields.find('*');
    if (star == std::string::npos)
        return std::nullopt;
    Site site{fields.substr(0, star), fields.substr(star + 1)};
    if (site.address.size() > MaxAddressBytes || !isCleanField(site.address, false) || !isWebAddress(site.address))
        return std::nullopt;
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

std::optional<std::string> NoticeLogText(const std::string &notice)
{
    if (notice.empty() || notice.size() > MaxNoticeBytes || !IsValidUtf8(notice))
        return std::nullopt;
    std::string line;
    for (char ch : notice) {
        const auto c = static_cast<unsigned char>(ch);
        if (!isControl(c) && c != '\\') {
            line += ch;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        line += escaped;
    }
    return line;
}

} // namespace exchange
