#pragma once

#include <QStringList>

#include "fakeweb.h"

// A made-up site on the fake web: page i of pages answers at "http://fuzz.test/p<i>.htm" (page 0 also
// at "http://fuzz.test/"), frames and links may point at any of them. Every other address is a file
// whose size probe answers one of a few kinds of header, chosen by the address, hostile ones included.
FakeWeb FuzzSite(const QStringList &pages);

// The address of page 0.
inline constexpr char FuzzSiteStart[] = "http://fuzz.test/";
