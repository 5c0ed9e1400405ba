#pragma once

// One pass of the pop-up blocker over the desktop's top-level windows, topmost first: a window that
// is visible and bordered, whose caption holds "Internet Explorer", "Netscape" or "Opera" (exact
// case) and whose rectangle is at most 500 pixels wide and 200 high is asked to close. The
// rectangle is that of the first top-level window with the same caption, with a negative left or
// top taken as its absolute value, so a window parked far off the screen never counts as small.
void KillPopUps();
