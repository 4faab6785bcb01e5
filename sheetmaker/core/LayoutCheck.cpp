#include "LayoutCheck.h"

#include "SysUtils.h"

std::string FindLayoutProblem(const LayoutRecordSet& Layout) {
    const PAPAER_INFO& paper = Layout.Paper;
    if (paper.width < 1) return Format("用紙の幅 width=%d が1ピクセル未満です。", paper.width);
    if (paper.height < 1) return Format("用紙の高さ height=%d が1ピクセル未満です。", paper.height);
    if (paper.photo_ct < 1) return Format("写真の配置数 photo_ct=%d が1未満です。", paper.photo_ct);
    if (paper.photo_ct_per_person < 1)
        return Format("1人あたりの写真数 photo_ct_per_person=%d が1未満です。", paper.photo_ct_per_person);
    for (int i = 0; i < paper.photo_ct && i < kMaxSlots; ++i) {
        const LAYOUT_INFO& slot = Layout.Slots[i];
        if (slot.width < 1 || slot.height < 1)
            return Format("Layout%d の写真枠の幅 width=%d と高さ height=%d は1ピクセル以上にして下さい。", i,
                          slot.width, slot.height);
    }
    // In 64 bits: the margins may be anything a file holds.
    const LAYOUT_INFO& first = Layout.Slots[0];
    if (static_cast<long long>(first.height) <= static_cast<long long>(first.hny) + first.bny)
        return Format(
            "Layout0 の写真枠の高さ height=%d が頭上の余白 hny=%d と顎下の余白 bny=%d の和以下です。",
            first.height, first.hny, first.bny);
    if (paper.dpi < 1 || paper.dpi > 65535)
        return Format("解像度 dpi=%d が1から65535の範囲にありません。", paper.dpi);
    return std::string();
}
