#pragma once

#include <QString>

// The addresses of a text file, one per line, joined by ";" for the address box: every line break
// becomes ";", whether it is "\r\n", "\n" or "\r", so that a final line break leaves a final ";".
QString ImportedAddressText(const QString &fileText);
