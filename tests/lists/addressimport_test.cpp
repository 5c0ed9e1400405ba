/*
 * Checks that ImportedAddressText turns each CRLF, LF or lone CR into one semicolon: a trailing
 * break leaves a trailing semicolon, and an empty line leaves an empty field.
 */
#include "lists/addressimport.h"

#include <gtest/gtest.h>

#include "support/qtprinters.h"

namespace {
TEST(AddressImport, EveryKindOfLineBreakSeparatesTwoAddresses)
{
    const struct {
        const char *text, *field;
    } cases[] = {
        {"a\r\nb\r\nc\r\n", "a;b;c;"},
        {"a\r\nb\r\nc", "a;b;c"},
        {"a\nb\nc\n", "a;b;c;"},
        {"a\nb\nc", "a;b;c"},
        {"a\rb\r", "a;b;"},
        {"a\r\n\r\nb", "a;;b"},
        {"", ""},
        {"a", "a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ImportedAddressText(QString::fromLatin1(c.text)), QString::fromLatin1(c.field));
    }
}
} // namespace
