/*
 * Puts modal messages and a one-line text prompt on the screen. A message enters through MsgBox,
 * which looks at the transaction state, counts it, remembers the focus, moves on-top windows aside
 * and calls the installed hook. The default hook, MsgBox2, translates the arguments for
 * MessageDlg, which has CreateMessageDialogX build the form, then adjusts and runs it; the modal
 * result comes back as a TMsgBoxButton. Font, button widths, hook and counters are shared by the
 * whole program. A hook must be installed before the first message, or nothing is shown.
 */
#include "controls/MsgBox.h"
#include "foundation/db/AbstractDbEngine.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

// The four button tables are indexed by TMsgDlgBtn, so their order must follow the enum: mbOK is 2
// and picks "OK", its two captions and ModalResult::Ok. MessageDlg also searches this table by
// object name to find the Arabic caption, so the names must stay distinct.
const char *const ButtonNames[11] = {"Yes",   "No",  "OK",      "Cancel",   "Abort", "Retry",
                                     "Ignore", "All", "NoToAll", "YesToAll", "Help"};
const char *const ButtonCaptions[11] = {"&Yes",    "&No",  "OK",         "Cancel",      "&Abort", "&Retry",
                                        "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help"};
// No mnemonic in the Arabic captions: the underline mark breaks the joined letters of a word
// apart ("نعم" drawn as a lone first letter and the rest), and Alt with an Arabic letter is
// no key a user types for a button; Enter, Esc and the arrows answer the dialog.
const char *const ButtonCaptionsR[11] = {"نعم",    "لا",    "موافق",  "الغاء الأمر", "اهمال",  "اعادة المحاولة",
                                         "تجاهل", "الكل", "لا للكل", "نعم للكل",    "مساعدة"};
// Help maps to None because its click calls HelpButtonClick and leaves the dialog open.
const int ModalResults[11] = {ModalResult::Yes,   ModalResult::No,      ModalResult::Ok,
                              ModalResult::Cancel, ModalResult::Abort,   ModalResult::Retry,
                              ModalResult::Ignore, ModalResult::All,     ModalResult::NoToAll,
                              ModalResult::YesToAll, ModalResult::None};

// These three are read when CreateDefMsgFont builds the font; a later change takes effect after
// FreeDefMsgFont and another CreateDefMsgFont.
QString DefMsgFontName = QStringLiteral("Tahoma");
int DefMsgFontSize = 8;
bool DefMsgFontBold = false;

namespace {

// Owns the font that DefMsgFont() hands out; empty until CreateDefMsgFont runs.
std::unique_ptr<QFont> g_defMsgFont;
// One measured caption width per dialog button, 0 until measured.
int g_buttonWidths[11] = {};

// Indexed by TMsgDlgType. The null entry of mtCustom makes the title fall back to the
// application's display name.
const char *const kCaptions[5] = {"Warning", "Error", "Information", "Confirm", nullptr};
// The entry for mtCustom just fills the table: that kind gets no icon, so it is not looked up.
const QStyle::StandardPixmap kIcons[5] = {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                          QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion,
                                          QStyle::SP_CustomBase};

// a*b/c rounded half away from zero, as dialog-unit arithmetic expects.
int mulDiv(int a, int b, int c)
{
    // The product is formed in 64 bits so it cannot overflow before the division. Half the divisor
    // is added away from zero: 15*6/4 is (90+2)/4 = 23, and -15*6/4 is (-90-2)/4 = -23. The
    // divisor must be positive.
    const qint64 p = qint64(a) * b;
    const qint64 r = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return int(r);
}

// Removes mnemonic marks, for measuring captions and for the copied text.
QString stripAmpersands(QString s) { return s.remove(QLatin1Char('&')); }

QString frameLine() { return QString(27, QLatin1Char('-')) + QStringLiteral("\r\n"); }

// Shows the message exactly as it was measured (word wrap, tabs expanded), so the text
// fits the rectangle the layout computed for it.
class TMessageLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's own painting, so the text is drawn as plain text even when it looks like
    // markup.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        QString shown = text();
        // The layout measured the text without carriage returns, so they must go here too or the
        // two could differ.
        shown.remove(QLatin1Char('\r'));
        p.drawText(contentsRect(), int(alignment()) | Qt::TextWordWrap | Qt::TextExpandTabs, shown);
    }
};

