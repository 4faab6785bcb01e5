#pragma once
// Entry point shared by the layout fuzz target and its corpus replay: any bytes read as Lumora reads a
// layout file, through the check that refuses an unusable layout, and for an accepted one on through
// what a sheet, the crop frame's limits, the frame fitting and the head-size line make of it. Checks that
// can only fail through a fault abort.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FaceFrame.h"
#include "Graphics.h"
#include "HeadLineMath.h"
#include "IniFiles.h"
#include "LayoutCheck.h"
#include "LayoutFileReading.h"
#include "SheetGeometry.h"

namespace fuzz {

namespace layout_detail {

inline void Require(bool Condition) {
    if (!Condition) std::abort();
}

// Every point of an accepted layout's marks lies within this of the paper: a few frame sizes and arms.
constexpr long long kReach = 1LL << 20;

inline void DrawStrokes(TCanvas* Canvas, const std::vector<sheet::Stroke>& Strokes) {
    for (const sheet::Stroke& s : Strokes) {
        for (int v : {s.X1, s.Y1, s.X2, s.Y2}) Require(v >= -kReach && v <= kReach);
        Canvas->MoveTo(s.X1, s.Y1);
        Canvas->LineTo(s.X2, s.Y2);
    }
}

}  // namespace layout_detail

inline int Layout(const uint8_t* Data, size_t Size) {
    using layout_detail::Require;
    TIniFile ini("");
    ini.Parse(std::string(reinterpret_cast<const char*>(Data), Size));
    // Read over the built-in layout, as the first file of a run is.
    auto layout = std::make_unique<LayoutRecordSet>();
    SetBuiltInLayout(layout->Paper, layout->Slots, layout->HaarTop, layout->HaarBottom);
    ReadLayoutRecords(ini, *layout);
    const PAPAER_INFO& paper = layout->Paper;
    Require(paper.photo_ct <= kMaxSlots);
    if (!FindLayoutProblem(*layout).empty()) return 0;

    const int count = sheet::SlotsInForce(paper.photo_ct);
    Require(count >= 1);
    const SlotLimits limits = ComputeSlotLimitsOf(layout->Slots, count);
    Require(limits.FrameMaxWidth == 5 * limits.MaxSlotWidth &&
            limits.FrameMaxHeight == 5 * limits.MaxSlotHeight);

    // The marks and the scale of a new sheet, on the paper's top-left corner.
    TBitmap sheet;
    sheet.SetSize(std::min(paper.width, 48), std::min(paper.height, 48));
    TCanvas* canvas = sheet.Canvas();
    canvas->Pen()->SetStyle(psDashDot);
    const sheet::MarkLengths lengths = sheet::MarkLengthsAt(paper.dpi);
    for (int i = 0; i < count; ++i) {
        const LAYOUT_INFO& slot = layout->Slots[i];
        layout_detail::DrawStrokes(canvas, sheet::CentreMarkStrokes(slot, paper.width, paper.height));
        layout_detail::DrawStrokes(canvas, sheet::CornerMarkStrokes(slot, lengths.Arm, paper.width));
        int x, y;
        sheet::CaptionPoint(slot, paper.fontsize, x, y);
        Require(x >= 0 && y >= 0);
    }
    canvas->Pen()->SetStyle(psSolid);
    layout_detail::DrawStrokes(canvas, sheet::ScaleStrokes(paper.dpi, paper.width, paper.height));

    // Who fills which slot, from an empty sheet and from its last slot: a person fills one slot at least.
    for (int cursor : {0, count - 1}) {
        int filled = 0;
        for (int i = 0; i < count; ++i)
            filled += sheet::IsSlotOfPerson(i, cursor, paper.photo_ct_per_person, paper.photo_ct);
        Require(filled >= 1);
        (void)sheet::StartsNewSheet(cursor, paper.photo_ct_per_person, paper.photo_ct);
        (void)sheet::IsSheetFull(cursor, paper.photo_ct_per_person, paper.photo_ct);
    }
    int previewWidth, previewHeight;
    sheet::PreviewSize(paper.width, paper.height, 712, previewWidth, previewHeight);
    Require(previewWidth >= 0 && previewWidth <= MaxBitmapSide && previewHeight >= 1 && previewHeight <= 712);

    // The frame fitted to a face on a 3000-pixel photo in a 600-pixel view, with slot 0's margins and
    // the face margins; then the frame of a head-size line.
    const LAYOUT_INFO& first = layout->Slots[0];
    const face::SlotShape shape{first.height, first.width, first.hny, first.bny};
    const face::Box face{1300, 900, 1700, 1400};
    for (face::Correction rule : {face::Correction::WhenFaceTopBelow, face::Correction::WhenMarginTopBelow}) {
        const face::PhotoFrame f =
            face::FitFrame(face, 700, rule, 1450, layout->HaarTop, layout->HaarBottom, shape);
        face::ViewSetup view;
        view.ViewSide = view.ViewWidth = view.ViewHeight = 600;
        view.LongSide = 3000;
        view.MaxSlotWidth = limits.MaxSlotWidth;
        view.MaxSlotHeight = limits.MaxSlotHeight;
        view.AspectWidth = limits.FrameAspectWidth;
        view.AspectHeight = limits.FrameAspectHeight;
        face::ViewRect placed, final;
        face::ViewFrame(f, view, placed, final);
        (void)face::TooLarge(f.Wf, f.Hf, 3000, 3000);
        (void)face::PackViewPoint(f.Cx, f.Y1, view);
    }
    headline::FrameSetup line;
    line.SlotHeight = first.height;
    line.Hny = first.hny;
    line.Bny = first.bny;
    line.AspectWidth = limits.FrameAspectWidth;
    line.AspectHeight = limits.FrameAspectHeight;
    line.MinWidth = limits.MaxSlotWidth / 5 + 1;
    line.MinHeight = limits.MaxSlotHeight / 5 + 1;
    const headline::Frame frame = headline::FrameForLine(200, 100, 210, 300, line);
    Require(frame.Width >= line.MinWidth && frame.Height >= line.MinHeight);
    return 0;
}

}  // namespace fuzz
