// The raw state of the designer's inputs, as the calculation and the
// index-sheet extension read it, so both can run without a window.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace designer {

// Columns of the slot table.
enum SlotColumn { ColCentreX = 0, ColCentreY = 1, ColRotation = 2 };

struct DesignerInputs {
    // Edit[1] .. Edit[21] hold the texts of Edit1 .. Edit21; Edit[0] is unused.
    std::array<std::string, 22> Edit{};
    // Check[1] .. Check[6] hold CheckBox1 .. CheckBox6; Check[0] is unused.
    std::array<bool, 7> Check{};
    // Slots[i] holds table row i+1: centre x, centre y, rotation.
    std::vector<std::array<std::string, 3>> Slots;

    // The text of a slot cell; empty for a row the table does not hold.
    const std::string& SlotCell(int slot, SlotColumn column) const;

    bool IntegerMode() const { return Check[2]; }
    bool Rounding() const { return Check[1]; }
};

}  // namespace designer
