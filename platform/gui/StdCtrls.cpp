/*
 * Implements the standard controls by wrapping one Qt widget each, attached with AttachWidget,
 * while the control's state is kept in its own fields. Each setter stores its field and pushes the
 * value to the widget, mostly under a QSignalBlocker. The Qt signals that only the operator's
 * actions emit (clicked, textEdited, activated) update the fields and raise the control's events
 * through GuardedCall. TEdit limits typing with a validator that compares the proposed text with
 * the stored one. TLabel paints its own caption in Paint, and TMemo keeps its lines in a string
 * list that is copied to the widget later from the event loop.
 */
#include "StdCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QValidator>
#include <algorithm>

#include "Forms.h"
#include "QtBridge.h"

namespace {

// Keeps what the operator types within the edit's limits; text the program sets is never cut, and the
// operator may always shorten it.
class EditLimits : public QValidator {
  public:
    EditLimits(const TEdit* Edit, QObject* Parent) : QValidator(Parent), FEdit(Edit) {}

    // Input is the text the widget would have after the keystroke, and before is the last text
    // stored in the edit. With MaxLength 5 and the text abcde, typing f gives 6 characters, more
    // than both, and is refused. An 8-character text set by the program may still lose a
    // character, since 7 is not more than 8.
    State validate(QString& Input, int&) const override {
        const QString before = ToQ(FEdit->Text());
        const int max = FEdit->MaxLength();
        if (max > 0 && Input.size() > max && Input.size() > before.size()) return Invalid;
        // Non-digits already present may stay, but none may be added: from 12a (one non-digit),
        // typing b makes two and is refused, while typing 3 is accepted.
        if (FEdit->NumbersOnly() && NonDigits(Input) > NonDigits(before)) return Invalid;
        return Acceptable;
    }