bool appReadsRightToLeft() { return QGuiApplication::layoutDirection() == Qt::RightToLeft; }

// The whole primary screen; 800 by 600 stands in when there is none, so the layout still has a
// size to work with.
QRect screenRect()
{
    if (QScreen *s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, 800, 600);
}

} // namespace

// Null before CreateDefMsgFont and after FreeDefMsgFont. The font stays owned here, so a pointer
// kept across FreeDefMsgFont dangles.
QFont *DefMsgFont() { return g_defMsgFont.get(); }

void CreateDefMsgFont()
{
    // Repeated calls keep the existing font, which lets each dialog call this first.
    if (g_defMsgFont)
        return;
    g_defMsgFont = std::make_unique<QFont>(DefMsgFontName);
    // QFont refuses a point size of zero or less, hence the fallback to 8.
    g_defMsgFont->setPointSize(DefMsgFontSize > 0 ? DefMsgFontSize : 8);
    g_defMsgFont->setBold(DefMsgFontBold);
}

void FreeDefMsgFont() { g_defMsgFont.reset(); }

QSize GetAveCharSize(const QFont &font)
{
    // 52 letters, so an advance of 312 pixels gives an average width of 6; the division drops the
    // remainder.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QFontMetrics fm(font);
    return QSize(fm.horizontalAdvance(letters) / 52, fm.height());
}

