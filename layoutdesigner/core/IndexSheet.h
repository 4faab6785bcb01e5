// The index-sheet extension: slot centres of a regular grid filled in from
// the first slot.
#pragma once

#include <string>
#include <vector>

#include "DesignerInputs.h"

namespace designer {

// The table never shows more rows than the header and 400 slots; centres
// for rows beyond are not written.
constexpr int kMaxTableRows = 401;

// Lines for the inputs left empty, in the order they are reported.
// tableRows is the slot table's row count, header row included.
std::string IndexSheetMissingLines(const DesignerInputs& in, int tableRows);

// Lines for a grid that does not fit the slot count or the paper.
std::string IndexSheetRangeLines(const DesignerInputs& in);

struct CentreCell {
    int TableRow;
    std::string X;
    std::string Y;
};

// The centres of every slot of the grid but the first, in fill order.
std::vector<CentreCell> IndexSheetCentres(const DesignerInputs& in);

}  // namespace designer
