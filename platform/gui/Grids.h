/*
 * Declares a text grid control whose cell texts, column widths and row heights are kept in maps
 * keyed by position rather than in arrays sized by the counts. The counts, fixed rows and columns,
 * default sizes, options and current cell are plain fields read inline and changed through setters
 * defined elsewhere. QtAccess is a friend so that the toolkit bridge can reach the private Rebuild
 * and CellEdited.
 */
#pragma once
// The string grid: a table of text cells with fixed header rows and columns.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Controls.h"
#include "Sets.h"

// Each value is a bit number in TGridOptions, so the fifteen members use bits 0 to 14.
enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};

using TGridOptions = TSet<TGridOption>;

using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;

// Cells keep their texts when the row or column count shrinks and show them again when it grows.
// SetCells raises nothing; an edit of the operator raises OnSetEditText.
class TStringGrid : public TWinControl {
  public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    std::string Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const std::string& Value);
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    // The current cell.
    int Col() const { return FCol; }
    void SetCol(int Value);
    int Row() const { return FRow; }
    void SetRow(int Value);

    TSetEditEvent OnSetEditText;

  private:
    friend struct QtAccess;
    void Rebuild();
    void CellEdited(int ACol, int ARow, const std::string& Value);
    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    // Texts by cell coordinate pair; a map holds only the cells it is given, however large the
    // counts.
    std::map<std::pair<int, int>, std::string> FCells;
    std::map<int, int> FColWidths;
    std::map<int, int> FRowHeights;
    // The default set holds the four line options and goRangeSelect, and not goEditing.
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    // With one fixed column and row, (1, 1) is the first cell outside the headers.
    int FCol = 1;
    int FRow = 1;
    bool FRebuilding = false;
};