// Copies the text character by character and replaces the pair where it meets it. A backslash at
// the very end stays, and there is no escape for the pair: C:\new becomes C:, a line break and ew.
QString ExpandMsgLineBreaks(const QString &Msg)
{
    QString out;
    out.reserve(Msg.size());
    for (qsizetype i = 0; i < Msg.size(); ++i) {
        if (Msg[i] == QLatin1Char('\\') && i + 1 < Msg.size() &&
            (Msg[i + 1] == QLatin1Char('n') || Msg[i + 1] == QLatin1Char('N'))) {
            out += QStringLiteral("\r\n");
            // Steps over the letter, which belongs to the pair just replaced.
            ++i;
        } else {
            out += Msg[i];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------

TMessageForm::TMessageForm(QWidget *parent) : QDialog(parent)
{
    // A starting font; CreateMessageDialogX replaces it when it is given one, before anything is
    // measured.
    setFont(QApplication::font("QMessageBox"));
    setLayoutDirection(QGuiApplication::layoutDirection());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

// Lays the dialog out as text: title, message and button captions, separated by dashed lines. The
// captions are read from the buttons, so a right-to-left dialog copies its Arabic ones.
QString TMessageForm::GetFormText() const
{
    const QString d = frameLine();
    QString buttons;
    for (QPushButton *b : Buttons)
        buttons += stripAmpersands(b->text()) + QStringLiteral("   ");
    return d + windowTitle() + QStringLiteral("\r\n") + d + (Message ? Message->text() : QString()) +
           QStringLiteral("\r\n") + d + buttons + QStringLiteral("\r\n") + d;
}

void TMessageForm::WriteToClipBoard(const QString &text)
{
    if (QClipboard *cb = QGuiApplication::clipboard())
        cb->setText(text);
}

// OnHelp is static and so shared by all message forms; while it is empty the button does nothing.
void TMessageForm::HelpButtonClick()
{
    if (OnHelp)
        OnHelp(this);
}

bool TMessageForm::CustomKeyDown(QKeyEvent *e)
{
    // Keypad and other modifier flags are masked out, so the comparison below is for Ctrl alone
    // among these four.
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (e->key() == Qt::Key_C && mods == Qt::ControlModifier) {
        QApplication::beep();
        WriteToClipBoard(GetFormText());
        e->accept();
        // True tells keyPressEvent that the key is used up.
        return true;
    }
    return false;
}

// Copying is tried first, then Esc, and the rest goes to QDialog, which handles Enter. Esc must
// not get that far: QDialog would call reject(), which answers Cancel, while a Yes/No dialog has
// to answer No to Esc.
void TMessageForm::keyPressEvent(QKeyEvent *e)
{
    if (CustomKeyDown(e))
        return;
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Esc answers the cancel button; without one it does nothing.
        if (m_cancelButton)
            done(m_cancelButton->property("modalResult").toInt());
        // Returns without a cancel button as well, so that Abort/Retry/Ignore cannot be left by
        // Esc.
        return;
    }
    QDialog::keyPressEvent(e);
}

void TMessageForm::reject()
{
    // Closing the window answers Cancel, whatever buttons it shows.
    done(ModalResult::Cancel);
}

// Builds the form with fixed geometry instead of a layout: it measures buttons and text, sizes the
// window from them, then places icon, text and buttons. The form has no parent, so the caller must
// delete it.
TMessageForm *CreateMessageDialogX(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                   const QFont *Font)
{
    auto *form = new TMessageForm();
    if (Font)
        form->setFont(*Font);

    const QSize ave = GetAveCharSize(form->font());
    // At least one pixel each, so margins and buttons do not collapse to nothing for a font
    // without usable metrics.
    const int X = qMax(1, ave.width()), Y = qMax(1, ave.height());
    // Sizes are given in dialog units, a quarter of the average character width and an eighth of
    // its height. With X = 6 and Y = 13 the margins are 18 and 20, a button is 84 by 26 and
    // buttons stand 12 apart.
    const int horzMargin = mulDiv(12, X, 4);
    const int vertMargin = mulDiv(12, Y, 8);
    const int horzSpacing = mulDiv(15, X, 4);
    const int vertSpacing = mulDiv(15, Y, 8);
    const int buttonHeight = mulDiv(16, Y, 8);
    const int buttonSpacing = mulDiv(8, X, 4);
    int buttonWidth = mulDiv(56, X, 4);

    const QFontMetrics fm(form->font());
    int buttonCount = 0;
    // First pass: counts the buttons and finds one width for them all, that of the widest caption
    // but not below the 56 units above.
    for (int b = mbYes; b <= mbHelp; ++b) {
        if (!Buttons.contains(TMsgDlgBtn(b)))
            continue;
        ++buttonCount;
        if (g_buttonWidths[b] == 0) {
            // Both captions are measured so that the Arabic one is never cut.
            const int w = qMax(fm.horizontalAdvance(stripAmpersands(QString::fromUtf8(ButtonCaptions[b]))),
                               fm.horizontalAdvance(stripAmpersands(QString::fromUtf8(ButtonCaptionsR[b]))));
            // Eight pixels more than the text, as room for the button's edges.
            g_buttonWidths[b] = w + 8;
        }
        buttonWidth = qMax(buttonWidth, g_buttonWidths[b]);
    }

    const QRect screen = screenRect();
    QString shown = Msg;
    shown.remove(QLatin1Char('\r'));
    // Text wraps at half the screen width. The height of 0 is no limit: boundingRect answers the
    // rectangle the wrapped text needs, and window and label take their size from it.
    const QRect textRect =
        fm.boundingRect(QRect(0, 0, screen.width() / 2, 0), Qt::TextWordWrap | Qt::TextExpandTabs, shown);
    const int W = textRect.width(), H = textRect.height();

    const bool hasIcon = DlgType != mtCustom;
    const int iconTextWidth = hasIcon ? W + 32 + horzSpacing : W;
    const int iconTextHeight = hasIcon ? qMax(H, 32) : H;
    // One gap fewer than buttons: three of 84 with gaps of 12 take 252 + 24 = 276. Without buttons
    // the formula would go negative, hence the 0.
    const int buttonGroupWidth = buttonCount ? buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing : 0;

    // Wide enough for the larger of text row and button row, and at least a fifth of the screen:
    // 384 pixels of 1920.
    const int clientWidth =
        qMax(qMax(iconTextWidth, buttonGroupWidth) + 2 * horzMargin, screen.width() * 2 / 10);
    const int clientHeight = iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin;
    form->setFixedSize(clientWidth, clientHeight);
    // The screen's own origin is added because a primary screen need not start at 0,0.
    form->move(screen.x() + screen.width() / 2 - clientWidth / 2, screen.y() + screen.height() / 2 - clientHeight / 2);

    form->setWindowTitle(kCaptions[DlgType] ? QString::fromLatin1(kCaptions[DlgType])
                                            : QGuiApplication::applicationDisplayName());

    if (hasIcon) {
        auto *image = new QLabel(form);
        image->setObjectName(QStringLiteral("Image"));
        image->setGeometry(horzMargin, vertMargin, 32, 32);
        image->setPixmap(form->style()->standardIcon(kIcons[DlgType], nullptr, form).pixmap(32, 32));
    }

    auto *label = new TMessageLabel(form);
    label->setObjectName(QStringLiteral("Message"));
    label->setWordWrap(true);
    label->setText(Msg);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // iconTextWidth - W is the space the icon takes, 32 plus the gap, or 0 without an icon.
    label->setGeometry(iconTextWidth - W + horzMargin, vertMargin, W, H);
    form->Message = label;

    // The preferred default is OK, then Yes, then Retry; if none of them is shown, no button is
    // marked as default below.
    const TMsgDlgBtn defaultButton =
        Buttons.contains(mbOK) ? mbOK : Buttons.contains(mbYes) ? mbYes : mbRetry;
    // The button Esc answers: Cancel, then No, then OK. With none of them m_cancelButton stays
    // null and Esc is ignored.
    const TMsgDlgBtn cancelButton =
        Buttons.contains(mbCancel) ? mbCancel : Buttons.contains(mbNo) ? mbNo : mbOK;

    int x = (clientWidth - buttonGroupWidth) / 2;
    // Leaves exactly vertMargin below the buttons, since clientHeight counts that margin twice.
    const int top = iconTextHeight + vertMargin + vertSpacing;
    // Second pass, in the same enum order; this order is also what FocusBtn counts in MessageDlg.
    for (int b = mbYes; b <= mbHelp; ++b) {
        if (!Buttons.contains(TMsgDlgBtn(b)))
            continue;
        auto *button = new QPushButton(QString::fromUtf8(ButtonCaptions[b]), form);
        button->setObjectName(QString::fromLatin1(ButtonNames[b]));
        // The Esc handler reads its answer from this property.
        button->setProperty("modalResult", ModalResults[b]);
        button->setGeometry(x, top, buttonWidth, buttonHeight);
        // Lets Enter press the button that has the focus, even when another one is the default.
        button->setAutoDefault(true);
        if (b == defaultButton)
            button->setDefault(true);
        if (b == cancelButton)
            form->m_cancelButton = button;
        if (b == mbHelp) {
            QObject::connect(button, &QPushButton::clicked, form, [form] { form->HelpButtonClick(); });
        } else {
            // Copied into the lambda; done() ends exec(), which returns this number.
            const int result = ModalResults[b];
            QObject::connect(button, &QPushButton::clicked, form, [form, result] { form->done(result); });
        }
        form->Buttons.append(button);
        x += buttonWidth + buttonSpacing;
    }
    return form;
}

// Runs one message and returns its ModalResult. Order matters: captions and positions are changed
// after the form is built and before exec(), and the form is deleted on return.
int MessageDlg(const QString &Msg, const QString &Caption, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               int FocusBtn, TBiDiMode BiDiMode)
{
    // Must come before DefMsgFont() below, which would otherwise be null on the first message.
    CreateDefMsgFont();
    std::unique_ptr<TMessageForm> form(CreateMessageDialogX(Msg, DlgType, Buttons, DefMsgFont()));
    form->setWindowTitle(Caption);

    // The form shows at most four buttons to choose the focus from.
    const QList<QPushButton *> focusable = form->Buttons.mid(0, 4);
    const bool rtl = BiDiMode == bdRightToLeft;
    if (rtl) {
        for (QPushButton *b : form->Buttons) {
            // The object name leads back to the table index. The new caption fits because the
            // layout measured both languages.
            for (int i = 0; i < 11; ++i) {
                if (b->objectName() == QLatin1String(ButtonNames[i]))
                    b->setText(QString::fromUtf8(ButtonCaptionsR[i]));
            }
        }
    }
    if (!focusable.isEmpty()) {
        // FocusBtn counts the buttons shown, from 1, and is clamped: 4 with Yes and No focuses No,
        // 0 focuses Yes.
        const int n = qBound(1, FocusBtn, int(focusable.size()));
        focusable[n - 1]->setFocus();
    }
    if (rtl) {
        // Mirror the whole layout: the icon and the first button go to the right.
        const int w = form->width();
        // Each child keeps its distance from the opposite edge: in a form 400 wide an icon at 18
        // with width 32 moves to 350. Running this twice would undo it.
        for (QObject *o : form->children()) {
            if (auto *c = qobject_cast<QWidget *>(o))
                c->move(w - c->x() - c->width(), c->y());
        }
    }
    form->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    if (form->Message)
        form->Message->setLayoutDirection(form->layoutDirection());
    return form->exec();
}

TMsgBoxButton MsgBox2(const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon Icon, const QString &Caption,
                      TMsgBoxDefButton DefButton, TMsgBoxModal, TMsgBoxLang Lang, TMsgBoxTextAlign)
{
    // Without a screen nothing can be asked: answer as a dismissed dialog.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen())
        return msbCancel;

    const QString caption = Caption.isEmpty() ? QGuiApplication::applicationDisplayName() : Caption;

    // The two enums number their buttons differently (msbOk is 0, mbOK is 2), so the set is
    // translated one by one. The order here does not matter; the form lays buttons out in enum
    // order.
    TMsgDlgButtons dlgButtons;
    if (Buttons.contains(msbOk)) dlgButtons << mbOK;
    if (Buttons.contains(msbCancel)) dlgButtons << mbCancel;
    if (Buttons.contains(msbAbort)) dlgButtons << mbAbort;
    if (Buttons.contains(msbRetry)) dlgButtons << mbRetry;
    if (Buttons.contains(msbYes)) dlgButtons << mbYes;
    if (Buttons.contains(msbNo)) dlgButtons << mbNo;

    TMsgDlgType kind = mtInformation;
    // Several icons share a dialog kind; those not listed, msiNone among them, show as
    // information.
    switch (Icon) {
    case msiWarning:
    case msiIconAsterisk: kind = mtWarning; break;
    case msiQuestion: kind = mtConfirmation; break;
    case msiStop:
    case msiError:
    case msiHand: kind = mtError; break;
    default: kind = mtInformation; break;
    }

    // An explicit language wins over the application's direction: mslLeft stays left to right in
    // an Arabic interface.
    const bool rtl = Lang == mslRight || (Lang == mslAppDefault && appReadsRightToLeft());
    int result = ModalResult::Ok;
    try {
        // DefButton counts from 0 and FocusBtn from 1, so msdButton2 (1) becomes 2.
        result = MessageDlg(ExpandMsgLineBreaks(Msg), caption, kind, dlgButtons, int(DefButton) + 1,
                            rtl ? bdRightToLeft : bdLeftToRight);
    } catch (...) {
        result = ModalResult::Ok;
    }
    // Back from form numbers to message buttons: ModalResult::Yes is 6, msbYes is 5.
    switch (result) {
    case ModalResult::Cancel: return msbCancel;
    case ModalResult::Abort: return msbAbort;
    case ModalResult::Retry: return msbRetry;
    case ModalResult::Ignore: return msbIgnore;
    case ModalResult::Yes: return msbYes;
    case ModalResult::No: return msbNo;
    default: return msbOk;
    }
}

TMsgBox g_msgBoxHook;

// A reference to the live hook, so an assignment through it counts from the next MsgBox on.
TMsgBox &MsgBoxHookSlot() { return g_msgBoxHook; }

TMsgBox SetMsgBoxHook(TMsgBox hook)
{
    // The old hook is moved out before the new one moves in; passing the returned value back
    // restores it.
    TMsgBox old = std::move(g_msgBoxHook);
    g_msgBoxHook = std::move(hook);
    return old;
}

void InstallDefaultMsgBoxHook() { g_msgBoxHook = &MsgBox2; }

namespace {
// A counter and not a flag, because a message can come up while another waits in its event loop.
int g_msgBoxesShowing = 0;

// A box is a window of its own, owned by no other: when it closes nothing hands the
// activation back, and the keys of the window that showed it (F5, F7, Ctrl+S) went nowhere
// until a click. Taken when the box comes up; when it has gone the window is made active
// again and its control that had the focus takes it back (a window closed meanwhile, or
// one that another modal window now blocks, is left alone).
class TFocusReturn
{
public:
    // Without a QApplication both pointers stay null and the destructor does nothing.
    TFocusReturn()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            FWindow = QApplication::activeWindow();
            FFocus = QApplication::focusWidget();
        }
    }
    ~TFocusReturn()
    {
        if (!FWindow || !FWindow->isVisible())
            return;
        // A modal window other than the remembered one would block it, so it keeps the activation.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != FWindow)
            return;
        if (QApplication::activeWindow() != FWindow)
            FWindow->activateWindow();
        // The control may have been hidden, disabled or moved to another window while the box was
        // up, so each is checked again.
        if (FFocus && FFocus->window() == FWindow && FFocus->isVisible() && FFocus->isEnabled()
            && QApplication::focusWidget() != FFocus)
            FFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
    // A copy would give the focus back a second time.
    TFocusReturn(const TFocusReturn &) = delete;
    TFocusReturn &operator=(const TFocusReturn &) = delete;

private:
    QPointer<QWidget> FWindow, FFocus;
};

// A message comes in front of every window: one kept on top of the others (the progress box
// of a long task that asks a question on its way) steps aside until the message is answered
// and comes back after it, where it was.
class TOnTopAside
{
public:
    TOnTopAside()
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget *w : tops)
            if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
                && !w->windowFlags().testFlag(Qt::Popup) && !w->windowFlags().testFlag(Qt::ToolTip)) {
                // Remembers just the windows hidden here, so one that was already hidden does not
                // appear afterwards.
                FAside << w;
                w->hide();
            }
    }
    ~TOnTopAside()
    {
        // A window deleted while the message was up has left a null pointer here.
        for (const QPointer<QWidget> &w : std::as_const(FAside))
            if (w)
                w->show();
    }
    TOnTopAside(const TOnTopAside &) = delete;
    TOnTopAside &operator=(const TOnTopAside &) = delete;

private:
    QList<QPointer<QWidget>> FAside;
};

