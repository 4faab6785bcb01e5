/*
 * Checks the designer inputs in three stages and builds the layout file's lines.
 * CalculationMessages runs the cross checks only when the first checks pass, and the pixel checks
 * only when both pass, so each later stage can rely on defined numbers. LayoutLines converts
 * lengths through LengthPixels at the resolution in Edit[6]. It writes a [Paper] section, one
 * [LayoutN] section per slot, and an [INPUT] section of the raw texts. Check[2] selects
 * whole-number or decimal reading, and Check[1] selects rounding or flooring of pixels.
 */
#include "LayoutCalculation.h"

#include "MmConversion.h"
#include "NumberText.h"
#include "SysUtils.h"

namespace designer {

// Slot indices start at 0. Any index outside the stored rows returns a reference to one static
// empty string, so callers may read past the table without bounds checks.
const std::string& DesignerInputs::SlotCell(int slot, SlotColumn column) const {
    static const std::string empty;
    if (slot < 0 || slot >= static_cast<int>(Slots.size())) return empty;
    return Slots[slot][column];
}

namespace {

// A length is undefined when it is not a positive whole number (integer
// mode) or not a decimal number at all (decimal mode).
bool Undefined(const DesignerInputs& in, const std::string& text) {
    // In integer mode, 0 and negative values count as undefined. In decimal mode only parseability
    // is tested, so "0" or "-3.5" pass here.
    return in.IntegerMode() ? IntegerReading(text) <= 0 : !IsFloatText(text);
}

// A length in millimetres as the mode reads it.
long double LengthMm(const DesignerInputs& in, const std::string& text) {
    // Integer mode reads a whole number and decimal mode a decimal, so the same text can yield
    // different lengths in the two modes.
    return in.IntegerMode() ? static_cast<long double>(IntegerReading(text))
                            : static_cast<long double>(FloatFromText(text));
}

// A count of 0 or less gets the undefined message. Above the limit, for example "450", it gets the
// prefix followed by "400です。".
void CheckCount(const std::string& text, const char* undefinedMessage, const char* limitPrefix,
                std::string& messages) {
    const int count = IntegerReading(text);
    if (count <= 0) {
        messages += undefinedMessage;
    } else if (count > kMaxSlots) {
        messages += std::string(limitPrefix) + IntToStr(kMaxSlots) + "です。";
    }
}

std::string Line(const char* key, const std::string& value) { return key + value; }
std::string Line(const char* key, int value) { return key + IntToStr(value); }

}  // namespace

// The resolution must be a positive whole number in both modes. The font name and height are
// required only when Check[5] is set, and the background file name only when Check[4] is set.
std::string FirstCheckMessages(const DesignerInputs& in) {
    std::string m;
    const auto& e = in.Edit;
    if (Undefined(in, e[1])) m += "\n用紙幅が未定義です。";
    if (Undefined(in, e[2])) m += "\n用紙高さが未定義です。";
    CheckCount(e[5], "\n表示枚数が未定義です。", "\n表示枚数は最大値", m);
    CheckCount(e[13], "\n一人あたりの枚数が未定義です。", "\n一人あたりの枚数は最大値", m);
    if (IntegerReading(e[6]) <= 0) m += "\n解像度が未定義です。";
    if (Undefined(in, e[7])) m += "\n写真サイズ幅（外枠）が未定義です。";
    if (Undefined(in, e[8])) m += "\n写真サイズ高さ（外枠）が未定義です。";
    if (Undefined(in, e[9])) m += "\n写真サイズ幅（内枠）が未定義です。";
    if (Undefined(in, e[10])) m += "\n写真サイズ高さ（内枠）が未定義です。";
    if (Undefined(in, e[11])) m += "\n頭上余白が未定義です。";
    if (Undefined(in, e[12])) m += "\n顎下余白が未定義です。";
    if (in.Check[4] && e[16].empty()) m += "\n背景画像ファイルが未設定です。";
    if (in.Check[5] && e[14].empty()) m += "\nフォント名が未設定です。";
    if (in.Check[5] && Undefined(in, e[15])) m += "\nフォントの高さが未定義です。";

    // Every row up to the slot count is read, even past the limit of 400;
    // the first undefined cell decides, and rows the table never held are
    // empty, so this stays bounded by the stored rows.
    const int n = IntegerReading(e[5]);
    // One message stands for the whole table, whichever cell is first found undefined.
    for (int i = 0; i < n; ++i) {
        if (Undefined(in, in.SlotCell(i, ColCentreX)) || Undefined(in, in.SlotCell(i, ColCentreY))) {
            m += "\n\n写真の中心位置情報に未定義があります。\n";
            break;
        }
    }
    return m;
}

namespace {

// Each test uses the mode's own type and fails on equality too. For example, margins of 10 and 10
// against an outer height of 20 are reported.
template <typename T>
std::string CrossChecks(T outerW, T outerH, T innerW, T innerH, T head, T chin) {
    std::string m;
    if (head + chin >= outerH) m += "\n写真の高さが頭上余白+顎下余白より小さい値です。";
    if (innerW >= outerW) m += "\n写真の幅(外枠)が内枠と同じかより小さい値です。";
    if (innerH >= outerH) m += "\n写真の高さ(外枠)が内枠と同じかより小さい値です。";
    return m;
}

}  // namespace

// Integer mode compares whole readings as long long, and decimal mode compares doubles.
std::string CrossCheckMessages(const DesignerInputs& in) {
    const auto& e = in.Edit;
    if (in.IntegerMode()) {
        // 64-bit so that two large margins cannot overflow their sum.
        const auto v = [&](int k) { return static_cast<long long>(IntegerReading(e[k])); };
        return CrossChecks(v(7), v(8), v(9), v(10), v(11), v(12));
    }
    const auto v = [&](int k) { return FloatFromText(e[k]); };
    return CrossChecks(v(7), v(8), v(9), v(10), v(11), v(12));
}

namespace {

// "<field>の計算結果 <key>=<value>" and why, when the value lies outside low to high.
void CheckRange(std::string& m, const std::string& field, const char* key, int value, int low, int high) {
    // Both bounds are inclusive, so low and high themselves pass.
    if (value >= low && value <= high) return;
    m += Format("\n%sの計算結果 %s=%d が%dから%dピクセルの範囲にありません。", field.c_str(), key, value, low,
                high);
}

// Width times height beyond one bitmap; checked once both lie within their ranges.
void CheckArea(std::string& m, const std::string& field, int width, int height) {
    // Sides already outside their range were reported by CheckRange, so the area is left
    // unchecked. The product is formed in long long so that two large sides cannot overflow.
    if (width < 1 || width > kMaxLengthPixels || height < 1 || height > kMaxLengthPixels) return;
    if (static_cast<long long>(width) * height <= kMaxAreaPixels) return;
    m += Format("\n%sの計算結果 width=%d と height=%d では%lldピクセルを超えます。", field.c_str(), width,
                height, kMaxAreaPixels);
}

}  // namespace

std::string PixelRangeMessages(const DesignerInputs& in) {
    const auto& e = in.Edit;
    const auto px = [&](int edit) { return LengthPixels(in, e[edit]); };
    std::string m;

    // The resolution is written as typed and read back as a whole number.
    const int dpi = IntegerReading(e[6]);
    if (dpi < 1 || dpi > kMaxDpi) m += Format("\n解像度 dpi=%d が1から%dの範囲にありません。", dpi, kMaxDpi);

    CheckRange(m, "用紙幅", "width", px(1), 1, kMaxLengthPixels);
    CheckRange(m, "用紙高さ", "height", px(2), 1, kMaxLengthPixels);
    CheckArea(m, "用紙幅と用紙高さ", px(1), px(2));
    // The font range is symmetric around 0 and is checked when either caption option is on.
    if (in.Check[5] || in.Check[6])
        CheckRange(m, "フォントの高さ", "fontsize", px(15), -kMaxFontPixels, kMaxFontPixels);

    // Every slot carries the same frame and margins.
    const int outerH = px(8), head = px(11), chin = px(12);
    CheckRange(m, "写真サイズ幅（外枠）", "width", px(7), 1, kMaxLengthPixels);
    CheckRange(m, "写真サイズ高さ（外枠）", "height", outerH, 1, kMaxLengthPixels);
    CheckArea(m, "写真サイズ幅（外枠）と写真サイズ高さ（外枠）", px(7), outerH);
    CheckRange(m, "写真サイズ幅（内枠）", "widthIn", px(9), -kMaxLengthPixels, kMaxLengthPixels);
    CheckRange(m, "写真サイズ高さ（内枠）", "heightIn", px(10), -kMaxLengthPixels, kMaxLengthPixels);
    CheckRange(m, "頭上余白", "hny", head, -kMaxLengthPixels, kMaxLengthPixels);
    CheckRange(m, "顎下余白", "bny", chin, -kMaxLengthPixels, kMaxLengthPixels);
    // The millimetres passed this test already; whole pixels can still meet.
    if (static_cast<long long>(outerH) <= static_cast<long long>(head) + chin)
        m += Format(
            "\n写真サイズ高さ（外枠）の計算結果 height=%d が頭上余白と顎下余白の和 hny+bny=%lld 以下です。",
            outerH, static_cast<long long>(head) + chin);

    // The table is named once, at its first cell out of range.
    const int n = IntegerReading(e[5]);
    // The vertical position is checked only when the horizontal one passed, so each slot adds at
    // most one message and the loop stops at the first bad slot.
    for (int i = 0; i < n; ++i) {
        const std::string slot = "写真の中心位置 No." + IntToStr(i + 1) + " の";
        std::string cell;
        CheckRange(cell, slot + "横位置", "cx", LengthPixels(in, in.SlotCell(i, ColCentreX)),
                   -kMaxLengthPixels, kMaxLengthPixels);
        if (cell.empty())
            CheckRange(cell, slot + "縦位置", "cy", LengthPixels(in, in.SlotCell(i, ColCentreY)),
                       -kMaxLengthPixels, kMaxLengthPixels);
        if (!cell.empty()) {
            m += cell;
            break;
        }
    }
    return m;
}

std::string CalculationMessages(const DesignerInputs& in) {
    std::string messages = FirstCheckMessages(in);
    if (messages.empty()) messages = CrossCheckMessages(in);
    if (messages.empty()) messages = PixelRangeMessages(in);
    return messages;
}

// The resolution falls back to 300 dpi when Edit[6] is not a decimal number. For example, 102 mm
// at 300 dpi gives 1204.72, which becomes 1204 px floored or 1205 px rounded.
int LengthPixels(const DesignerInputs& in, const std::string& text) {
    return MmToPixelsAt(LengthMm(in, text), ConversionDpi(in.Edit[6]), in.Rounding());
}

// A zero value, of either sign in decimal mode, is written as "r=0". Any other value is written in
// the mode's own number format.
std::string RotationLine(const std::string& cell, bool integerMode) {
    if (integerMode) {
        const int k = IntegerReading(cell);
        return k == 0 ? "r=0" : "r=" + IntToStr(k);
    }
    const double x = FloatFromText(cell);
    return x == 0.0 ? "r=0" : "r=" + FloatToStr(x);
}

std::vector<std::string> LayoutLines(const DesignerInputs& in) {
    const auto& e = in.Edit;
    const auto px = [&](const std::string& text) { return LengthPixels(in, text); };
    const int n = IntegerReading(e[5]);

    std::vector<std::string> lines;
    lines.push_back("[Paper]\t");
    // The resolution is written as typed, while the paper size is written in pixels.
    lines.push_back(Line("dpi=", e[6]));
    lines.push_back(Line("width=", px(e[1])));
    lines.push_back(Line("height=", px(e[2])));
    lines.push_back(Line("photo_ct=", n));
    lines.push_back(Line("photo_ct_per_person=", IntegerReading(e[13])));
    // The two haar values are whole readings of Edit 3 and 4, written without pixel conversion.
    lines.push_back(Line("haar_top=", IntegerReading(e[3])));
    lines.push_back(Line("haar_bottom=", IntegerReading(e[4])));
    if (in.Check[4]) lines.push_back(Line("bg_img_name=", e[16]));
    // Options 5 and 6 each add their own text, font and fontsize lines, and both share Edit 14 and
    // 15. With both set, the three lines appear twice.
    for (int option = 5; option <= 6; ++option) {
        if (!in.Check[option]) continue;
        lines.push_back(option == 5 ? "text=FILENAME" : "text=FILENAMELIST");
        lines.push_back(Line("font=", e[14]));
        lines.push_back(Line("fontsize=", px(e[15])));
    }

    // Every slot carries the same frame and margins, so they are converted once before the loop.
    const int outerW = px(e[7]), outerH = px(e[8]), innerW = px(e[9]), innerH = px(e[10]);
    const int head = px(e[11]), chin = px(e[12]);
    for (int i = 0; i < n; ++i) {
        // Sections are numbered from 0, so a slot count of 3 gives Layout0 to Layout2.
        lines.push_back("[Layout" + IntToStr(i) + "]");
        lines.push_back(Line("width=", outerW));
        lines.push_back(Line("height=", outerH));
        lines.push_back(Line("widthIn=", innerW));
        lines.push_back(Line("heightIn=", innerH));
        lines.push_back(Line("cx=", px(in.SlotCell(i, ColCentreX))));
        lines.push_back(Line("cy=", px(in.SlotCell(i, ColCentreY))));
        lines.push_back(Line("hny=", head));
        lines.push_back(Line("bny=", chin));
        lines.push_back(RotationLine(in.SlotCell(i, ColRotation), in.IntegerMode()));
    }

    lines.push_back("[INPUT]");
    // Writes the raw texts of Edit1 to Edit21 except Edit17, then each slot's cells from index 0,
    // then the six checkboxes as 1 or 0.
    for (int k = 1; k <= 21; ++k) {
        if (k == 17) continue;  // the font preview text is never written
        lines.push_back("EDIT" + IntToStr(k) + "=" + e[k]);
    }
    // Slots beyond the stored table rows are written with empty values, because SlotCell returns
    // empty text for them.
    for (int i = 0; i < n; ++i) {
        const std::string index = IntToStr(i);
        lines.push_back("CX[" + index + "]=" + in.SlotCell(i, ColCentreX));
        lines.push_back("CY[" + index + "]=" + in.SlotCell(i, ColCentreY));
        lines.push_back("R[" + index + "]=" + in.SlotCell(i, ColRotation));
    }
    for (int k = 1; k <= 6; ++k) lines.push_back("CHECKBOX" + IntToStr(k) + "=" + (in.Check[k] ? "1" : "0"));
    return lines;
}

}  // namespace designer
