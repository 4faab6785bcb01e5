/*
 * Fills a LayoutRecordSet from an INI file: the Paper section first, then one LayoutN section per
 * slot. Missing keys take the defaults given in each read. No checks are made here beyond cutting
 * photo_ct and the rotation rule; FindLayoutProblem judges the result. The slot count is cut to
 * kMaxSlots before any slot section is read, so Layout sections beyond it are ignored, and slots
 * past the count keep whatever they held before.
 */
#include "LayoutFileReading.h"

#include <cfloat>
#include <cmath>

#include "IniFiles.h"

namespace {
const char* const kPaper = "Paper";

// A rotation that a 32-bit float cannot hold counts as unreadable.
float ReadSlotRotation(const TIniFile& Ini, const std::string& Section) {
    // A missing "r" key reads as 0.0. A NaN, an infinity, or a value beyond the float range also
    // becomes 0.
    const double value = Ini.ReadFloat(Section, "r", 0.0);
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return 0.0f;
    return static_cast<float>(value);
}
}  // namespace

void ReadLayoutRecords(const TIniFile& Ini, LayoutRecordSet& Layout) {
    PAPAER_INFO& paper = Layout.Paper;
    paper.dpi = Ini.ReadInteger(kPaper, "dpi", 300);
    paper.width = Ini.ReadInteger(kPaper, "width", 0);
    paper.height = Ini.ReadInteger(kPaper, "height", 0);
    paper.photo_ct = Ini.ReadInteger(kPaper, "photo_ct", 0);
    paper.text = Ini.ReadString(kPaper, "text", "");
    // Defaults to the slot count as written, before the cut to 400.
    paper.photo_ct_per_person = Ini.ReadInteger(kPaper, "photo_ct_per_person", paper.photo_ct);
    paper.fontsize = Ini.ReadInteger(kPaper, "fontsize", 40);
    paper.font = Ini.ReadString(kPaper, "font", "ＭＳ ゴシック");
    paper.bg_img_name = Ini.ReadString(kPaper, "bg_img_name", "");
    Layout.HaarTop = Ini.ReadInteger(kPaper, "haar_top", 30);
    Layout.HaarBottom = Ini.ReadInteger(kPaper, "haar_bottom", 7);

    // This cut comes after photo_ct_per_person has taken its default. A zero or negative count
    // reads no slot sections at all.
    if (paper.photo_ct > kMaxSlots) paper.photo_ct = kMaxSlots;

    // A count of 3, for example, reads sections Layout0, Layout1 and Layout2 into Slots[0] to
    // Slots[2].
    for (int i = 0; i < paper.photo_ct; ++i) {
        const std::string section = "Layout" + std::to_string(i);
        LAYOUT_INFO& slot = Layout.Slots[i];
        slot.width = Ini.ReadInteger(section, "width", 0);
        slot.height = Ini.ReadInteger(section, "height", 0);
        slot.widthIn = Ini.ReadInteger(section, "widthIn", 0);
        slot.heightIn = Ini.ReadInteger(section, "heightIn", 0);
        slot.cx = Ini.ReadInteger(section, "cx", 0);
        slot.cy = Ini.ReadInteger(section, "cy", 0);
        slot.hny = Ini.ReadInteger(section, "hny", 0);
        slot.bny = Ini.ReadInteger(section, "bny", 0);
        slot.r = ReadSlotRotation(Ini, section);
    }
}
