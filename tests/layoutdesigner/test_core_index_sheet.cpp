// The index-sheet extension without a window.
#include <gtest/gtest.h>

#include "IndexSheet.h"
#include "support_inputs.h"

using namespace designer;

namespace {

// Paper 210 x 297, outer frame 30 x 40, first centre (20, 25), distances
// 35 and 45, 5 columns, 6 rows, 30 slots.
DesignerInputs A4Grid() {
    // The slot count of 30 in Edit[5] equals 5 columns × 6 rows, and only the first centre is
    // typed; the rest are left for the extension to fill in.
    DesignerInputs in = StartInputs();
    in.Edit[1] = "210";
    in.Edit[2] = "297";
    in.Edit[7] = "30";
    in.Edit[8] = "40";
    in.Edit[18] = "5";
    in.Edit[19] = "6";
    in.Edit[20] = "35";
    in.Edit[21] = "45";
    in.Edit[5] = "30";
    in.Slots = {{"20", "25", ""}};
    return in;
}

// Linear search for the cell written for a table row; returns null when the extension wrote
// nothing there.
const CentreCell* CellOfRow(const std::vector<CentreCell>& cells, int row) {
    for (const auto& cell : cells)
        if (cell.TableRow == row) return &cell;
    return nullptr;
}

}  // namespace

TEST(DesignerIndexSheet, FillsAGridThatFits) {
    const DesignerInputs in = A4Grid();
    EXPECT_EQ(IndexSheetMissingLines(in, 31), "");
    EXPECT_EQ(IndexSheetRangeLines(in), "");
    const auto cells = IndexSheetCentres(in);
    // 30 positions less the typed first one leaves 29 cells, for table rows 2 to 30; the first
    // value checked below is row 2 at (20 + 35, 25) = (55, 25). The grid is filled row by row: row
    // 6 starts the second grid row at (20, 25 + 45), and row 30 is column 4 of grid row 5, at (20
    // + 4 × 35, 25 + 5 × 45) = (160, 250).
    ASSERT_EQ(cells.size(), 29u);
    EXPECT_EQ(cells.front().TableRow, 2);
    EXPECT_EQ(cells.back().TableRow, 30);
    const std::tuple<int, const char*, const char*> expected[] = {
        {2, "55", "25"}, {6, "20", "70"}, {30, "160", "250"}};
    for (const auto& [row, x, y] : expected) {
        const CentreCell* cell = CellOfRow(cells, row);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->X, x) << row;
        EXPECT_EQ(cell->Y, y) << row;
    }
}

TEST(DesignerIndexSheet, RangeChecks) {
    struct Case {
        const char *columns, *rows, *slots;
        const char* lines;
    };
    // With a 30 × 40 frame, 6 columns end at 20 + 5 × 35 + 15 = 210, exactly the paper width, and
    // still fit; 7 columns end at 245 and do not. In the same way, 7 rows end at 25 + 6 × 45 + 20
    // = 315, past 297. A 1 × 1 grid counts as unset, just like text that is not a number. When
    // several lines apply, they appear in a fixed order: count, then width, then height.
    const Case cases[] = {
        {"5", "6", "29", "拡張する縦横の枚数が表示枚数を超えています\n"},
        {"6", "6", "36", ""},
        {"7", "6", "42", "横幅が用紙に収まりません\n"},
        {"1", "1", "30", "拡張する縦横の枚数が未設定です\n"},
        {"abc", "x", "30", "拡張する縦横の枚数が未設定です\n"},
        {"5", "6", "", "表示枚数が未設定です\n"},
        {"5", "7", "30", "拡張する縦横の枚数が表示枚数を超えています\n高さが用紙に収まりません\n"},
        {"100000", "100000", "999",
         "拡張する縦横の枚数が表示枚数を超えています\n横幅が用紙に収まりません\n"
         "高さが用紙に収まりません\n"},
    };
    for (const Case& c : cases) {
        DesignerInputs in = A4Grid();
        in.Edit[18] = c.columns;
        in.Edit[19] = c.rows;
        in.Edit[5] = c.slots;
        EXPECT_EQ(IndexSheetRangeLines(in), c.lines) << c.columns << "x" << c.rows << " " << c.slots;
    }
}

