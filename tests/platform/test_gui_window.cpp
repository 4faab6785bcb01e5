// Forms on screen: sizes, the form events, dropped files, the transparent image, the scroll box, and a
// picture of a small window with Japanese text.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Messages.h"
#include "StdCtrls.h"
#include "TestSeams.h"

namespace {

class GuiWindow : public ::testing::Test {
  protected:
    // Every test starts and ends with reset seams, so grabs, drops and records begin empty.
    void SetUp() override { TestSeams::Reset(); }
    void TearDown() override { TestSeams::Reset(); }
};

// Put makes Parent both the owner and the visual parent of the new control, then places it at the
// given bounds.
template <typename T>
T* Put(TWinControl* Parent, int Left, int Top, int Width, int Height) {
    T* c = new T(Parent);
    c->SetParent(Parent);
    c->SetBounds(Left, Top, Width, Height);
    return c;
}

// The scan line stores 24-bit pixels as blue, green, red, so the bytes are reversed into RGB; for
// example, X = 50 starts at byte 150 of the row.
TColor PixelAt(TBitmap& B, int X, int Y) {
    const unsigned char* p = B.ScanLine(Y) + 3 * X;
    return RGB(p[2], p[1], p[0]);
}

// The class is declared early so that the globals it reads can be declared before its body.
class NotingForm;
// CreateForm writes each new form into the global passed to it; NotingForm reads FirstForm during
// construction and again in OnCreate to show when that write happens.
NotingForm* FirstForm = nullptr;
NotingForm* SecondForm = nullptr;

// A form that notes what the global of the first form holds when its creation event runs.
class NotingForm : public TForm {
  public:
    explicit NotingForm(TComponent* Owner) : TForm(Owner) {
        AtConstruction = FirstForm;
        // The handler reads the global only when OnCreate runs, not when the handler is installed.
        OnCreate = [this](TObject*) { AtCreate = FirstForm; };
    }
    NotingForm* AtConstruction = nullptr;
    NotingForm* AtCreate = nullptr;
};

// The first CreateForm becomes MainForm and is owned by Application; neither form is shown by
// being created.
TEST_F(GuiWindow, CreateFormRunsOnCreateAfterTheConstructorAndTheFirstFormIsTheMainForm) {
    ASSERT_EQ(Application->MainForm(), nullptr);
    Application->CreateForm(FirstForm);
    Application->CreateForm(SecondForm);
    EXPECT_EQ(Application->MainForm(), FirstForm);
    EXPECT_EQ(FirstForm->Owner(), Application);
    // The global is set between the constructor and OnCreate.
    EXPECT_EQ(FirstForm->AtConstruction, nullptr);
    EXPECT_EQ(FirstForm->AtCreate, FirstForm);
    // The second form is constructed after FirstForm was set, so its constructor already sees it.
    EXPECT_EQ(SecondForm->AtConstruction, FirstForm);
    EXPECT_FALSE(FirstForm->Visible());
    // The forms are deleted in reverse order, and once the main form is gone MainForm reads null.
    delete SecondForm;
    delete FirstForm;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

// The normal frame adds 16 across and 39 down (1024 - 1008 and 755 - 716), so a client width of
// 910 gives an outer width of 926.
TEST_F(GuiWindow, OuterSizeIsTheClientAreaPlusTheFrame) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 1024, 755);
    EXPECT_EQ(form.ClientWidth(), 1008);
    EXPECT_EQ(form.ClientHeight(), 716);
    form.SetClientWidth(910);
    form.SetClientHeight(794);
    EXPECT_EQ(form.ClientWidth(), 910);
    EXPECT_EQ(form.ClientHeight(), 794);
    EXPECT_EQ(form.Width(), 926);
    // A dialog frame is thinner; the client area stays.
    form.SetBorderStyle(bsDialog);
    EXPECT_EQ(form.ClientWidth(), 910);
    // The dialog frame adds only 6 across, so 910 becomes 916.
    EXPECT_EQ(form.Width(), 916);
}