// Every message shown so far: an action that failed can tell whether it said why.
int g_msgBoxesShown = 0;
}

// Order of work: no hook, then open transaction, then count, focus, on-top windows and the hook
// itself. A message put off by a transaction is not counted until it is really shown.
TMsgBoxButton MsgBox(const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon Icon, const QString &Caption,
                     TMsgBoxDefButton DefButton, TMsgBoxModal Modal, TMsgBoxLang Lang, TMsgBoxTextAlign Align)
{
    if (!g_msgBoxHook)
        return msbCancel;
    // Never while the work connection holds a transaction open: the caller is told (the
    // program logs it, a test fails), and a message that asks nothing waits for the
    // transaction's end. A question needs its answer now and is asked.
    if (TAbstractDbEngine *open = WorkTransaction::Open()) {
        if (const auto &told = WorkTransaction::ViolationSlot())
            told(Msg);
        if (Buttons == TMsgBoxButtons{msbOk}) {
            // The lambda holds copies of the strings, since the caller's may be gone by then. It
            // enters MsgBox again, so hook and transaction are checked afresh.
            open->AfterTransaction([=] { MsgBox(Msg, Buttons, Icon, Caption, DefButton, Modal, Lang, Align); });
            return msbOk;
        }
    }
    ++g_msgBoxesShown;
    // Counted while it is up, also when the answerer raises.
    struct Showing
    {
        Showing() { ++g_msgBoxesShowing; }
        ~Showing() { --g_msgBoxesShowing; }
    } showing;
    // Declared before the next guard on purpose: it notes the active window before that one may be
    // hidden, and is destroyed after it, when the window is visible again and can be activated.
    const TFocusReturn focusReturn;
    const TOnTopAside aside;
    return g_msgBoxHook(Msg, Buttons, Icon, Caption, DefButton, Modal, Lang, Align);
}

