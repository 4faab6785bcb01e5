/*
 * Runs forms over Qt widgets: each TForm owns a FormWidget that sends close, resize, key and
 * file-drop events back into the form through GuardedCall, so an exception from a handler ends in
 * the application's error box. A form keeps an outer size that includes a fixed frame allowance
 * per border style, while its widget gets only the client size. TApplication takes the first form
 * created as its main form and runs the Qt event loop until it is terminated. Message boxes are
 * answered by a hook when it takes them, else by a real QMessageBox. TScreen reports the primary
 * screen and the list of live forms, and TStyleManager applies named style sheets to the whole
 * application.
 */
#include "Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "CoreSeams.h"
#include "QtBridge.h"
#include "QtRuntime.h"
#include "StdCtrls.h"
#include "SysUtils.h"

// Both globals are built during static initialisation with no owner; their constructors do not
// touch Qt.
TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);

namespace {

// Built on first call, so the list exists whenever a form is constructed or destroyed, whatever
// the order of static initialisation. Forms are kept in construction order.
std::vector<TForm*>& AllForms() {
    static std::vector<TForm*> forms;
    return forms;
}

// The form's window. The client area is the window's own area; the frame is left to the window manager.
class FormWidget : public QWidget {
  public:
    explicit FormWidget(TForm* Form) : FForm(Form) {}

  protected:
    void closeEvent(QCloseEvent* E) override {
        // The form decides (close query, close event); the toolkit never closes it by itself.
        E->ignore();
        // Close may hide the form, minimise it, end the application or do nothing, as its handlers
        // decide.
        GuardedCall([this] { FForm->Close(); });
    }
    void resizeEvent(QResizeEvent* E) override {
        QWidget::resizeEvent(E);
        // The widget's size is the client size; the form adds its frame allowance itself.
        GuardedCall([this] { QtAccess::Resized(FForm, width(), height()); });
    }
    void keyPressEvent(QKeyEvent* E) override {
        const int k = E->key();
        // These three keys are consumed here and never reach QWidget's handler, even when no
        // button takes them; Escape looks for the cancel button, the others for the default one.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
            GuardedCall([&] { FForm->PressDefaultButton(k == Qt::Key_Escape); });
            return;
        }
        QWidget::keyPressEvent(E);
    }
    void dragEnterEvent(QDragEnterEvent* E) override {
        // Without this acceptance no drop event arrives, so a form that takes no files ignores
        // every drag.
        if (FormAcceptsFiles(FForm) && E->mimeData()->hasUrls()) E->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* E) override {
        if (FormAcceptsFiles(FForm)) E->acceptProposedAction();
    }
    void dropEvent(QDropEvent* E) override {
        std::vector<std::string> files;
        for (const QUrl& url : E->mimeData()->urls()) {
            // Only local files are kept; other URLs are skipped without a word.
            if (url.isLocalFile()) files.push_back(FromQ(url.toLocalFile()));
        }
        // The event stays unaccepted and nothing is delivered when no local file was dropped.
        if (files.empty()) return;
        E->acceptProposedAction();
        const TPoint p(static_cast<int>(E->position().x()), static_cast<int>(E->position().y()));
        GuardedCall([&] { DeliverFileDrop(FForm, files, p); });
    }

  private:
    TForm* FForm;
};

// CLOCK_MONOTONIC_COARSE is read from the vDSO in a few nanoseconds; its ticks of a few milliseconds are
// exactly the pause that the message pump keeps between two real runs.
long long CoarseMillis() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    // Example: 2 s and 5,500,000 ns give 2 × 1000 + 5 = 2005 ms.
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

constexpr long long kPumpPauseMs = 8;

std::string MessageOf(const std::exception& E) { return E.what(); }

std::vector<int> AnswersOf(unsigned Flags) {
    // The low four bits pick the button set: MB_YESNO | MB_ICONQUESTION (0x24) gives 4, so Yes and
    // No; values 6 to 15 fall back to OK alone.
    switch (Flags & 0x0F) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        default:
            return {IDOK};
    }
}