  private:
    static int NonDigits(const QString& S) {
        int n = 0;
        for (QChar c : S) {
            if (c < QChar('0') || c > QChar('9')) ++n;
        }
        return n;
    }
    const TEdit* FEdit;
};

// taLeftJustify and any other value fall to the left.
Qt::Alignment ToQAlign(TAlignment A) {
    switch (A) {
        case taRightJustify:
            return Qt::AlignRight;
        case taCenter:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

}  // namespace

// ---- TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    // A tool button, so that a bitmap button can put its picture above the caption.
    auto* b = new QToolButton();
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AttachWidget(b);
    // Click comes from the widget's clicked signal connected below.
    FClicksOnMouseUp = false;
    SetTabStop(true);
    QObject::connect(b, &QToolButton::clicked, [this] { GuardedCall([this] { Click(); }); });
}

TButton::~TButton() = default;

void TButton::SetCaption(const std::string& Value) {
    FCaption = Value;
    UpdateFace();
}

void TButton::UpdateFace() { static_cast<QToolButton*>(Widget())->setText(ToQ(FCaption)); }

// The form's modal result is set before the inherited Click runs OnClick.
void TButton::Click() {
    if (FModalResult != 0) {
        if (TForm* f = FormOf(this)) f->SetModalResult(FModalResult);
    }
    TWinControl::Click();
}

// ---- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    auto* b = new QCheckBox();
    AttachWidget(b);
    FClicksOnMouseUp = false;
    SetTabStop(true);
    // clicked comes only from the operator; the program's changes go through SetChecked.
    QObject::connect(b, &QCheckBox::clicked, [this](bool On) {
        // The field takes the new state first so that OnClick reads it.
        FChecked = On;
        GuardedCall([this] { Click(); });
    });
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::SetCaption(const std::string& Value) {
    FCaption = Value;
    static_cast<QCheckBox*>(Widget())->setText(ToQ(Value));
    ApplyGeometry();
}

void TCheckBox::ApplyGeometry() {
    // The installed fonts run wider than those the windows were laid out for: a caption that needs more
    // than the design width widens the box to its right, just enough to show it whole. Width() keeps the
    // design value, and nothing else moves.
    auto* box = static_cast<QCheckBox*>(Widget());
    if (!box) return;
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.rect = QRect(0, 0, std::max(0, Width()), std::max(0, Height()));
    opt.text = box->text();
    const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
    // Width minus the contents rectangle leaves the indicator and its spacing. With a design width
    // of 100 and a contents width of 80, a caption measuring 95 needs 115, so the box is 115 wide;
    // a caption of 60 keeps 100.
    const int needed =
        opt.rect.width() - text.width() + box->fontMetrics().size(Qt::TextShowMnemonic, box->text()).width();
    // The widget is placed directly rather than through SetBounds, which is how the design width
    // stays in Width().
    box->setGeometry(Left(), Top(), std::max(opt.rect.width(), needed), opt.rect.height());
}

void TCheckBox::FontChanged() {
    TWinControl::FontChanged();
    ApplyGeometry();
}

void TCheckBox::SetChecked(bool Value) {
    // An unchanged state raises no OnClick.
    if (FChecked == Value) return;
    FChecked = Value;
    {
        // The blocker keeps the widget's own signals quiet while its state is set; OnClick is
        // raised once below.
        QSignalBlocker block(Widget());
        static_cast<QCheckBox*>(Widget())->setChecked(Value);
    }
    Click();
}

void TCheckBox::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    // Right-to-left layout puts the caption on the left of the box for taLeftJustify.
    Widget()->setLayoutDirection(Value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---- TEdit

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
    auto* e = new QLineEdit();
    AttachWidget(e);
    SetTabStop(true);
    SetColor(clWindow);
    // The validator is parented to the line edit, so it is destroyed with it.
    e->setValidator(new EditLimits(this, e));
    // textEdited comes only from the operator's typing.
    QObject::connect(e, &QLineEdit::textEdited,
                     [this](const QString& Text) { GuardedCall([&] { TextEdited(FromQ(Text)); }); });
}

TEdit::~TEdit() = default;

// A keystroke that leaves the text as it was raises no OnChange.
void TEdit::TextEdited(const std::string& Value) {
    if (Value == FText) return;
    FText = Value;
    if (OnChange) OnChange(this);
}

// OnChange runs once, after the widget shows the new text.
void TEdit::SetText(const std::string& Value) {
    if (Value == FText) return;
    FText = Value;
    {
        QSignalBlocker block(Widget());
        static_cast<QLineEdit*>(Widget())->setText(ToQ(Value));
    }
    if (OnChange) OnChange(this);
}

// A negative value is kept as 0, that is, no limit.
void TEdit::SetMaxLength(int Value) { FMaxLength = std::max(0, Value); }

void TEdit::SetNumbersOnly(bool Value) {
    FNumbersOnly = Value;
    // The hint only steers input methods; typing is held to digits by EditLimits.
    static_cast<QLineEdit*>(Widget())->setInputMethodHints(Value ? Qt::ImhDigitsOnly : Qt::ImhNone);
}

void TEdit::SetReadOnly(bool Value) {
    FReadOnly = Value;
    static_cast<QLineEdit*>(Widget())->setReadOnly(Value);
}

void TEdit::SetImeMode(TImeMode Value) {
    FImeMode = Value;
    Widget()->setAttribute(Qt::WA_InputMethodEnabled, Value != imDisable);
}

void TEdit::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    // Text is kept vertically centred whatever the horizontal alignment.
    static_cast<QLineEdit*>(Widget())->setAlignment(ToQAlign(Value) | Qt::AlignVCenter);
}

void TEdit::SelectAll() { static_cast<QLineEdit*>(Widget())->selectAll(); }

// ---- TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {}

TLabel::~TLabel() = default;

void TLabel::SetCaption(const std::string& Value) {
    FCaption = Value;
    Restyle();
}

void TLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    Restyle();
}

void TLabel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    // Alignment and layout do not change the size, so a repaint is enough.
    Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
    FLayout = Value;
    Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
    FWordWrap = Value;
    Restyle();
}

void TLabel::SetTransparent(bool Value) {
    FTransparent = Value;
    Invalidate();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    Restyle();
}

void TLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // As in the class library, an auto-sized label keeps the size of its text whatever size it is given;
    // a word-wrapped one keeps the width and takes the height.
    if (FAutoSize) {
        const QFontMetrics fm(ToQFont(*Font()));
        // 100000 serves as an unbounded extent for measuring. A wrapped label keeps its given
        // width, and a width of 0 or less is measured as one line instead. The height is never
        // less than one line, so an empty caption still stands one line tall.
        if (FWordWrap && AWidth > 0) {
            const QRect r = fm.boundingRect(QRect(0, 0, AWidth, 100000), Qt::TextWordWrap, ToQ(FCaption));
            AHeight = std::max(r.height(), fm.height());
        } else {
            const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, ToQ(FCaption));
            AWidth = r.width();
            AHeight = std::max(r.height(), fm.height());
        }
    }
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Running SetBounds again with the current bounds lets the auto-size rules remeasure after a
// caption, font or wrap change.
void TLabel::Restyle() {
    SetBounds(Left(), Top(), Width(), Height());
    Invalidate();
}

