#include "Grids.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

#include "QtBridge.h"

namespace {

// With the editor always shown, a click opens the editor of the cell under it at once. The toolkit's own
// way for a click on the current cell waits a double-click time first, and keys typed meanwhile go to the
// table's item search instead of the cell.
class GridTable : public QTableWidget {
  public:
    void SetAlwaysShowEditor(bool Value) { FAlwaysShowEditor = Value; }

  protected:
    void mousePressEvent(QMouseEvent* Event) override {
        QTableWidget::mousePressEvent(Event);
        if (FAlwaysShowEditor && Event->button() == Qt::LeftButton && state() != EditingState &&
            currentIndex().isValid() && indexAt(Event->position().toPoint()) == currentIndex())
            edit(currentIndex());
    }

  private:
    bool FAlwaysShowEditor = false;
};

GridTable* Table(QWidget* W) { return static_cast<GridTable*>(W); }

// The program moving the current cell or laying the cells anew must never take the keyboard focus: with
// the editor always shown, a current-cell change opens the cell editor, and an opened editor takes the
// focus from whatever control the operator is typing into. Editing triggers are off while the program
// works; when the table itself had the focus, the editor of the current cell opens again afterwards.
class ProgramCellChange {
  public:
    explicit ProgramCellChange(QTableWidget* Table)
        : FTable(Table),
          FTriggers(Table->editTriggers()),
          FHadFocus(Table->hasFocus() || Table->isAncestorOf(QApplication::focusWidget())) {
        FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    ~ProgramCellChange() {
        FTable->setEditTriggers(FTriggers);
        if (FHadFocus && FTriggers.testFlag(QAbstractItemView::CurrentChanged) &&
            FTable->currentIndex().isValid())
            FTable->edit(FTable->currentIndex());
    }
    void SetTriggers(QAbstractItemView::EditTriggers Triggers) { FTriggers = Triggers; }

  private:
    QTableWidget* FTable;
    QAbstractItemView::EditTriggers FTriggers;
    bool FHadFocus;
};

}  // namespace

TStringGrid::TStringGrid(TComponent* AOwner) : TWinControl(AOwner) {
    auto* t = new GridTable();
    // The fixed rows and columns are cells of the table itself, as in the class library.
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setAlternatingRowColors(false);
    t->viewport()->setAcceptDrops(false);
    AttachWidget(t);
    SetTabStop(true);
    SetColor(clWindow);
    QObject::connect(t, &QTableWidget::itemChanged, [this](QTableWidgetItem* Item) {
        if (FRebuilding) return;
        GuardedCall([&] { CellEdited(Item->column(), Item->row(), FromQ(Item->text())); });
    });
    QObject::connect(t, &QTableWidget::currentCellChanged, [this](int Row, int Col, int, int) {
        if (FRebuilding || Row < 0 || Col < 0) return;
        FRow = Row;
        FCol = Col;
    });
    Rebuild();
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::Rebuild() {
    GridTable* t = Table(Widget());
    FRebuilding = true;
    ProgramCellChange change(t);
    QSignalBlocker block(t);
    t->clear();
    t->setColumnCount(FColCount);
    t->setRowCount(FRowCount);
    const bool editing = FOptions.Contains(goEditing);
    const QColor fixed(0xF0, 0xF0, 0xF0);
    for (int r = 0; r < FRowCount; ++r) {
        t->setRowHeight(r, RowHeights(r));
        for (int c = 0; c < FColCount; ++c) {
            auto* item = new QTableWidgetItem(ToQ(Cells(c, r)));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (r < FFixedRows || c < FFixedCols) {
                item->setBackground(fixed);
                // Button-face cells take button text, whatever colour a style gives the table.
                item->setForeground(QColor(0, 0, 0));
                flags = Qt::ItemIsEnabled;
            } else if (editing) {
                flags |= Qt::ItemIsEditable;
            }
            item->setFlags(flags);
            t->setItem(r, c, item);
        }
    }
    for (int c = 0; c < FColCount; ++c) t->setColumnWidth(c, ColWidths(c));
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    const bool alwaysShowEditor = editing && FOptions.Contains(goAlwaysShowEditor);
    if (editing) {
        triggers = QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed;
        triggers |= alwaysShowEditor ? QAbstractItemView::CurrentChanged : QAbstractItemView::SelectedClicked;
    }
    t->SetAlwaysShowEditor(alwaysShowEditor);
    change.SetTriggers(triggers);
    t->setTabKeyNavigation(FOptions.Contains(goTabs));
    t->setShowGrid(FOptions.Contains(goVertLine) || FOptions.Contains(goHorzLine));
    t->setSelectionBehavior(FOptions.Contains(goRowSelect) ? QAbstractItemView::SelectRows
                                                           : QAbstractItemView::SelectItems);
    t->setSelectionMode(FOptions.Contains(goRangeSelect) ? QAbstractItemView::ContiguousSelection
                                                         : QAbstractItemView::SingleSelection);
    FCol = std::clamp(FCol, std::min(FFixedCols, FColCount - 1), std::max(0, FColCount - 1));
    FRow = std::clamp(FRow, std::min(FFixedRows, FRowCount - 1), std::max(0, FRowCount - 1));
    t->setCurrentCell(FRow, FCol);
    FRebuilding = false;
}

void TStringGrid::CellEdited(int ACol, int ARow, const std::string& Value) {
    FCells[{ACol, ARow}] = Value;
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

void TStringGrid::SetColCount(int Value) {
    Value = std::max(1, Value);
    if (Value == FColCount) return;
    FColCount = Value;
    Rebuild();
}

void TStringGrid::SetRowCount(int Value) {
    Value = std::max(1, Value);
    if (Value == FRowCount) return;
    // Texts of rows taken away stay in the cells and come back with the rows.
    FRowCount = Value;
    Rebuild();
}

void TStringGrid::SetFixedCols(int Value) {
    FFixedCols = std::clamp(Value, 0, FColCount - 1);
    Rebuild();
}

void TStringGrid::SetFixedRows(int Value) {
    FFixedRows = std::clamp(Value, 0, FRowCount - 1);
    Rebuild();
}

std::string TStringGrid::Cells(int ACol, int ARow) const {
    const auto it = FCells.find({ACol, ARow});
    return it == FCells.end() ? std::string() : it->second;
}

void TStringGrid::SetCells(int ACol, int ARow, const std::string& Value) {
    FCells[{ACol, ARow}] = Value;
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) return;
    QTableWidget* t = Table(Widget());
    FRebuilding = true;
    QSignalBlocker block(t);
    if (QTableWidgetItem* item = t->item(ARow, ACol)) item->setText(ToQ(Value));
    FRebuilding = false;
}

int TStringGrid::ColWidths(int Index) const {
    const auto it = FColWidths.find(Index);
    return it == FColWidths.end() ? FDefaultColWidth : it->second;
}

void TStringGrid::SetColWidths(int Index, int Value) {
    FColWidths[Index] = Value;
    if (Index >= 0 && Index < FColCount) Table(Widget())->setColumnWidth(Index, Value);
}

int TStringGrid::RowHeights(int Index) const {
    const auto it = FRowHeights.find(Index);
    return it == FRowHeights.end() ? FDefaultRowHeight : it->second;
}

void TStringGrid::SetRowHeights(int Index, int Value) {
    FRowHeights[Index] = Value;
    if (Index >= 0 && Index < FRowCount) Table(Widget())->setRowHeight(Index, Value);
}

void TStringGrid::SetDefaultColWidth(int Value) {
    FDefaultColWidth = Value;
    FColWidths.clear();
    Rebuild();
}

void TStringGrid::SetDefaultRowHeight(int Value) {
    FDefaultRowHeight = Value;
    FRowHeights.clear();
    Rebuild();
}

void TStringGrid::SetOptions(TGridOptions Value) {
    FOptions = Value;
    Rebuild();
}

void TStringGrid::SetCol(int Value) {
    FCol = std::clamp(Value, 0, FColCount - 1);
    ProgramCellChange change(Table(Widget()));
    QSignalBlocker block(Widget());
    Table(Widget())->setCurrentCell(FRow, FCol);
}

void TStringGrid::SetRow(int Value) {
    FRow = std::clamp(Value, 0, FRowCount - 1);
    ProgramCellChange change(Table(Widget()));
    QSignalBlocker block(Widget());
    Table(Widget())->setCurrentCell(FRow, FCol);
}
