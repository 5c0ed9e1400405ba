#pragma once

#include <string>

namespace exchange {

// The data directory and the files in it are the operator's alone: what the server creates there is
// readable by nobody else (directories 0700, files 0600). Existing ones keep the modes they have.

// Creates the directory and any missing parent; throws std::runtime_error when it cannot.
void MakePrivateDirectory(const std::string &path);
// Opens path for appending, creating it 0600 when missing; a descriptor, or -1 with errno set.
int OpenPrivateAppend(const std::string &path);
// Creates an empty file 0600 unless one exists; throws std::runtime_error when it cannot.
void TouchPrivateFile(const std::string &path);

} // namespace exchange
