#pragma once
// Common controls: track bar, status bar with panels, scroll box.

#include <memory>
#include <string>
#include <vector>

#include "Controls.h"

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto, tsManual };

// Position runs from Min to Max; arrow keys move it by LineSize, page keys by PageSize. SetPosition raises
// OnChange when the position changes.
class TTrackBar : public TWinControl {
  public:
    explicit TTrackBar(TComponent* AOwner);
    ~TTrackBar() override;
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    int LineSize() const { return FLineSize; }
    void SetLineSize(int Value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark Value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value);

    TNotifyEvent OnChange;

  private:
    friend struct QtAccess;
    void Apply();
    void Moved(int Value);
    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FPageSize = 2;
    int FLineSize = 1;
    int FFrequency = 1;
    TTrackBarOrientation FOrientation = trHorizontal;
    TTickMark FTickMarks = tmBottomRight;
    TTickStyle FTickStyle = tsAuto;
};

class TStatusBar;

class TStatusPanel : public TObject {
  public:
    explicit TStatusPanel(TStatusBar* Owner) : FOwner(Owner) {}
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

  private:
    TStatusBar* FOwner;
    std::string FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

class TStatusPanels {
  public:
    explicit TStatusPanels(TStatusBar* Owner) : FOwner(Owner) {}
    int Count() const { return static_cast<int>(FItems.size()); }
    TStatusPanel* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    TStatusPanel* operator[](int Index) const { return Items(Index); }
    TStatusPanel* Add();
    void Clear();

  private:
    TStatusBar* FOwner;
    std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

// A bar of text panels, aligned to the bottom of its parent by default. Texts set show at once on Repaint.
class TStatusBar : public TWinControl {
  public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;
    TStatusPanels* Panels() { return &FPanels; }
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value) { FSizeGrip = Value; }
    // The panels changed; they are drawn anew.
    void PanelsChanged();

  private:
    friend struct QtAccess;
    TStatusPanels FPanels;
    bool FSimplePanel = false;
    std::string FSimpleText;
    bool FSizeGrip = true;
};

class QScrollBar;
class TScrollBox;
enum TScrollBarKind { sbHorizontal, sbVertical };

// One scroll bar of a scroll box. Range is the extent of the children (computed); Position scrolls.
class TControlScrollBar {
  public:
    TControlScrollBar(TScrollBox* Owner, TScrollBarKind Kind) : FOwner(Owner), FKind(Kind) {}
    int Position() const { return FPosition; }
    // Scrolls so that Position pixels of the content lie left of (above) the visible area, within range.
    void SetPosition(int Value);
    int Range() const;
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    TScrollBarKind Kind() const { return FKind; }
    // Shown: the content is larger than the client area.
    bool IsScrollBarVisible() const;

  private:
    friend class TScrollBox;
    TScrollBox* FOwner;
    TScrollBarKind FKind;
    int FPosition = 0;
    bool FVisible = true;
    int FIncrement = 8;
};

// A client area that scrolls its children. As in the class library, the children's Left and Top are
// positions in the visible client area: scrolling moves the children. The client area is the box less
// its border (2 pixels a side with bsSingle, the default; none with bsNone) and its shown scroll bars
// (17 pixels each).
class TScrollBox : public TWinControl {
  public:
    explicit TScrollBox(TComponent* AOwner);
    ~TScrollBox() override;
    TControlScrollBar* HorzScrollBar() { return &FHorz; }
    TControlScrollBar* VertScrollBar() { return &FVert; }
    int ClientWidth() const override;
    int ClientHeight() const override;
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Scrolls by moving every child by (DeltaX, DeltaY).
    void ScrollBy(int DeltaX, int DeltaY);
    // Brings the control into view.
    void ScrollInView(TControl* Control);

  protected:
    QWidget* ClientWidget() const override;
    void ChildBoundsChanged(TControl* Child) override;
    void WidgetResized(int AWidth, int AHeight) override;
    void ApplyGeometry() override;

  private:
    friend class TControlScrollBar;
    friend struct QtAccess;
    void UpdateScrollBars();
    QScrollBar* Bar(TScrollBarKind Kind) const;
    int Border() const;
    TControlScrollBar FHorz;
    TControlScrollBar FVert;
    bool FAutoScroll = true;
    TBorderStyle FBorderStyle = bsSingle;
    QWidget* FViewport = nullptr;
    QScrollBar* FHorzBar = nullptr;
    QScrollBar* FVertBar = nullptr;
    bool FHorzShown = false;
    bool FVertShown = false;
    bool FUpdating = false;
};