// Both SetBounds calls pass through OnCanResize. The first asks for 800 x 900; the handler raises
// the width to 1024 and keeps 900, and OnResize logs 1024x900. The second call is refused, so the
// size stays and nothing more is logged.
TEST_F(GuiWindow, CanResizeMayRefuseOrChangeTheSizeBeforeOnResize) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 1024, 755);
    bool busy = false;
    std::vector<std::string> log;
    form.OnCanResize = [&](TObject*, int& W, int& H, bool& Resize) {
        if (busy) {
            Resize = false;
            return;
        }
        W = std::max(W, 1024);
        H = std::max(H, 755);
    };
    form.OnResize = [&](TObject*) {
        log.push_back(std::to_string(form.Width()) + "x" + std::to_string(form.Height()));
    };
    form.SetBounds(0, 0, 800, 900);
    busy = true;
    form.SetBounds(0, 0, 1200, 1000);
    EXPECT_EQ(form.Width(), 1024);
    EXPECT_EQ(form.Height(), 900);
    EXPECT_EQ(log, std::vector<std::string>{"1024x900"});
}

// Close() asks OnCloseQuery first, and a refusal leaves the form visible without running OnClose.
// The close box asks again, this time successfully, and OnClose with caHide hides the form. OnShow
// counts only shows of a hidden form, so the two later Show calls add just one.
TEST_F(GuiWindow, OnShowComesAtEveryShowAndCloseAsksFirst) {
    TForm main(nullptr);
    TForm dialog(nullptr);
    int shows = 0;
    bool mayClose = false;
    std::vector<std::string> log;
    dialog.OnShow = [&](TObject*) { ++shows; };
    dialog.OnCloseQuery = [&](TObject*, bool& CanClose) {
        log.push_back("query");
        CanClose = mayClose;
    };
    dialog.OnClose = [&](TObject*, TCloseAction& Action) {
        log.push_back("close");
        EXPECT_EQ(Action, caHide);
    };
    dialog.Show();
    dialog.Close();
    EXPECT_TRUE(dialog.Visible());
    mayClose = true;
    TestSeams::ClickCloseBox(&dialog);
    EXPECT_FALSE(dialog.Visible());
    dialog.Show();
    dialog.Show();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"query", "query", "close"}));
}

// A form that keeps what its window procedure received.
class DropForm : public TForm {
  public:
    explicit DropForm(TComponent* Owner) : TForm(Owner) {}
    void Dispatch(TMessage& Message) override {
        // Only WM_DROPFILES is handled here; every other message goes to the base Dispatch.
        if (Message.Msg != WM_DROPFILES) return TForm::Dispatch(Message);
        auto drop = reinterpret_cast<HDROP>(Message.WParam);
        // An index of 0xFFFFFFFF asks for the number of files instead of a name.
        Count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < Count; ++i) {
            char name[260];
            DragQueryFileA(drop, i, name, sizeof name);
            Names.push_back(name);
        }
        char shortBuffer[5];
        // A five-byte buffer holds four characters plus the terminator, and the call returns the
        // number of characters copied, 4.
        ShortCopy = DragQueryFileA(drop, 0, shortBuffer, sizeof shortBuffer);
        ShortText = shortBuffer;
        InClient = DragQueryPoint(drop, &Point) != 0;
        DragFinish(drop);
        // The handle is queried again after DragFinish, and the test expects it to report no
        // files.
        AfterFinish = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    }
    UINT Count = 0;
    std::vector<std::string> Names;
    UINT ShortCopy = 0;
    std::string ShortText;
    POINT Point;
    bool InClient = false;
    // AfterFinish starts at 99 so that a 0 can only come from the query after DragFinish.
    UINT AfterFinish = 99;
};

