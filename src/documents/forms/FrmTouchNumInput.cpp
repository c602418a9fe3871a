/*
 * Shows an on-screen keypad and turns what was typed into a Money value. TouchNumInput opens the
 * dialog on a start text; each digit, point or backspace button goes through BtnNumeric1Click,
 * which has TypeKey send key events to the editor, then tidies the text and copies it to the large
 * label. FStartShown records that the opening value is still untouched. It decides whether the
 * first key replaces the text, and whether OK returns the exact opening amount instead of parsing
 * its rounded display.
 */
#include "documents/forms/FrmTouchNumInput.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/MasterTexts.h"

QColor TouchNumInputColor()
{
    return QApplication::palette().color(QPalette::Button);
}

TFrmTouchNumInput::TFrmTouchNumInput(QWidget *AOwner) : TSimpleBaseForm(AOwner)
{
    setObjectName(QStringLiteral("FrmTouchNumInput"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Digits and the display read left to right whatever the interface language.
    setLayoutDirection(Qt::LeftToRight);
    // The size follows from the parts: 4 + 386 + 4 = 394 wide, and 4 + 60 + 4 + 193 + 4 = 265
    // high. Changing a panel's geometry means changing this too.
    setFixedSize(394, 265);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, TouchNumInputColor());
    setPalette(pal);
    setAutoFillBackground(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(4, 4, 386, 60);
    Label1 = new QLabel(QStringLiteral("0"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont display(QStringLiteral("Tahoma"));
    display.setPixelSize(48);
    display.setBold(true);
    Label1->setFont(display);
    Label1->setGeometry(0, 0, 386, 60);

    // This hidden edit holds the text while Label1 displays it. SetEditor can put another edit in
    // its place; FEditor is a guarded pointer that turns null if that edit is destroyed, which is
    // why the methods test it.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setText(QStringLiteral("0"));
    Edit1->hide();
    FEditor = Edit1;

    PanButons = new QFrame(this);
    PanButons->setObjectName(QStringLiteral("PanButons"));
    PanButons->setGeometry(4, 68, 386, 193);
    QFont keys(QStringLiteral("Arial Black"));
    keys.setPixelSize(19);
    PanButons->setFont(keys);

    // Three rows of digits on the left, the editing keys on the right, OK and Cancel below.
    static const struct
    {
        int digit, left, top;
    } pos[] = {{7, 0, 0},  {8, 48, 0},  {9, 96, 0},  {4, 0, 48},  {5, 48, 48},
               {6, 96, 48}, {1, 0, 96}, {2, 48, 96}, {3, 96, 96}, {0, 144, 96}};
    // Keys are 44 pixels wide on a 48 pixel grid, and the 0 key spans two columns: 44 + 4 + 44 =
    // 92. The tag is the digit's character code, so key 7 carries 55.
    for (const auto &k : pos)
        BtnNumeric[k.digit] = MakeKey(QStringLiteral("BtnNumeric%1").arg(k.digit), QString::number(k.digit), k.left,
                                      k.top, k.digit == 0 ? 92 : 44, 44, '0' + k.digit);
    // The point starts hidden, so the pad offers whole numbers until a caller shows the key, as
    // TouchNumInput does.
    BtnNumericDot = MakeKey(QStringLiteral("BtnNumericDot"), QStringLiteral("."), 240, 96, 44, 44, '.');
    BtnNumericDot->hide();
    // Tag 8 is the code TypeKey turns into a backspace. The clear key has its own handler, which
    // does not read its tag.
    BtnBackSpace = MakeKey(QStringLiteral("BtnBackSpace"), QStringLiteral("\u2190"), 144, 0, 92, 44, 8);
    BtnClear = MakeKey(QStringLiteral("BtnClear"), QStringLiteral("C"), 144, 48, 92, 44, 12);
    for (QPushButton *b : BtnNumeric)
        connect(b, &QPushButton::clicked, this, [this, b] { BtnNumeric1Click(b); });
    connect(BtnNumericDot, &QPushButton::clicked, this, [this] { BtnNumeric1Click(BtnNumericDot); });
    connect(BtnBackSpace, &QPushButton::clicked, this, [this] { BtnNumeric1Click(BtnBackSpace); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClearClick(); });

    // OK and Cancel in the user's language, as the message boxes say them.
    BtnOk = new QPushButton(masterdata::GText(QStringLiteral("BtnOkCaption"), QStringLiteral("OK"),
                                              QStringLiteral("موافق")),
                            PanButons);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(0, 143, 187, 50);
    BtnCancel = new QPushButton(masterdata::GText(QStringLiteral("BtnCancelCaption"), QStringLiteral("Cancel"),
                                                  QStringLiteral("الغاء الأمر")),
                                PanButons);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(195, 143, 187, 50);
    if (AppBaseEngine) {
        QImage ok, cancel;
        AppBaseEngine->LoadResourceBmp(ok, QStringLiteral("BMP_OK"));
        AppBaseEngine->LoadResourceBmp(cancel, QStringLiteral("BMP_CANCEL"));
        // A picture that could not be loaded leaves the button with its caption alone.
        if (!ok.isNull())
            BtnOk->setIcon(QPixmap::fromImage(ok));
        if (!cancel.isNull())
            BtnCancel->setIcon(QPixmap::fromImage(cancel));
    }
    // TouchNumInput takes 1 as confirmed and any other result as cancelled.
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

QPushButton *TFrmTouchNumInput::MakeKey(const QString &Name, const QString &Caption, int Left, int Top, int Width,
                                        int Height, int Tag)
{
    auto *b = new QPushButton(Caption, PanButons);
    b->setObjectName(Name);
    b->setGeometry(Left, Top, Width, Height);
    b->setProperty("tag", Tag);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TFrmTouchNumInput::showEvent(QShowEvent *Event)
{
    TSimpleBaseForm::showEvent(Event);
    // Centred on the owner's window.
    if (QWidget *owner = parentWidget()) {
        // The owner may be a child widget, whose own geometry is relative to its parent; its
        // top-level window gives screen coordinates, which move needs here.
        const QRect r = owner->window()->geometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFrmTouchNumInput::SetValue(const QString &Text)
{
    FStartShown = false;
    if (FEditor)
        FEditor->setText(Text);
    Label1->setText(Text);
}

void TFrmTouchNumInput::SetStartValue(const QString &Text)
{
    SetValue(Text);
    // Raised after SetValue, because SetValue lowers it.
    FStartShown = true;
}

QString TFrmTouchNumInput::Text() const
{
    return FEditor ? FEditor->text() : QString();
}

// Plays one key into the editor as a press and a release, so the edit applies its own input rules,
// such as a length limit. The events are sent directly, so they reach a hidden edit, and the text
// is already updated on return. Codes other than a digit, the point or 8 do nothing.
void TFrmTouchNumInput::TypeKey(int Code)
{
    if (!FEditor)
        return;
    // Moves the cursor to the end and drops any selection, so digits are appended and backspace
    // takes the last character.
    FEditor->end(false);
    int key = 0;
    QString text;
    if (Code >= '0' && Code <= '9') {
        key = Qt::Key_0 + (Code - '0');
        text = QString(QChar(char16_t(Code)));
    } else if (Code == '.') {
        key = Qt::Key_Period;
        text = QStringLiteral(".");
    } else if (Code == 8) {
        key = Qt::Key_Backspace;
    } else {
        return;
    }
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(FEditor, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(FEditor, &up);
}

void TFrmTouchNumInput::BtnNumeric1Click(QPushButton *Sender)
{
    if (!Sender || !FEditor)
        return;
    const int code = Sender->property("tag").toInt();
    // The first digit or point starts a new number in place of the value shown (a quantity
    // of 1.00 and the keys 1, 2 give 12, not 1.0012); backspace edits the value shown.
    if (FStartShown && code != 8)
        FEditor->setText(QStringLiteral("0"));
    FStartShown = false;
    // A second point is ignored. The point of the opening value does not count, since that text
    // has just been replaced by 0.
    if (code == '.' && FEditor->text().contains(QLatin1Char('.')))
        return;
    TypeKey(code);
    QString t = FEditor->text();
    // Drops the zero that stood in for an empty display: 0 then 5 gives 05 and becomes 5, and 0
    // then a point becomes a point alone, to which a 5 adds up to .5, read as 0.5.
    if (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    // Backspace on a single digit leaves nothing, so the display returns to 0.
    if (t.isEmpty())
        t = QStringLiteral("0");
    if (t != FEditor->text())
        FEditor->setText(t);
    Label1->setText(t);
}

void TFrmTouchNumInput::BtnClearClick()
{
    // Going through SetValue also lowers FStartShown, so clear followed by OK returns 0 and not
    // the opening amount.
    SetValue(QStringLiteral("0"));
}

QString TouchNumText(Money Value)
{
    // The currency's decimals, more where the value has them (a weighed 0.125 kg reads
    // 0.125, not 0.12): the pad opens on the value itself.
    const int d = AppBaseHelper ? AppBaseHelper->GetDecimals() : 2;
    // Takes the shortest text that reads back as the same amount. With 2 currency decimals, 0.125
    // fails at two places and passes at three. A setting of 4 or more skips the loop and uses four
    // places.
    for (int k = qBound(0, d, 4); k < 4; ++k) {
        const QString t = MoneyFmt(Value, k);
        if (Money::fromString(t) == Value)
            return t;
    }
    return MoneyFmt(Value, 4);
}

Money TouchNumInput(QWidget *Owner, bool &Cancelled, Money Default, Money Value)
{
    // Set before the dialog opens, so every way out other than OK leaves it set.
    Cancelled = true;
    TFrmTouchNumInput dlg(Owner);
    dlg.BtnNumericDot->show();
    dlg.SetStartValue(TouchNumText(Value));
    if (dlg.exec() != 1)
        return Default;
    Cancelled = false;
    // A weighed 0.125 shown as 0.13 and confirmed stays 0.125.
    if (!dlg.Typed())
        return Value;
    bool ok = false;
    // The pad always types a point, so the text is read in the C locale; a locale with a decimal
    // comma could read it differently.
    const double d = QLocale::c().toDouble(dlg.Text().trimmed(), &ok);
    // A point alone is no number: the value stays what it was, never the callers' default.
    if (!ok)
        return Value;
    try {
        return Money::fromDouble(d);
    } catch (const EMoneyOverflow &) {
        return Value; // more digits than an amount can hold read as no number
    }
}
