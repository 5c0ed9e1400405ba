#pragma once

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "support/faultserver.h"

// The fault matrix of file transfers: answers that end too early, break their framing or crawl,
// beside the well-formed answers they must not be confused with.
struct FaultCase {
    FaultRoute route;
    // Whether the body is the whole file; anything else is a failed transfer.
    bool complete;
    // How often a test tries it: answers whose end races their last bytes fail only now and then.
    int runs = 1;
};

// Set while a fault case runs: the speed limit's window, short enough for the trickling route to
// fall below it within a test.
inline constexpr int FaultSpeedWindowMs = 1000;

// The body of every complete case, as a client reads it.
inline const QByteArray FaultBody = "0123456789";

const QList<FaultCase> &FaultCases();

// Test names and messages show a case by its route's name.
inline void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.route.name;
}

// Parameterised test names: the route's name with the characters a test name may not hold replaced.
std::string FaultCaseName(const ::testing::TestParamInfo<FaultCase> &info);
