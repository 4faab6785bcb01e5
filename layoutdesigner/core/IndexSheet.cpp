/*
 * Checks and fills the index-sheet extension from the raw inputs, with no window involved.
 * IndexSheetMissingLines reports empty fields, and IndexSheetRangeLines reports a grid that
 * exceeds the slot count or the paper. IndexSheetCentres then yields the text centres of every
 * further slot. The last two share ReadGrid, which parses the same edits and the first table row
 * into one Grid.
 */
#include "IndexSheet.h"

#include <cmath>
#include <cstdint>

#include "NumberText.h"
#include "SysUtils.h"

namespace designer {

namespace {

// Columns and rows fall back to 1 and the slot count to -1, so an unreadable slot count is
// reported as unset.
int WholeOr(const std::string& text, int fallback) {
    int value = 0;
    return TryIntegerReading(text, value) ? value : fallback;
}

struct Grid {
    double paperW, paperH, outerW, outerH, dx, dy, x1, y1;
    int columns, rows, slots;
};

// Reads the paper from Edit 1 and 2, the outer frame from 7 and 8, and the grid counts from 18 and
// 19. The spacings come from 20 and 21, the slot count from 5, and the first slot from table row
// 1.
Grid ReadGrid(const DesignerInputs& in) {
    const auto& e = in.Edit;
    Grid g;
    g.paperW = FloatFromText(e[1]);
    g.paperH = FloatFromText(e[2]);
    g.outerW = FloatFromText(e[7]);
    g.outerH = FloatFromText(e[8]);
    g.columns = WholeOr(e[18], 1);
    g.rows = WholeOr(e[19], 1);
    g.dx = FloatFromText(e[20]);
    g.dy = FloatFromText(e[21]);
    g.slots = WholeOr(e[5], -1);
    g.x1 = FloatFromText(in.SlotCell(0, ColCentreX));
    g.y1 = FloatFromText(in.SlotCell(0, ColCentreY));
    return g;
}

// A whole value written in full; only sums beyond any real paper reach the
// digits a 64-bit integer cannot hold, and those are written as they are.
std::string IntegerText(double value) { return Format("%.0f", value == 0.0 ? 0.0 : value); }

// In integer mode, with rounding, 12.5 gives 13 and -12.5 gives -12. Without rounding, -12.7 gives
// -12.
std::string PositionText(double value, const DesignerInputs& in) {
    if (!in.IntegerMode()) return FloatToStr(value);
    // Rounding sends halves up, below zero too; otherwise cut toward zero.
    return IntegerText(in.Rounding() ? std::floor(value + 0.5) : std::trunc(value));
}

}  // namespace

std::string IndexSheetMissingLines(const DesignerInputs& in, int tableRows) {
    static const struct {
        int edit;
        const char* line;
    } kFields[] = {
        {1, "用紙幅が未設定です\n"},   {2, "用紙高さが未設定です\n"}, {7, "外枠幅が未設定です\n"},
        {8, "外枠高さが未設定です\n"}, {18, "横列数が未設定です\n"},  {19, "縦列数が未設定です\n"},
        {20, "横間隔が未設定です\n"},  {21, "縦間隔が未設定です\n"},
    };
    std::string lines;
    for (const auto& field : kFields)
        if (in.Edit[field.edit].empty()) lines += field.line;
    // Fewer than 2 rows means the table holds only its header, so no first slot exists to read.
    if (tableRows < 2) {
        lines += "基準になる１枚目の座標位置隔が未設定です\n";
    } else if (in.SlotCell(0, ColCentreX).empty() || in.SlotCell(0, ColCentreY).empty()) {
        lines += "基準になる１枚目の座標位置が未設定です\n";
    }
    return lines;
}

std::string IndexSheetRangeLines(const DesignerInputs& in) {
    const Grid g = ReadGrid(in);
    // These two cases end the check with a single line, because the tests below need a slot count
    // and a real grid.
    if (g.slots < 1) return "表示枚数が未設定です\n";
    if (g.columns <= 1 && g.rows <= 1) return "拡張する縦横の枚数が未設定です\n";
    std::string lines;
    // 64-bit: the product of two counts read from a file may leave int.
    if (static_cast<int64_t>(g.slots) < static_cast<int64_t>(g.columns) * g.rows)
        lines += "拡張する縦横の枚数が表示枚数を超えています\n";
    // The last column's centre plus half the outer width must fit the paper. For example, x1=20,
    // dx=50, 3 columns and outerW=40 give 140, which exceeds a 130 mm paper.
    if (g.columns > 1 && (g.columns - 1) * g.dx + g.x1 + g.outerW * 0.5 > g.paperW)
        lines += "横幅が用紙に収まりません\n";
    if (g.rows > 1 && (g.rows - 1) * g.dy + g.y1 + g.outerH * 0.5 > g.paperH)
        lines += "高さが用紙に収まりません\n";
    return lines;
}

// Fills row by row and skips (0,0), the first slot itself. With 3 columns, i=1 and j=0 map to
// table row 4. Rows only grow, so the first row past kMaxTableRows ends the fill.
std::vector<CentreCell> IndexSheetCentres(const DesignerInputs& in) {
    const Grid g = ReadGrid(in);
    std::vector<CentreCell> cells;
    for (int i = 0; i < g.rows; ++i) {
        for (int j = 0; j < g.columns; ++j) {
            if (i == 0 && j == 0) continue;
            const int64_t row = static_cast<int64_t>(i) * g.columns + j + 1;
            if (row > kMaxTableRows) return cells;
            const double x = g.x1 + j * g.dx;
            const double y = g.y1 + i * g.dy;
            cells.push_back({static_cast<int>(row), PositionText(x, in), PositionText(y, in)});
        }
    }
    return cells;
}

}  // namespace designer
