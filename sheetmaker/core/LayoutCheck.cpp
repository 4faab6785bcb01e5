/*
 * Checks a layout that has been read and returns its first problem as a Japanese message line, or
 * an empty string when none is found. FindLayoutProblem goes in a fixed order: paper size, paper
 * pixel count, the photo counts, each slot through SlotProblem, then the first slot's margins, the
 * dpi and the caption font height. Only the first failing check is reported, so changing this
 * order changes which message the user sees.
 */
#include "LayoutCheck.h"

#include "Graphics.h"
#include "SysUtils.h"

namespace {

// Every pixel value of a layout stays within what a sheet can span, so that the sheet geometry, the crop
// frame and the captions never leave the int range.
bool InPixelRange(int Value, int Limit = kLayoutPixelLimit) { return Value >= -Limit && Value <= Limit; }

// The allowed range runs from -Limit to Limit. The message names the field and its value and
// states both bounds.
std::string OutOfPixelRange(const std::string& Field, int Value, int Limit = kLayoutPixelLimit) {
    return Format("%s=%d が%dから%dの範囲にありません。", Field.c_str(), Value, -Limit, Limit);
}

bool FitsOneBitmap(int Width, int Height) {
    // The product is taken in 64 bits, so 65500 x 65500 cannot overflow an int before it is
    // compared.
    return static_cast<long long>(Width) * Height <= MaxBitmapPixels;
}

std::string SlotProblem(const LAYOUT_INFO& Slot, int Index) {
    const std::string name = Format("Layout%d の", Index);
    // The size checks come before FitsOneBitmap, so the product is only formed from values between
    // 1 and the pixel limit.
    if (Slot.width < 1 || Slot.height < 1)
        return Format("%s写真枠の幅 width=%d と高さ height=%d は1ピクセル以上にして下さい。", name.c_str(),
                      Slot.width, Slot.height);
    if (Slot.width > kLayoutPixelLimit)
        return Format("%s写真枠の幅 width=%d が%dピクセルを超えています。", name.c_str(), Slot.width,
                      kLayoutPixelLimit);
    if (Slot.height > kLayoutPixelLimit)
        return Format("%s写真枠の高さ height=%d が%dピクセルを超えています。", name.c_str(), Slot.height,
                      kLayoutPixelLimit);
    if (!FitsOneBitmap(Slot.width, Slot.height))
        return Format("%s写真枠の幅 width=%d と高さ height=%d では%lldピクセルを超えます。", name.c_str(),
                      Slot.width, Slot.height, MaxBitmapPixels);
    // The remaining slot fields only need to lie within the pixel range. They are tested in table
    // order, and the first one out of range gives the message.
    const struct {
        const char* field;
        int value;
    } values[] = {
        {"内枠の幅 widthIn", Slot.widthIn}, {"内枠の高さ heightIn", Slot.heightIn},
        {"中心の横位置 cx", Slot.cx},       {"中心の縦位置 cy", Slot.cy},
        {"頭上の余白 hny", Slot.hny},       {"顎下の余白 bny", Slot.bny},
    };
    for (const auto& v : values)
        if (!InPixelRange(v.value)) return OutOfPixelRange(name + v.field, v.value);
    return std::string();
}

}  // namespace

std::string FindLayoutProblem(const LayoutRecordSet& Layout) {
    const PAPAER_INFO& paper = Layout.Paper;
    if (paper.width < 1) return Format("用紙の幅 width=%d が1ピクセル未満です。", paper.width);
    if (paper.width > kLayoutPixelLimit)
        return Format("用紙の幅 width=%d が%dピクセルを超えています。", paper.width, kLayoutPixelLimit);
    if (paper.height < 1) return Format("用紙の高さ height=%d が1ピクセル未満です。", paper.height);
    if (paper.height > kLayoutPixelLimit)
        return Format("用紙の高さ height=%d が%dピクセルを超えています。", paper.height, kLayoutPixelLimit);
    if (!FitsOneBitmap(paper.width, paper.height))
        return Format("用紙の幅 width=%d と高さ height=%d では%lldピクセルを超えます。", paper.width,
                      paper.height, MaxBitmapPixels);
    if (paper.photo_ct < 1) return Format("写真の配置数 photo_ct=%d が1未満です。", paper.photo_ct);
    if (paper.photo_ct_per_person < 1)
        return Format("1人あたりの写真数 photo_ct_per_person=%d が1未満です。", paper.photo_ct_per_person);
    // Only the slots in use are checked, at most kMaxSlots of them. The index in the message
    // counts from 0, to match the LayoutN section names.
    for (int i = 0; i < paper.photo_ct && i < kMaxSlots; ++i) {
        const std::string problem = SlotProblem(Layout.Slots[i], i);
        if (!problem.empty()) return problem;
    }
    // In 64 bits, so that the test does not depend on the range checks above.
    const LAYOUT_INFO& first = Layout.Slots[0];
    // The first slot must leave room between its margins, because the frame fitting divides by
    // height minus hny minus bny. For example, height 600 with hny 300 and bny 300 leaves 0 and is
    // rejected.
    if (static_cast<long long>(first.height) <= static_cast<long long>(first.hny) + first.bny)
        return Format(
            "Layout0 の写真枠の高さ height=%d が頭上の余白 hny=%d と顎下の余白 bny=%d の和以下です。",
            first.height, first.hny, first.bny);
    // The dpi is written as two 16-bit density fields in the sheet's JPEG header, so it must lie
    // from 1 to 65535.
    if (paper.dpi < 1 || paper.dpi > kLayoutMaxDpi)
        return Format("解像度 dpi=%d が1から%dの範囲にありません。", paper.dpi, kLayoutMaxDpi);
    if (!InPixelRange(paper.fontsize, kLayoutFontLimit))
        return OutOfPixelRange("キャプションの文字の高さ fontsize", paper.fontsize, kLayoutFontLimit);
    return std::string();
}
