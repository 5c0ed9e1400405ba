#pragma once

#include <optional>
#include <string>
#include <vector>

// The rules of what the exchange server takes in and gives out: every text from a request is
// checked here before it is stored, and nothing stored can break the list format.
namespace exchange {

// Bounds of what a request may carry.
inline constexpr std::size_t MaxAddressBytes = 2000;
inline constexpr std::size_t MaxDescriptionChars = 80;
inline constexpr std::size_t MaxNoticeBytes = 4096;

// One site of a category as the list file shows it.
struct Site {
    std::string address;
    std::string description;
};

// "01" to "15".
bool IsCategory(const std::string &text);

// A submission's parameter, already percent-decoded: "address*description***". The address must be
// an http:// or https:// address; neither text may hold what TerminalText escapes, blanks in the
// address, or "*", and both must be valid UTF-8 within their bounds. No value for anything else.
std::optional<Site> ParseSubmission(const std::string &parameter);

// The list file of a category: one "address*description" line each, every line ended by "\n".
std::string SitesListText(const std::vector<Site> &sites);

// A notice as one line of the operator's log: valid UTF-8 within its bound, kept as plain text (tags
// dropped, line-breaking tags as " | ", entities decoded) and made safe for a terminal with
// TerminalText. No value for a notice that is empty, too long or not UTF-8.
std::optional<std::string> NoticeLogText(const std::string &notice);

// A text as the operator's terminal may show it: control characters (C0, DEL and C1), the
// bidirectional overrides and isolates (U+202A to U+202E, U+2066 to U+2069) and bytes that are not
// UTF-8 are written as %XX of each byte; a line break becomes "%0A", so nothing can add a line.
std::string TerminalText(const std::string &text);

bool IsValidUtf8(const std::string &text);

} // namespace exchange