int MsgBoxesShowing() { return g_msgBoxesShowing; }
int MsgBoxesShown() { return g_msgBoxesShown; }

void MsgError(const QString &Msg) { MsgBox(Msg, {msbOk}, msiError); }
void MsgWarn(const QString &Msg) { MsgBox(Msg, {msbOk}, msiWarning); }
TMsgBoxButton MsgYN(const QString &Msg) { return MsgBox(Msg, {msbYes, msbNo}, msiQuestion); }
// Anything but Yes is false, including a closed window or a missing hook, both of which answer
// msbCancel.
bool MsgYN_Bool(const QString &Msg) { return MsgYN(Msg) == msbYes; }
TMsgBoxButton MsgYNC(const QString &Msg) { return MsgBox(Msg, {msbYes, msbNo, msbCancel}, msiQuestion); }

// Yes is 0, No is 1, and whatever else comes back, such as Cancel, is 2.
int MsgYNC_Int(const QString &Msg)
{
    switch (MsgYNC(Msg)) {
    case msbYes: return 0;
    case msbNo: return 1;
    default: return 2;
    }
}

// A cancelled prompt and one accepted unchanged give the same text; InputQuery tells them apart.
QString InputBox(const QString &Caption, const QString &Prompt, const QString &Default)
{
    QString value = Default;
    return InputQuery(Caption, Prompt, value) ? value : Default;
}

