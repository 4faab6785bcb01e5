#pragma once
// Controls: the common base of every window element, with position, size, parent, visibility, mouse
// events and painting. Each control is backed by a widget of the toolkit, placed at absolute pixels.
//
// Events are plain function members taking the sender first. A change made by the program raises the
// control's change or click event at once, inside the statement that made it, and only when the value
// really changed; each control's header says which of its setters do.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"
#include "Sets.h"
#include "WinApi.h"

class QWidget;
class TWinControl;
struct QtAccess;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TKeyEvent = std::function<void(TObject* Sender, unsigned short& Key, TShiftState Shift)>;

class TControl : public TComponent {
  public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    // Puts the control into a form, panel, group or scroll box (null takes it out).
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Position in the parent's client area and outer size, in pixels.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return TRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    virtual void SetClientWidth(int Value) { SetWidth(Value); }
    virtual void SetClientHeight(int Value) { SetHeight(Value); }
    TRect ClientRect() const { return TRect(0, 0, ClientWidth(), ClientHeight()); }

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and in every parent up to a shown form.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TColor Color() const { return FColor; }
    virtual void SetColor(TColor Value);
    // Changing the font (its name, size, style, colour) restyles the control at once.
    TFont* Font() { return &FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    void BringToFront();
    void SendToBack();
    // Marks the control for painting when the message pump runs next.
    void Invalidate();
    // Paints the control now.
    void Repaint();
    void Refresh() { Repaint(); }
    void Update();

    TPoint ClientToScreen(const TPoint& P) const;
    TPoint ScreenToClient(const TPoint& P) const;

    // Runs OnClick, as a click of the operator does.
    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;

  protected:
    // Each control makes its widget in its constructor and hands it over here.
    void AttachWidget(QWidget* Widget);
    QWidget* Widget() const { return FWidget; }
    // The mouse as the widget reports it, in client pixels; the defaults raise the events.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DblClick();
    // The widget was resized by the toolkit (a window dragged by the operator, an aligned child).
    virtual void WidgetResized(int AWidth, int AHeight);
    virtual void FontChanged();
    // The parent whose client area holds the widget; the scroll box puts it into its viewport.
    virtual void ApplyGeometry();
    void ParentFontChanged();

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    // A left press and release inside raise OnClick (controls whose widget clicks by itself turn it off).
    bool FClicksOnMouseUp = true;

  private:
    friend struct QtAccess;
    friend class TWinControl;
    bool FApplyingParentFont = false;
    bool FClickPending = false;

    TWinControl* FParent = nullptr;
    bool FEnabled = true;
    std::string FHint;
    bool FShowHint = false;
    TCursor FCursor = crDefault;
    TAlign FAlign = alNone;
    TColor FColor = clBtnFace;
    TFont FFont;
    bool FParentFont = true;
    // The font's own colour is written into the widget's palette.
    bool FTextColourSet = false;
    QWidget* FWidget = nullptr;
};

// A control with a window of its own: it can hold other controls, take the focus and keys.
class TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }
    HWND Handle() const;
    bool HandleAllocated() const { return true; }

    void SetFocus();
    bool Focused() const;
    bool CanFocus() const;
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value) { FTabOrder = Value; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

  protected:
    // The widget that holds the children (the control's own widget unless a subclass says otherwise).
    virtual QWidget* ClientWidget() const;
    // A child moved or resized.
    virtual void ChildBoundsChanged(TControl* Child);
    void WidgetResized(int AWidth, int AHeight) override;
    void FontChanged() override;
    // Lays the aligned children out in the client area.
    void AlignControls();

  private:
    friend class TControl;
    friend struct QtAccess;
    std::vector<TControl*> FControls;
    int FTabOrder = 0;
    bool FTabStop = false;
};

// A windowed control that paints itself on its canvas in Paint.
class TCustomControl : public TWinControl {
  public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas();

  protected:
    virtual void Paint();

  private:
    friend struct QtAccess;
    std::unique_ptr<TBitmap> FSurface;
};

// A control without a window of its own that paints itself on its canvas in Paint.
class TGraphicControl : public TControl {
  public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas();

  protected:
    virtual void Paint();

  private:
    friend struct QtAccess;
    std::unique_ptr<TBitmap> FSurface;
    bool FSurfaceUsed = false;
};

// The small window that shows a hint text next to the mouse.
class THintWindow : public TCustomControl {
  public:
    explicit THintWindow(TComponent* AOwner);
    ~THintWindow() override;
    // Shows Text in the window placed at Rect (screen pixels).
    virtual void ActivateHint(const TRect& Rect, const std::string& Text);
    // The rectangle (at 0, 0) that Text needs, lines broken at MaxWidth pixels.
    virtual TRect CalcHintRect(int MaxWidth, const std::string& Text, void* AData = nullptr);
    // Hides the window.
    void ReleaseHandle();
    const std::string& Caption() const { return FCaption; }

  protected:
    void Paint() override;
    void ApplyGeometry() override;

  private:
    std::string FCaption;
};