void TLabel::Paint() {
    QWidget* w = Widget();
    QPainter p(w);
    // A transparent label paints no background.
    if (!FTransparent) p.fillRect(0, 0, Width(), Height(), ToQColor(Color()));
    p.setFont(ToQFont(*Font()));
    // As the style draws the captions of the other controls: the window-text colour is the style's text
    // colour, and a label that is disabled, or lies in a disabled group, takes the style's grey.
    if (!w->isEnabled()) {
        p.setPen(w->palette().color(QPalette::Disabled, QPalette::WindowText));
    } else if (Font()->Color() == clWindowText) {
        p.setPen(w->palette().color(QPalette::Active, QPalette::WindowText));
    } else {
        p.setPen(ToQColor(Font()->Color()));
    }
    Qt::Alignment a = ToQAlign(FAlignment);
    // tlTop and any other layout align to the top.
    a |= FLayout == tlCenter ? Qt::AlignVCenter : FLayout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    p.drawText(QRect(0, 0, Width(), Height()), static_cast<int>(a) | (FWordWrap ? Qt::TextWordWrap : 0),
               ToQ(FCaption));
}

// ---- TComboBox

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    auto* c = new QComboBox();
    // Editable with no insert policy matches the default csDropDown style: typed text never
    // becomes a list item.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    AttachWidget(c);
    FClicksOnMouseUp = false;
    SetTabStop(true);
    SetColor(clWindow);
    // Every change of Items rebuilds the widget's list.
    FItems.OnChange = [this](TObject*) { SyncItems(); };
    // activated comes only from the operator's choice.
    QObject::connect(c, &QComboBox::activated, [this](int Index) {
        // The index is stored before the handlers run, so they read the new choice.
        FItemIndex = Index;
        GuardedCall([this] {
            Click();
            if (OnSelect) {
                OnSelect(this);
            } else if (OnChange) {
                OnChange(this);
            }
        });
    });
    ConnectEditor();
}

TComboBox::~TComboBox() = default;

// The line edit exists only while the combo is editable, and SetStyle calls this again when it
// makes the combo editable.
void TComboBox::ConnectEditor() {
    auto* c = static_cast<QComboBox*>(Widget());
    if (QLineEdit* e = c->lineEdit()) {
        QObject::connect(e, &QLineEdit::textEdited, [this](const QString&) {
            FItemIndex = -1;
            if (OnChange) GuardedCall([this] { OnChange(this); });
        });
    }
}

// Typed text survives a rebuild when no item stays chosen. With index 3 and the list cut to two
// items, the index becomes -1 and the edit keeps what it showed.
void TComboBox::SyncItems() {
    auto* c = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(c);
    const QString text = c->isEditable() ? c->currentText() : QString();
    c->clear();
    for (int i = 0; i < FItems.Count(); ++i) c->addItem(ToQ(FItems[i]));
    if (FItemIndex >= FItems.Count()) FItemIndex = -1;
    c->setCurrentIndex(FItemIndex);
    if (c->isEditable()) c->setEditText(FItemIndex >= 0 ? ToQ(FItems[FItemIndex]) : text);
}

int TComboBox::ItemIndex() const { return FItemIndex; }

void TComboBox::SetItemIndex(int Value) {
    // Any value outside -1 to Count-1 becomes -1; with three items, 5 leaves nothing chosen and
    // empties the edit.
    if (Value < -1 || Value >= FItems.Count()) Value = -1;
    FItemIndex = Value;
    auto* c = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(c);
    c->setCurrentIndex(Value);
    if (c->isEditable()) c->setEditText(Value >= 0 ? ToQ(FItems[Value]) : QString());
}

std::string TComboBox::Text() const {
    auto* c = static_cast<QComboBox*>(Widget());
    // In an editable style the widget's text is the answer, typed or chosen; in a drop-down list
    // only the chosen item counts.
    if (c->isEditable()) return FromQ(c->currentText());
    return FItemIndex >= 0 ? FItems[FItemIndex] : std::string();
}

void TComboBox::SetText(const std::string& Value) {
    auto* c = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(c);
    FItemIndex = -1;
    // The first equal item is chosen; text that matches none leaves the index at -1 but is still
    // shown in an editable combo.
    for (int i = 0; i < FItems.Count(); ++i) {
        if (FItems[i] == Value) {
            FItemIndex = i;
            break;
        }
    }
    c->setCurrentIndex(FItemIndex);
    if (c->isEditable()) c->setEditText(ToQ(Value));
}