// The drop is aimed at an image inside a scroll box. Nothing arrives until the form accepts files,
// a handle that names no window is ignored, and the point arrives in form client coordinates.
TEST_F(GuiWindow, FilesDroppedOnAnyControlReachTheFormsDispatchAtFormClientPoints) {
    DropForm form(nullptr);
    form.SetBounds(0, 0, 600, 400);
    auto* box = Put<TScrollBox>(&form, 8, 124, 300, 200);
    auto* image = Put<TImage>(box, 10, 20, 100, 100);
    form.Show();
    const std::vector<std::string> files{"/photos/写真 1.jpg", "/photos/b.JPG"};
    // Not accepting files yet: nothing arrives.
    EXPECT_FALSE(DeliverFileDrop(image, files, TPoint(5, 6)));
    // Handles that name no window are passed over.
    int notAWindow = 0;
    // The address of a local int serves as a handle that names no window.
    DragAcceptFiles(&notAWindow, TRUE);
    EXPECT_EQ(SetForegroundWindow(&notAWindow), FALSE);
    EXPECT_FALSE(DeliverFileDrop(image, files, TPoint(5, 6)));
    DragAcceptFiles(form.Handle(), TRUE);
    // A real control's handle is accepted by SetForegroundWindow.
    EXPECT_EQ(SetForegroundWindow(box->Handle()), TRUE);
    // Once the form accepts files, a drop on the image reaches the form's Dispatch.
    ASSERT_TRUE(DeliverFileDrop(image, files, TPoint(5, 6)));
    EXPECT_EQ(form.Count, 2u);
    EXPECT_EQ(form.Names, files);
    EXPECT_EQ(form.ShortCopy, 4u);
    EXPECT_EQ(form.ShortText, "/pho");
    // Image at (10, 20) in the box's client area (border 2), the box at (8, 124) in the form.
    EXPECT_EQ(form.Point.x, 8 + 2 + 10 + 5);
    EXPECT_EQ(form.Point.y, 124 + 2 + 20 + 6);
    EXPECT_TRUE(form.InClient);
    EXPECT_EQ(form.AfterFinish, 0u);
}

// The overlay's key colour is the colour of its bottom-left pixel. Here that pixel is blue, so the
// blue inside goes clear while the red frame stays. Overlay pixel (0, 49) sits at form point (20,
// 59) and shows the lime below.
TEST_F(GuiWindow, TransparentImageShowsWhatLiesBelowThroughItsKeyColour) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 120, 100);
    auto* photo = Put<TImage>(&form, 0, 0, 120, 100);
    photo->Canvas()->Brush()->SetColor(clLime);
    photo->Canvas()->FillRect(TRect(0, 0, 120, 100));
    // The crop overlay: blue inside, a red frame, the bottom-left pixel blue last.
    auto* overlay = Put<TImage>(&form, 20, 10, 60, 50);
    TBitmap frame;
    frame.SetSize(60, 50);
    overlay->Picture()->Assign(&frame);
    overlay->SetTransparent(true);
    TCanvas* c = overlay->Canvas();
    c->Brush()->SetColor(clBlue);
    c->FillRect(TRect(0, 0, 60, 50));
    c->Brush()->SetColor(clRed);
    c->FrameRect(TRect(0, 0, 60, 50));
    c->SetPixel(0, 49, clBlue);
    form.Show();

    TBitmap grab;
    TestSeams::GrabControl(&form, &grab);
    ASSERT_EQ(grab.Width(), 120);
    // Form point (50, 35) is overlay pixel (30, 25), which lies in the blue inside.
    EXPECT_EQ(PixelAt(grab, 50, 35), clLime);  // inside the frame: the photo
    EXPECT_EQ(PixelAt(grab, 20, 30), clRed);   // the frame line
    EXPECT_EQ(PixelAt(grab, 50, 10), clRed);
    EXPECT_EQ(PixelAt(grab, 20, 59), clLime);  // the bottom-left key pixel
    EXPECT_EQ(PixelAt(grab, 5, 5), clLime);    // outside the overlay

    // With transparency off, the same point shows the overlay's blue again.
    overlay->SetTransparent(false);
    TestSeams::GrabControl(&form, &grab);
    EXPECT_EQ(PixelAt(grab, 50, 35), clBlue);
}

// Fill always covers 40 x 30, the size of the images in the bitmap-change test.
void Fill(TCanvas* Canvas, TColor Colour) {
    Canvas->Brush()->SetColor(Colour);
    Canvas->FillRect(TRect(0, 0, 40, 30));
}