TEST(DesignerIndexSheet, MissingInputs) {
    DesignerInputs in = StartInputs();
    // Columns and rows are cleared on the start inputs, which have no paper, frame, distances or
    // centre either, so every missing line appears, in the order of the form.
    for (int k : {18, 19}) in.Edit[k] = "";
    in.Slots = {{"", "", ""}};
    EXPECT_EQ(IndexSheetMissingLines(in, 5),
              "用紙幅が未設定です\n用紙高さが未設定です\n外枠幅が未設定です\n外枠高さが未設定です\n"
              "横列数が未設定です\n縦列数が未設定です\n横間隔が未設定です\n縦間隔が未設定です\n"
              "基準になる１枚目の座標位置が未設定です\n");
    EXPECT_EQ(IndexSheetMissingLines(A4Grid(), 1), "基準になる１枚目の座標位置隔が未設定です\n");
    DesignerInputs blank = A4Grid();
    blank.Edit[20] = " ";  // a blank is text
    // An X coordinate without a Y coordinate still leaves the first centre missing.
    blank.Slots[0][ColCentreY] = "";
    EXPECT_EQ(IndexSheetMissingLines(blank, 31), "基準になる１枚目の座標位置が未設定です\n");
}

TEST(DesignerIndexSheet, PositionsByModeAndRounding) {
    struct Case {
        bool integerMode, rounding;
        std::vector<std::string> xs;
    };
    const Case cases[] = {
        {true, true, {"31", "41", "52", "62"}},
        {true, false, {"30", "41", "51", "62"}},
        {false, true, {"30.5", "41", "51.5", "62"}},
    };
    // Distances of 10.5 mm on a single row give columns at 30.5, 41, 51.5 and 62. Integer mode
    // with rounding makes the halves 31 and 52, integer mode without rounding cuts them to 30 and
    // 51, and decimal mode writes them as they are.
    for (const Case& c : cases) {
        DesignerInputs in = A4Grid();
        in.Check[2] = c.integerMode;
        in.Check[1] = c.rounding;
        in.Edit[20] = "10.5";
        in.Edit[19] = "1";
        const auto cells = IndexSheetCentres(in);
        std::vector<std::string> xs;
        for (const auto& cell : cells) xs.push_back(cell.X);
        EXPECT_EQ(xs, c.xs) << c.integerMode << c.rounding;
    }
}

TEST(DesignerIndexSheet, NegativeAndDecimalPositions) {
    DesignerInputs in = A4Grid();
    in.Edit[19] = "1";
    in.Edit[18] = "3";
    in.Slots[0][ColCentreX] = "10.1";
    in.Edit[20] = "10.1";
    in.Check[2] = false;
    // Three times 10.1 is written as 30.3, with no trace of binary fraction noise.
    EXPECT_EQ(IndexSheetCentres(in).back().X, "30.3");

    in.Check[2] = true;
    in.Slots[0][ColCentreX] = "0";
    in.Edit[20] = "-1.35";  // -2.7 for the third column
    in.Check[1] = false;
    // Without rounding, -2.7 is cut towards zero, giving -2 and not -3.
    EXPECT_EQ(IndexSheetCentres(in).back().X, "-2");
    in.Edit[20] = "-0.35";  // -0.7 cuts to 0, written without a sign
    EXPECT_EQ(IndexSheetCentres(in).back().X, "0");
    in.Edit[20] = "-1.25";  // -2.5: halves go up
    in.Check[1] = true;
    EXPECT_EQ(IndexSheetCentres(in).back().X, "-2");
}

TEST(DesignerIndexSheet, RowsPastTheTableAreNotWritten) {
    DesignerInputs in = A4Grid();
    in.Edit[18] = "30";
    in.Edit[19] = "30";
    in.Edit[5] = "999";
    const auto cells = IndexSheetCentres(in);
    // Here 30 × 30 positions and a count of 999 would pass the table, so writing stops at its last
    // row.
    EXPECT_EQ(cells.back().TableRow, kMaxTableRows);
}
