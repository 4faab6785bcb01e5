// Window sizing: the smallest size, no resize while a long operation runs, and the view area, exit
// button and status bar following the client area, with the photo and its crop frame made anew.

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Unit1.h"
#include "WindowLayout.h"

void TForm1::PlaceStatusBar() {
    StatusBar1->SetBounds(0, sizing::BottomBarTop(ClientHeight(), StatusBar1->Height()), ClientWidth(),
                          StatusBar1->Height());
}

void TForm1::FormCanResize(TObject* /*Sender*/, int& NewWidth, int& NewHeight, bool& Resize) {
    if (Form1 == nullptr) return;
    if (FState.Busy) {
        Resize = false;
        return;
    }
    sizing::ConstrainProposedSize(Visible(), FState.StartingUp, NewWidth, NewHeight);
    ShowMemoryStatus();
    // Still on the client area the window has before this resize.
    PlaceStatusBar();
    StatusBar1->Repaint();
    Resize = true;
}

void TForm1::FormResize(TObject* /*Sender*/) {
    if (Form1 == nullptr || sizing::IsBelowMinimum(Width(), Height())) return;

    const sizing::ClientPlaces places = sizing::PlacesFor(ClientWidth(), ClientHeight(), ScrollBox1->Top());
    BitBtn14->SetLeft(places.ExitLeft);
    ScrollBox1->SetWidth(places.ViewAreaWidth);
    ScrollBox1->SetHeight(places.ViewAreaHeight);
    Image1->SetBounds(0, 0, Image1->Width(), Image1->Height());

    // The photo is drawn anew into the resized view from its kept copy, rotation included.
    if (!FState.PhotoPath.empty()) OpenPhoto(FState.PhotoPath, false);

    StatusBar1->Repaint();
    Repaint();
    PlaceStatusBar();
    StatusBar1->Repaint();
    Repaint();

    // Without a photo in the workspace (never shown, or gone with "新規作成") there is no frame to
    // rebuild: an empty frame would offer "シート作成" with nothing to put on the sheet.
    if (!FState.StartingUp && FState.PhotoLongSide != 0 && FState.PrevZoomPercent != 0 &&
        !FState.PhotoPath.empty()) {
        // The frame comes back centred at its starting size, neither showing the view nor switching the
        // work buttons.
        PlaceCropOverlay(true);
    }

    // Drawing the photo anew showed and armed the frame and switched the work controls on; the head-size
    // line mode keeps them off and the frame hidden until it ends, which brings the rebuilt frame back.
    if (SpeedButton1->Down()) ShowHeadLineMode();
}
