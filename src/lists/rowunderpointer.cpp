#include "lists/rowunderpointer.h"

int RowUnderPointer(int firstVisibleRow, int itemHeight, int listHeight, int y)
{
    if (itemHeight <= 0)
        return -1;
    // Row boundaries are walked only as far as the list reaches: below its last visible row the
    // count stops, above its top the row before the first visible one is meant.
    int row = firstVisibleRow - 1;
    for (int s = 0; s <= listHeight; s += itemHeight) {
        if (s > y)
            break;
        ++row;
    }
    return row;
}
