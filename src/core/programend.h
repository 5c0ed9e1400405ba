#pragma once

// The end of the program: once the quit command has begun it, no wait sleeps and no event handler
// runs from inside a running operation, no message box opens and no request starts, so whatever ran
// unwinds at once and the event loop ends the process.
void BeginProgramEnd();
bool ProgramEnding();
// A program object made afresh in the same process (tests) starts with no end begun.
void ForgetProgramEnd();
