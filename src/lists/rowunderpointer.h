#pragma once

// The row of the found list under the pointer, from the list's geometry: y is the pointer's distance
// from the list's top, itemHeight the height of one row and listHeight the list's height, all in one
// unit. Inside the list it is firstVisibleRow + floor(y / itemHeight); a row at or past the end of
// the list stands for no row (its text is empty).
int RowUnderPointer(int firstVisibleRow, int itemHeight, int listHeight, int y);