// A real modal box; CloseButton gives it the one button "Close" that the style manager's box has.
int ShowRealBox(const std::string& Text, const std::string& Caption, unsigned Flags, bool CloseButton) {
    EnsureQtApplication();
    QMessageBox box;
    box.setWindowTitle(ToQ(Caption));
    box.setText(ToQ(Text));
    switch (Flags & 0xF0) {
        case MB_ICONERROR:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    // With CloseButton the button bits of Flags are ignored, though the icon bits still apply.
    const std::vector<int> answers = CloseButton ? std::vector<int>{IDCLOSE} : AnswersOf(Flags);
    QMessageBox::StandardButtons buttons;
    for (int a : answers) buttons |= ButtonForAnswer(a);
    box.setStandardButtons(buttons);
    // MB_DEFBUTTON3 is tested first, and the index is clamped to the last button: MB_OKCANCEL |
    // MB_DEFBUTTON3 gives index 2, clamped to 1, so Cancel is the default.
    const size_t def = (Flags & MB_DEFBUTTON3) ? 2 : (Flags & MB_DEFBUTTON2) ? 1 : 0;
    box.setDefaultButton(ButtonForAnswer(answers[std::min(def, answers.size() - 1)]));
    // The escape button is set only when there is more than one button and one of them is Cancel.
    if (answers.size() > 1 && std::find(answers.begin(), answers.end(), IDCANCEL) != answers.end()) {
        box.setEscapeButton(QMessageBox::Cancel);
    }
    // A window manager writes the title into the frame beside its icon and buttons, and cuts what does not
    // fit there ("P..."): a short box is widened until its title has room, its own icon and three buttons
    // beside it, each as wide as the title bar is high, and some space between.
    QFont bold = box.font();
    bold.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    // Five bar widths cover the icon, three buttons and one bar of spacing: a 200-pixel title with
    // a 30-pixel bar needs 350 pixels.
    const int titleRoom = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 5 * bar;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        // A new last row spans every column, and its spacer is as wide as the title room minus the
        // side margins, so the whole box is at least that wide: 350 with margins of 10 and 10
        // gives a 330-pixel spacer.
        grid->addItem(new QSpacerItem(titleRoom - margins.left() - margins.right(), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // exec returns the pressed standard button, which is mapped back to an answer by comparing it
    // with each button's value.
    const int pressed = box.exec();
    for (int a : answers) {
        if (pressed == ButtonForAnswer(a)) return a;
    }
    // Closed without a button: the cancel answer where the box has one, else its only button.
    if (std::find(answers.begin(), answers.end(), IDCANCEL) != answers.end()) return IDCANCEL;
    return answers.back();
}

int ShowBox(const std::string& Text, const std::string& Caption, unsigned Flags, bool CloseButton) {
    int answer = 0;
    // The hook may answer the box without showing anything; answer is what it wrote.
    if (SeamHooks::AnswerMessageBox(Text, Caption, Flags, answer)) return answer;
    return ShowRealBox(Text, Caption, Flags, CloseButton);
}

}  // namespace

// All guarded calls go through the global Application, so it must exist before any event arrives.
void GuardedCall(const std::function<void()>& Handler) { Application->RunGuarded(Handler); }

// ---- TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    // Only the main form's closing ends the program, not the last window hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // The form's widget is also its client widget: controls are placed directly on it.
    auto* w = new FormWidget(this);
    AttachWidget(w);
    FClient = w;
    // A form starts hidden; the application or the program shows it.
    FVisible = false;
    SetColor(clBtnFace);
    AllForms().push_back(this);
    // The default outer 320 × 240 with the sizeable frame leaves a 304 × 201 client area.
    FWidth = 320;
    FHeight = 240;
    ApplyGeometry();
}

TForm::~TForm() {
    // OnDestroy runs first, while the form is still listed and possibly still the main form.
    if (OnDestroy) OnDestroy(this);
    ForgetForm(this);
    auto& forms = AllForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    // Clearing the main form lets Run leave its loop once exec returns.
    if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
}

void TForm::FrameSize(int& Horizontal, int& Vertical) const {
    // The frame of the class library's windows: borders on both sides and a caption bar.
    switch (FBorderStyle) {
        // Every style not named below, bsSizeable among them, takes the 16 × 39 allowance.
        case bsNone:
            Horizontal = 0;
            Vertical = 0;
            break;
        case bsSingle:
        case bsDialog:
            Horizontal = 6;
            Vertical = 29;
            break;
        case bsToolWindow:
            Horizontal = 6;
            Vertical = 25;
            break;
        case bsSizeToolWin:
            Horizontal = 16;
            Vertical = 35;
            break;
        default:
            Horizontal = 16;
            Vertical = 39;
            break;
    }
}

void TForm::SetCaption(const std::string& Value) {
    FCaption = Value;
    Widget()->setWindowTitle(ToQ(Value));
}

int TForm::ClientWidth() const {
    int h = 0, v = 0;
    FrameSize(h, v);
    // Clamped at zero: an outer width of 10 with a 16-pixel frame gives 0, not −6.
    return std::max(0, FWidth - h);
}

int TForm::ClientHeight() const {
    int h = 0, v = 0;
    FrameSize(h, v);
    return std::max(0, FHeight - v);
}

void TForm::SetClientWidth(int Value) {
    int h = 0, v = 0;
    FrameSize(h, v);
    // Goes through SetBounds, so OnCanResize may refuse or change the new size.
    SetBounds(FLeft, FTop, Value + h, FHeight);
}

void TForm::SetClientHeight(int Value) {
    int h = 0, v = 0;
    FrameSize(h, v);
    SetBounds(FLeft, FTop, FWidth, Value + v);
}

QWidget* TForm::ClientWidget() const { return FClient; }

void TForm::ApplyGeometry() {
    QWidget* w = Widget();
    if (!w) return;
    // While this is set, WidgetResized ignores any resize reported for the form's own move and
    // resize.
    FInResize = true;
    w->move(FLeft, FTop);
    // A fixed frame keeps the operator from resizing, not the program.
    if (FBorderStyle != bsSizeable && FBorderStyle != bsSizeToolWin)
        w->setFixedSize(ClientWidth(), ClientHeight());
    w->resize(ClientWidth(), ClientHeight());
    FInResize = false;
}

bool TForm::ResizeAllowed(int& NewWidth, int& NewHeight) {
    bool allowed = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, allowed);
    return allowed;
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The form may refuse a new size or change it before it takes effect.
    if ((AWidth != FWidth || AHeight != FHeight) && !ResizeAllowed(AWidth, AHeight)) {
        AWidth = FWidth;
        AHeight = FHeight;
    }
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Turns a reported client size into an outer size: an operator's drag to 400 × 300 on a sizeable
// form gives 416 × 339.
void TForm::WidgetResized(int AWidth, int AHeight) {
    if (FInResize) return;
    int fh = 0, fv = 0;
    FrameSize(fh, fv);
    int w = AWidth + fh;
    int h = AHeight + fv;
    if (w == FWidth && h == FHeight) return;
    // The operator dragged the frame: the form may refuse or change the size.
    if (!ResizeAllowed(w, h)) {
        w = FWidth;
        h = FHeight;
    }
    const bool changed = w != FWidth || h != FHeight;
    FWidth = w;
    FHeight = h;
    // When the handler refused or changed the size, the widget is set back to the size the form
    // keeps.
    if (AWidth + fh != w || AHeight + fv != h) ApplyGeometry();
    if (changed) {
        AlignControls();
        if (OnResize) OnResize(this);
    }
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    // The client size is read before FBorderStyle changes, since it depends on the frame: 304 ×
    // 201 under bsSizeable becomes 310 × 230 outer under bsDialog.
    const int cw = ClientWidth();
    const int ch = ClientHeight();
    FBorderStyle = Value;
    int h = 0, v = 0;
    FrameSize(h, v);
    // The client area keeps its size; the outer size follows the new frame.
    FWidth = cw + h;
    FHeight = ch + v;
    QWidget* w = Widget();
    if (Value == bsSizeable || Value == bsSizeToolWin) {
        // Removes a fixed size left by an earlier fixed border style.
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        w->setFixedSize(cw, ch);
    }
    ApplyGeometry();
}

void TForm::SetWindowState(TWindowState Value) {
    FWindowState = Value;
    QWidget* w = Widget();
    if (Value == wsMaximized) {
        w->setWindowState(Qt::WindowMaximized);
    } else if (Value == wsMinimized) {
        w->setWindowState(Qt::WindowMinimized);
    } else {
        w->setWindowState(Qt::WindowNoState);
    }
}

void TForm::PlaceOnScreen() {
    // Placing happens once per form, at its first show; later shows keep wherever the form is.
    if (FPlaced) return;
    FPlaced = true;
    if (FPosition != poScreenCenter && FPosition != poDesktopCenter && FPosition != poMainFormCenter &&
        FPosition != poOwnerFormCenter) {
        return;
    }
    // All four centring positions centre on the primary screen: 320 × 240 on 1920 × 1080 gives
    // left 800 and top 420, and a form larger than the screen starts at 0.
    const int sw = Screen->Width();
    const int sh = Screen->Height();
    FLeft = std::max(0, (sw - FWidth) / 2);
    FTop = std::max(0, (sh - FHeight) / 2);
    ApplyGeometry();
}

void TForm::SetVisible(bool Value) {
    if (Value == FVisible) return;
    QWidget* w = Widget();
    if (Value) {
        PlaceOnScreen();
        // Set before OnShow, so a handler that hides the form again stops the window from
        // appearing.
        FVisible = true;
        // OnShow comes before the window appears, at every show.
        if (OnShow) OnShow(this);
        if (!FVisible) return;
        w->show();
    } else {
        // Set before OnHide, so a handler sees the form as already hidden.
        FVisible = false;
        if (OnHide) OnHide(this);
        w->hide();
    }
}

void TForm::Show() {
    SetVisible(true);
    // Screens without a window manager (offscreen tests) have no stacking to change.
    if (QGuiApplication::platformName() != "offscreen") Widget()->raise();
}

TModalResult TForm::ShowModal() {
    // A result left from an earlier modal run would otherwise end the loop at once.
    FModalResult = mrNone;
    QWidget* w = Widget();
    w->setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    // The loop ends when a result is set, the form is hidden or the application is terminated;
    // WaitForMoreEvents blocks until something arrives.
    while (FModalResult == mrNone && FVisible && !Application->Terminated()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Any ending without a result counts as cancel.
    if (FModalResult == mrNone) FModalResult = mrCancel;
    SetVisible(false);
    w->setWindowModality(Qt::NonModal);
    return FModalResult;
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (!CloseQuery()) return;
    // caHide is the default; caFree also only hides the form.
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    // For the main form every action except caNone ends the application, without hiding the form.
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    // A modal form closed without a result gets mrCancel, which ends its ShowModal loop.
    if (Widget()->windowModality() != Qt::NonModal && FModalResult == mrNone) FModalResult = mrCancel;
    if (action == caMinimize) {
        SetWindowState(wsMinimized);
    } else {
        SetVisible(false);
    }
}

void TForm::Dispatch(TMessage& Message) { DefaultHandler(Message); }

// Walks the controls from a stack of containers and clicks the first default or cancel button that
// is showing and enabled; at most one button is pressed, and nothing happens when none matches.
void TForm::PressDefaultButton(bool Cancel) {
    std::vector<TWinControl*> pending{this};
    while (!pending.empty()) {
        TWinControl* w = pending.back();
        pending.pop_back();
        for (int i = 0; i < w->ControlCount(); ++i) {
            TControl* c = w->Controls(i);
            if (auto* b = dynamic_cast<TButton*>(c)) {
                if ((Cancel ? b->Cancel() : b->Default()) && b->Showing() && b->Enabled()) {
                    b->Click();
                    return;
                }
            }
            // A button that is itself a container is searched as well.
            if (auto* inner = dynamic_cast<TWinControl*>(c)) pending.push_back(inner);
        }
    }
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

// ---- TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    IgnoreFileSizeSignal();
    EnsureQtApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    // Without the thread that reads the window system's events no window could be shown or used: the
    // program ends instead, saying why where it still can.
    if (!StartToolkitThreads() && !FTerminated) {
        // The message is written only when the application has not already been terminated.
        std::fprintf(stderr, "%s: no thread can be started for the window system's events\n",
                     ProgramFilePath().c_str());
        Terminate();
    }
}

std::string TApplication::ExeName() const { return ProgramFilePath(); }

// The application object's own address serves as its handle.
HWND TApplication::Handle() const { return const_cast<TApplication*>(this); }

void TApplication::FormCreated(TForm* Form) {
    // Only the first form created becomes the main form; later ones never replace it.
    if (!FMainForm) FMainForm = Form;
    // Runs after the constructor of the most derived form has finished, so OnCreate sees the whole
    // form.
    Form->DoCreate();
}

void TApplication::Run() {
    Initialize();
    if (!FMainForm || FTerminated) return;
    FMainForm->Show();
    while (!FTerminated) {
        // exec returns when Terminate calls exit; it is entered again if it returned while the
        // application was not terminated and the main form still exists.
        QApplication::exec();
        if (!FMainForm) break;
    }
}

void TApplication::ProcessMessages() {
    // Starting at minus the pause makes the very first call pump, whatever the clock reads.
    static long long last = -kPumpPauseMs;
    const long long now = CoarseMillis();
    if (now - last < kPumpPauseMs && !SeamHooks::EveryPumpRuns()) return;
    last = now;
    EnsureQtApplication();
    SeamHooks::PumpBegins();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The pause counts from the end of the pump: after a pump ending at 1000 ms, a call at 1005
    // returns at once and a call at 1008 pumps.
    last = CoarseMillis();
}

void TApplication::Terminate() {
    FTerminated = true;
    // The flag is set even without a Qt instance, so the loops of Run and ShowModal stop.
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
    return ShowBox(Text, Caption, Flags, false);
}

void TApplication::ShowException(const std::exception& E) {
    ShowBox(MessageOf(E), FTitle, MB_OK | MB_ICONERROR, false);
}

void TApplication::HandleException(TObject*) {
    try {
        // Rethrows the exception being handled; outside a catch block there is none, and a bare
        // throw then calls std::terminate.
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        // Something that is not an error object: shown as an error with an empty message.
        ShowBox(std::string(), FTitle, MB_OK | MB_ICONERROR, false);
    }
}

void TApplication::RunGuarded(const std::function<void()>& Handler) {
    try {
        // Every exception is caught here, so none leaves a handler into Qt's event delivery.
        Handler();
    } catch (...) {
        HandleException(this);
    }
}

// ---- TScreen

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() = default;

void TScreen::SetCursor(TCursor Value) {
    FCursor = Value;
    // The hook hears of every cursor change, even before a Qt instance exists.
    SeamHooks::CursorSet(Value);
    if (!QCoreApplication::instance()) return;
    // crDefault removes every override cursor; any other cursor changes the topmost override or
    // pushes the first one, so this code never stacks more than one.
    if (Value == crDefault) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    } else if (QApplication::overrideCursor()) {
        QApplication::changeOverrideCursor(QCursor(ToQCursor(Value)));
    } else {
        QApplication::setOverrideCursor(QCursor(ToQCursor(Value)));
    }
}

int TScreen::Width() const {
    EnsureQtApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    // 1024 × 768 when there is no primary screen.
    return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const {
    EnsureQtApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

int TScreen::FormCount() const { return static_cast<int>(AllForms().size()); }

// at() throws std::out_of_range for an index outside the list.
TForm* TScreen::Forms(int Index) const { return AllForms().at(static_cast<size_t>(Index)); }

// ---- TStyleManager

std::map<std::string, std::string>& TStyleManager::Styles() {
    static std::map<std::string, std::string> styles;
    return styles;
}

namespace {
std::string& ActiveStyle() {
    // The active name starts as "Windows" before any style is set, whether or not a style of that
    // name is registered.
    static std::string name = "Windows";
    return name;
}
}  // namespace

void TStyleManager::RegisterStyle(const std::string& Name, const std::string& StyleSheet) {
    // Registering a name again replaces its sheet but does not apply it to the running
    // application.
    Styles()[Name] = StyleSheet;
}

bool TStyleManager::TrySetStyle(const std::string& Name, bool ShowErrorDialog) {
    const auto it = Styles().find(Name);
    if (it == Styles().end()) {
        if (ShowErrorDialog) {
            char text[512];
            // snprintf cuts the message to fit 512 bytes; the active style stays as it was.
            std::snprintf(text, sizeof text, "スタイル '%s' が見つかりません", Name.c_str());
            ShowBox(text, Application->Title(), MB_OK | MB_ICONERROR, true);
        }
        return false;
    }
    EnsureQtApplication();
    qApp->setStyleSheet(ToQ(it->second));
    // Recorded only after the sheet has been applied to the whole application.
    ActiveStyle() = Name;
    return true;
}

const std::string& TStyleManager::ActiveStyleName() { return ActiveStyle(); }