void TComboBox::SetStyle(TComboBoxStyle Value) {
    FStyle = Value;
    auto* c = static_cast<QComboBox*>(Widget());
    // csDropDown and csSimple are both editable, so switching between them changes nothing here.
    const bool editable = Value != csDropDownList;
    if (c->isEditable() == editable) return;
    QSignalBlocker block(c);
    c->setEditable(editable);
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setAcceptDrops(false);
        ConnectEditor();
    }
    // Reapplies the stored index to the widget after the switch.
    c->setCurrentIndex(FItemIndex);
}

void TComboBox::SetDropDownCount(int Value) {
    FDropDownCount = Value;
    // Values below 1 show one item.
    static_cast<QComboBox*>(Widget())->setMaxVisibleItems(std::max(1, Value));
}

void TComboBox::SetMaxLength(int Value) {
    FMaxLength = Value;
    auto* c = static_cast<QComboBox*>(Widget());
    // 0 means no limit here, which is passed to the line edit as 32767 characters.
    if (c->lineEdit()) c->lineEdit()->setMaxLength(Value > 0 ? Value : 32767);
}

void TComboBox::Clear() {
    // The index is cleared before the items, so the SyncItems run by the Items OnChange finds -1.
    FItemIndex = -1;
    FItems.Clear();
    auto* c = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(c);
    if (c->isEditable()) c->setEditText(QString());
}

// ---- TMemo

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
    auto* m = new QPlainTextEdit();
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AttachWidget(m);
    SetTabStop(true);
    SetColor(clWindow);
    m->viewport()->setAcceptDrops(false);
    FLines.OnChange = [this](TObject*) { LinesChanged(); };
    // textChanged also fires when SyncWidget sets the text; FSyncing makes that echo return early.
    QObject::connect(m, &QPlainTextEdit::textChanged, [this, m] {
        if (FSyncing) return;
        GuardedCall([&] { TextEdited(FromQ(m->toPlainText())); });
    });
}

TMemo::~TMemo() = default;

void TMemo::LinesChanged() {
    // While TextEdited copies the operator's text into Lines, no sync back is scheduled and no
    // extra OnChange is raised.
    if (FSyncing) return;
    // The widget takes the lines once the program is done adding them: a result of thousands of lines
    // added one by one would otherwise lay the whole text out again at every line.
    if (!FSyncPending) {
        // However many changes arrive before the event loop runs, only one SyncWidget is queued;
        // OnChange still runs for each one.
        FSyncPending = true;
        QMetaObject::invokeMethod(
            Widget(), [this] { SyncWidget(); }, Qt::QueuedConnection);
    }
    if (OnChange) OnChange(this);
}

void TMemo::SyncWidget() {
    FSyncPending = false;
    auto* m = static_cast<QPlainTextEdit*>(Widget());
    QStringList lines;
    for (int i = 0; i < FLines.Count(); ++i) lines << ToQ(FLines[i]);
    const QString text = lines.join('\n');
    // An unchanged text is not set again, leaving the widget untouched.
    if (text == m->toPlainText()) return;
    FSyncing = true;
    m->setPlainText(text);
    FSyncing = false;
}

// Suppressing LinesChanged here keeps each edit to a single OnChange.
void TMemo::TextEdited(const std::string& Value) {
    FSyncing = true;
    FLines.SetText(Value);
    FSyncing = false;
    if (OnChange) OnChange(this);
}

// Goes through Lines, so OnChange is raised here, but the widget is updated only once the event
// loop runs the queued SyncWidget.
void TMemo::SetText(const std::string& Value) { FLines.SetText(Value); }

void TMemo::Clear() { FLines.Clear(); }

void TMemo::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    auto* m = static_cast<QPlainTextEdit*>(Widget());
    // ssBoth turns on both bars, and ssNone neither.
    const bool h = Value == ssHorizontal || Value == ssBoth;
    const bool v = Value == ssVertical || Value == ssBoth;
    m->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetReadOnly(bool Value) {
    FReadOnly = Value;
    static_cast<QPlainTextEdit*>(Widget())->setReadOnly(Value);
}

void TMemo::SetWordWrap(bool Value) {
    FWordWrap = Value;
    // Wrapped text follows the widget's width.
    static_cast<QPlainTextEdit*>(Widget())->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth
                                                                  : QPlainTextEdit::NoWrap);
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) { AttachWidget(new QGroupBox()); }

TGroupBox::~TGroupBox() = default;

void TGroupBox::SetCaption(const std::string& Value) {
    FCaption = Value;
    static_cast<QGroupBox*>(Widget())->setTitle(ToQ(Value));
}
