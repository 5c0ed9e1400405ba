/*
 * One process-wide flag, set by BeginProgramEnd and cleared only by ForgetProgramEnd.
 */
#include "core/programend.h"

namespace {
bool ending = false;
} // namespace

void BeginProgramEnd()
{
    ending = true;
}

bool ProgramEnding()
{
    return ending;
}

void ForgetProgramEnd()
{
    ending = false;
}
