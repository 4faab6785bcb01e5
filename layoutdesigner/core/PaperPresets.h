// Paper sizes offered by the preset box, in whole millimetres.
#pragma once

namespace designer {

struct PaperPreset {
    const char* Caption;
    int WidthMm;  // 0 for the prompt item, which changes nothing
    int HeightMm;
};

constexpr PaperPreset kPaperPresets[] = {
    {"用紙サイズ選択", 0, 0}, {"Ｌ判縦", 89, 127},  {"Ｌ判横", 127, 89},
    {"２Ｌ縦", 127, 178},     {"２Ｌ横", 178, 127}, {"ＫＧ縦", 102, 152},
    {"ＫＧ横", 152, 102},     {"A4縦", 210, 297},   {"A4横", 297, 210},
};

}  // namespace designer
