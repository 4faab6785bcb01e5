#pragma once
// Reading a layout file's paper and slot sections into layout records.

#include "LayoutRecords.h"

class TIniFile;

// Everything a layout file sets: the first paper record, the slot records and the face margins.
struct LayoutRecordSet {
    PAPAER_INFO Paper;
    LAYOUT_INFO Slots[kMaxSlots];
    int HaarTop = 0;
    int HaarBottom = 0;
};

// Reads section Paper and the slot sections Layout0 ... into Layout. Missing or unreadable keys take
// their defaults; the slot count is cut to 400; slots from the slot count on keep what they held.
void ReadLayoutRecords(const TIniFile& Ini, LayoutRecordSet& Layout);
