// "1枚目を基準に拡張する": fills the slot table with the centres of a regular
// grid that starts at the first slot.
#include "IndexSheet.h"
#include "Unit2.h"

void TForm2::BitBtn7Click(TObject* Sender) {
    const char* const Title = "Pelmoraサイズ設定";
    const designer::DesignerInputs In = ReadInputs(1);
    std::string Lines = designer::IndexSheetMissingLines(In, StringGrid1->RowCount());
    if (Lines.empty()) Lines = designer::IndexSheetRangeLines(In);
    if (!Lines.empty()) {
        DesignerMessage(Lines, Title, MB_OK);
        return;
    }
    if (DesignerMessage("拡張して宜しいですか？入力済の座標は上書きされます。", Title, MB_OKCANCEL) != IDOK)
        return;
    for (const designer::CentreCell& Cell : designer::IndexSheetCentres(In)) {
        StringGrid1->SetCells(1, Cell.TableRow, Cell.X);
        StringGrid1->SetCells(2, Cell.TableRow, Cell.Y);
    }
}