// Runs a dialog of its own and not the hook, so the message counters do not see it. Value is
// written after OK and at no other point.
bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen())
        return false;
    const TFocusReturn focusReturn;
    CreateDefMsgFont();
    const bool rtl = appReadsRightToLeft();
    // Lives on the stack and is the parent of the widgets below, which go with it on return.
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("InputQuery"));
    dlg.setWindowTitle(Caption);
    dlg.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    if (DefMsgFont())
        dlg.setFont(*DefMsgFont());
    auto *layout = new QVBoxLayout(&dlg);
    auto *prompt = new QLabel(Prompt, &dlg);
    prompt->setObjectName(QStringLiteral("Prompt"));
    auto *edit = new QLineEdit(Value, &dlg);
    edit->setObjectName(QStringLiteral("Edit"));
    // The proposed text is selected, so typing replaces it.
    edit->selectAll();
    edit->setMinimumWidth(screenRect().width() / 4);
    auto *box = new QDialogButtonBox(&dlg);
    QPushButton *ok = box->addButton(QString::fromUtf8(rtl ? ButtonCaptionsR[mbOK] : ButtonCaptions[mbOK]),
                                     QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    // Enter in the edit field presses this button.
    ok->setDefault(true);
    QPushButton *cancel = box->addButton(
        QString::fromUtf8(rtl ? ButtonCaptionsR[mbCancel] : ButtonCaptions[mbCancel]), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // The button roles raise these two signals, which end exec() as Accepted or Rejected.
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(box);
    edit->setFocus();
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // An empty text is a valid answer too.
    Value = edit->text();
    return true;
}