// An image keeps the picture the screen was given until its bitmap changes: every way of changing it shows
// at the next paint, never the picture of the paint before.
TEST_F(GuiWindow, ImageShowsEveryChangeOfItsBitmapAtTheNextPaint) {
    struct Case {
        const char* Name;
        std::function<void(TImage*)> Change;
        TColor Expected;  // at (10, 10) afterwards
    };
    const Case cases[] = {
        {"canvas", [](TImage* I) { Fill(I->Canvas(), clRed); }, clRed},
        {"scan line",
         [](TImage* I) {
             // This writes straight into the bitmap's memory: x = 10 starts at byte 30, and the
             // bytes are blue, green, red, so 00 FF 00 is lime.
             unsigned char* p = I->Picture()->Bitmap()->ScanLine(10) + 3 * 10;
             p[0] = 0x00, p[1] = 0xFF, p[2] = 0x00;
         },
         clLime},
        {"another picture",
         [](TImage* I) {
             TBitmap blue;
             blue.SetSize(40, 30);
             Fill(blue.Canvas(), clBlue);
             I->Picture()->Assign(&blue);
         },
         clBlue},
        {"swapped pixels",
         [](TImage* I) {
             TBitmap yellow;
             yellow.SetSize(40, 30);
             Fill(yellow.Canvas(), clYellow);
             // SwapPixels exchanges the image bitmap's pixels with those of the yellow bitmap of
             // the same size.
             I->Picture()->Bitmap()->SwapPixels(yellow);
         },
         clYellow},
        // Transparent, the white picture is all key colour: what lies below (the form's lime) shows.
        {"made transparent", [](TImage* I) { I->SetTransparent(true); }, clLime},
        // Only the key colour goes clear; any other pixel of a transparent picture shows as it is.
        {"transparent, one pixel not the key",
         [](TImage* I) {
             I->Canvas()->SetPixel(10, 10, clRed);
             I->SetTransparent(true);
         },
         clRed},
    };
    // Each case gets a fresh form, with a lime image below and a white 40 x 30 image on top. The
    // first grab must show white, so a second grab showing the change proves a repaint rather than
    // a first paint.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(nullptr);
        form.SetBorderStyle(bsNone);
        form.SetBounds(0, 0, 60, 50);
        auto* below = Put<TImage>(&form, 0, 0, 60, 50);
        below->Canvas()->Brush()->SetColor(clLime);
        below->Canvas()->FillRect(TRect(0, 0, 60, 50));
        auto* image = Put<TImage>(&form, 0, 0, 40, 30);
        image->Canvas()->Brush()->SetColor(clWhite);
        image->Canvas()->FillRect(TRect(0, 0, 40, 30));
        form.Show();
        TBitmap grab;
        TestSeams::GrabControl(&form, &grab);
        ASSERT_EQ(PixelAt(grab, 10, 10), clWhite);
        c.Change(image);
        TestSeams::GrabControl(&form, &grab);
        EXPECT_EQ(PixelAt(grab, 10, 10), c.Expected);
    }
}

// A scroll bar that was painted once and then changed paints what a fresh one in the new state paints.
TEST_F(GuiWindow, ScrollBarPaintsItsNewStateAfterEveryChange) {
    struct Case {
        const char* Name;
        std::function<void(TScrollBox*, TImage*)> Change;
    };
    const Case cases[] = {
        {"scrolled", [](TScrollBox* B, TImage*) { B->VertScrollBar()->SetPosition(150); }},
        {"longer content", [](TScrollBox*, TImage* I) { I->SetBounds(0, 0, 100, 900); }},
        {"taller box", [](TScrollBox* B, TImage*) { B->SetBounds(0, 0, 150, 260); }},
        {"disabled", [](TScrollBox* B, TImage*) { B->SetEnabled(false); }},
    };
    const auto makeBox = [](TForm& Form, TImage*& Content) {
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(0, 0, 200, 300);
        auto* box = Put<TScrollBox>(&Form, 0, 0, 150, 200);
        Content = Put<TImage>(box, 0, 0, 100, 500);
        return box;
    };
    // Two identical forms are built, one painted before the change and one shown only after it.
    // Their grabs are compared row by row, and no row may differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm painted(nullptr), fresh(nullptr);
        TImage *paintedContent = nullptr, *freshContent = nullptr;
        TScrollBox* before = makeBox(painted, paintedContent);
        TScrollBox* after = makeBox(fresh, freshContent);
        painted.Show();
        TBitmap first, changed, expected;
        TestSeams::GrabControl(before, &first);
        c.Change(before, paintedContent);
        // The same change applied to the box that has not yet been shown gives the picture of a
        // box never painted in the old state.
        c.Change(after, freshContent);
        fresh.Show();
        TestSeams::GrabControl(before, &changed);
        TestSeams::GrabControl(after, &expected);
        ASSERT_EQ(changed.Width(), expected.Width());
        ASSERT_EQ(changed.Height(), expected.Height());
        int differing = 0;
        for (int y = 0; y < changed.Height(); ++y)
            differing +=
                std::memcmp(changed.ScanLine(y), expected.ScanLine(y), 3 * size_t(changed.Width())) != 0;
        EXPECT_EQ(differing, 0);
    }
}

