#pragma once
// Forms, the application object and the screen.

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Controls.h"
#include "Messages.h"

// Message box buttons, icons and answers.
constexpr unsigned MB_OK = 0x00000000;
constexpr unsigned MB_OKCANCEL = 0x00000001;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x00000002;
constexpr unsigned MB_YESNOCANCEL = 0x00000003;
constexpr unsigned MB_YESNO = 0x00000004;
constexpr unsigned MB_RETRYCANCEL = 0x00000005;
constexpr unsigned MB_ICONHAND = 0x00000010;
constexpr unsigned MB_ICONERROR = 0x00000010;
constexpr unsigned MB_ICONSTOP = 0x00000010;
constexpr unsigned MB_ICONQUESTION = 0x00000020;
constexpr unsigned MB_ICONEXCLAMATION = 0x00000030;
constexpr unsigned MB_ICONWARNING = 0x00000030;
constexpr unsigned MB_ICONASTERISK = 0x00000040;
constexpr unsigned MB_ICONINFORMATION = 0x00000040;
constexpr unsigned MB_DEFBUTTON1 = 0x00000000;
constexpr unsigned MB_DEFBUTTON2 = 0x00000100;
constexpr unsigned MB_DEFBUTTON3 = 0x00000200;
constexpr unsigned MB_APPLMODAL = 0x00000000;
constexpr unsigned MB_TASKMODAL = 0x00002000;
constexpr unsigned MB_TOPMOST = 0x00040000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrClose = IDCLOSE;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;

// A top-level window. Width and Height are the outer size, frame included; the client area is what the
// controls see. The frame is a fixed allowance per border style, so sizes are the same on every screen.
class TForm : public TWinControl {
  public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int Value) override;
    void SetClientHeight(int Value) override;
    // Asks OnCanResize first when the size changes; raises OnResize after.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);

    // Shows the window; the first show raises OnShow after the window is placed.
    void Show();
    void SetVisible(bool Value) override;
    // Shows the window modally and returns its ModalResult when it is closed.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // Asks OnCloseQuery, then OnClose; hides the window (the main form ends the application).
    void Close();
    bool CloseQuery();

    // The window procedure: messages sent to the form land here. The default does nothing with them.
    virtual void Dispatch(TMessage& Message);
    void DefaultHandler(TMessage& Message) { Message.Result = 0; }
    // Presses the default button (Enter) or the cancel button (Escape) of the form, if one exists.
    void PressDefaultButton(bool Cancel);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TCanResizeEvent OnCanResize;

    // Runs OnCreate; the application object calls it once the constructor has finished.
    void DoCreate();

  protected:
    void WidgetResized(int AWidth, int AHeight) override;
    QWidget* ClientWidget() const override;
    void ApplyGeometry() override;

  private:
    friend struct QtAccess;
    friend class TApplication;
    void FrameSize(int& Horizontal, int& Vertical) const;
    void PlaceOnScreen();
    bool ResizeAllowed(int& NewWidth, int& NewHeight);

    std::string FCaption;
    TPosition FPosition = poDesigned;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TWindowState FWindowState = wsNormal;
    TModalResult FModalResult = mrNone;
    bool FPlaced = false;
    bool FInResize = false;
    QWidget* FClient = nullptr;
};

class TApplication : public TComponent {
  public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Starts the toolkit and the threads it paints with; when none can be started the application is
    // terminated at once (Terminated()), since no window could be painted.
    void Initialize();
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
    void SetMainFormOnTaskBar(bool Value) { FMainFormOnTaskBar = Value; }
    TForm* MainForm() const { return FMainForm; }
    // Full path of the running program.
    std::string ExeName() const;
    HWND Handle() const;

    // Constructs the form with the application as owner, stores it in Reference, then runs its OnCreate.
    // The first form created becomes the main form.
    template <typename T>
    void CreateForm(T*& Reference) {
        T* Instance = new T(this);
        Reference = Instance;
        FormCreated(Instance);
    }

    // Shows the main form and handles events until it closes or Terminate is called.
    void Run();
    // Handles the pending events. Cheap when called again within a few milliseconds: it then returns at
    // once, so hot loops may call it for every pixel.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // A modal message box; returns IDOK, IDCANCEL, IDYES, IDNO ... by the button pressed.
    int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags = MB_OK);
    // The standard error box for an exception that escaped an event handler; the program goes on.
    void ShowException(const std::exception& E);
    // Shows the exception being handled (call inside a catch block).
    void HandleException(TObject* Sender);

    // Runs Handler and shows whatever it throws in the standard error box.
    void RunGuarded(const std::function<void()>& Handler);

  private:
    friend class TForm;
    void FormCreated(TForm* Form);

    std::string FTitle;
    bool FMainFormOnTaskBar = false;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
};

extern TApplication* Application;

class TScreen : public TComponent {
  public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;
    TCursor Cursor() const { return FCursor; }
    // Sets the pointer for the whole application; crDefault gives each control its own again.
    void SetCursor(TCursor Value);
    int Width() const;
    int Height() const;
    int FormCount() const;
    TForm* Forms(int Index) const;

  private:
    TCursor FCursor = crDefault;
};

extern TScreen* Screen;

// Window styles: a program registers its own style (a style sheet text) and selects it by name.
class TStyleManager {
  public:
    static void RegisterStyle(const std::string& Name, const std::string& StyleSheet);
    // Applies the named style to the whole application. An unknown name shows the style manager's error
    // box ("スタイル '<name>' が見つかりません") when ShowErrorDialog is set, and returns false.
    static bool TrySetStyle(const std::string& Name, bool ShowErrorDialog = true);
    static const std::string& ActiveStyleName();

  private:
    static std::map<std::string, std::string>& Styles();
};
