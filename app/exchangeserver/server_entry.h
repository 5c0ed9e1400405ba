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
// an http:// or https:// address; neither text may hold control characters, blanks in the address,
// or "*", and both must be valid UTF-8 within their bounds. No value for anything else.
std::optional<Site> ParseSubmission(const std::string &parameter);

// The list file of a category: one "address*description" line each, every line ended by "\n".
std::string SitesListText(const std::vector<Site> &sites);

// A notice as one line of the operator's log: valid UTF-8 within its bound, control characters
// written as "\xNN", so a notice can neither split the log nor reach the operator's terminal as a
// command. No value for a notice that is empty, too long or not UTF-8.
std::optional<std::string> NoticeLogText(const std::string &notice);

bool IsValidUtf8(const std::string &text);

} // namespace exchange