// Without a border, the client area equals the box size until the content outgrows it. A 533 x 533
// view needs both bars, each taking 17: 300 - 17 = 283 and 200 - 17 = 183.
TEST_F(GuiWindow, ScrollBoxMovesItsChildrenAndLosesClientAreaToItsScrollBars) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 600, 500);
    auto* box = Put<TScrollBox>(&form, 8, 8, 300, 200);
    box->SetBorderStyle(bsNone);
    auto* view = Put<TImage>(box, 0, 0, 250, 150);
    EXPECT_EQ(box->ClientWidth(), 300);
    EXPECT_EQ(box->ClientHeight(), 200);
    view->SetBounds(0, 0, 533, 533);
    EXPECT_EQ(box->ClientWidth(), 283);
    EXPECT_EQ(box->ClientHeight(), 183);
    EXPECT_EQ(box->HorzScrollBar()->Range(), 533);
    box->HorzScrollBar()->SetPosition(100);
    // The vertical position is held to the range minus the client height, 533 - 183 = 350, so the
    // view's Top becomes -350.
    box->VertScrollBar()->SetPosition(1000);  // held to the range
    EXPECT_EQ(view->Left(), -100);
    EXPECT_EQ(view->Top(), -(533 - 183));
    // Scrolling leaves the range unchanged.
    EXPECT_EQ(box->HorzScrollBar()->Range(), 533);
    box->HorzScrollBar()->SetPosition(0);
    box->VertScrollBar()->SetPosition(0);
    EXPECT_EQ(view->Left(), 0);
    EXPECT_EQ(view->Top(), 0);
    // A view that fits again takes the bars away.
    view->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(box->ClientWidth(), 300);
}

// A window with Japanese captions in several kinds of control is built and shown, then a grab of
// it is saved as a PNG.
TEST_F(GuiWindow, SmallJapaneseWindowIsSavedAsAPicture) {
    TForm form(nullptr);
    form.SetCaption("Pelmoraサイズ設定");
    form.SetClientWidth(420);
    form.SetClientHeight(200);
    form.Font()->SetName("ＭＳ Ｐゴシック");
    form.Font()->SetHeight(-12);
    auto* button = Put<TBitBtn>(&form, 8, 8, 89, 41);
    button->SetCaption("新規作成");
    // The label is given a width and height of 0 and sizes itself to its caption.
    auto* label = Put<TLabel>(&form, 110, 20, 0, 0);
    label->SetCaption("保存先フォルダ");
    auto* edit = Put<TEdit>(&form, 200, 16, 200, 20);
    edit->SetText("写真シート");
    auto* box = Put<TCheckBox>(&form, 8, 60, 250, 17);
    box->SetCaption("選択範囲/回転を保持する");
    box->SetChecked(true);
    auto* combo = Put<TComboBox>(&form, 270, 58, 120, 20);
    combo->Items().Add("100%");
    combo->SetItemIndex(0);
    auto* memo = Put<TMemo>(&form, 8, 90, 400, 60);
    memo->Lines().Add("プロセスID　　　：1234");
    auto* status = new TStatusBar(&form);
    status->SetParent(&form);
    status->SetHeight(25);
    status->Panels()->Add()->SetWidth(300);
    status->Panels()->Add()->SetWidth(100);
    status->Panels()->Items(0)->SetText("サブフォルダ数 0  全ファイル数 4   JPEGファイル数 2");
    form.Show();
    // Sized to its text, whatever size it is given.
    const int textWidth = label->Width();
    EXPECT_GT(textWidth, 40);
    // The label's own sizing overrides the 193 x 40 bounds: the width goes back to the text width
    // and the height stays under 40.
    label->SetBounds(110, 20, 193, 40);
    EXPECT_EQ(label->Width(), textWidth);
    EXPECT_LT(label->Height(), 40);
    // The status bar sits at the bottom of the 200-high client area, so its top is 200 - 25, and
    // it spans the full client width.
    EXPECT_EQ(status->Top(), 200 - 25);
    EXPECT_EQ(status->Width(), 420);
    // SaveControlGrab reports whether the file was written; the folder macro and the file name
    // join into a single string literal.
    EXPECT_TRUE(TestSeams::SaveControlGrab(&form, LUMORA_SCREENSHOT_DIR "/platform-window.png"));
}

}  // namespace
