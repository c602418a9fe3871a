#include "controls/NumBad.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>

std::function<QWidget *(QObject *AOwner, QWidget *Parent, bool ShowDot)> CreateNumBad;

TKeysPanel::TKeysPanel(QWidget *Parent) : QFrame(Parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *Now) { Follow(Now); });
    Follow(QApplication::focusWidget());
}

void TKeysPanel::Follow(QWidget *Now)
{
    // A touch that reaches a widget accepting click focus gives it the focus; with the field
    // as this panel's focus proxy that is the field itself, which has it already, and the
    // touch stops here instead of going on to the frame of the window.
    const bool field = Now && Now != this && !isAncestorOf(Now) && Scope()->isAncestorOf(Now);
    setFocusProxy(field ? Now : nullptr);
    setFocusPolicy(field ? Qt::ClickFocus : Qt::NoFocus);
}

QWidget *TKeysPanel::Scope() const
{
    const QWidget *w = this;
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    return const_cast<QWidget *>(w);
}

TFrmNumBad::TFrmNumBad(QWidget *AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("FrmNumBad"));
    PanNumBadHolder = new TKeysPanel(this);
    PanNumBadHolder->setObjectName(QStringLiteral("PanNumBadHolder"));
    PanNumBadHolder->setFixedSize(175, 225);
    // Digits read left to right whatever the interface language.
    PanNumBadHolder->setLayoutDirection(Qt::LeftToRight);
    QFont f(DefPOSTotalFontName);
    f.setPixelSize(32);
    f.setBold(true);
    PanNumBadHolder->setFont(f);

    static const struct {
        int digit, left, top;
    } keys[] = {{7, 5, 4},  {8, 61, 4},  {9, 117, 4},  {4, 5, 49},   {5, 61, 49},
                {6, 117, 49}, {1, 5, 93}, {2, 61, 93}, {3, 117, 93}, {0, 5, 137}};
    for (const auto &k : keys)
        BtnNumBad[k.digit] = MakeKey(QStringLiteral("BtnNumBad%1").arg(k.digit), QString::number(k.digit), k.left,
                                     k.top, k.digit == 0 ? 106 : 50, '0' + k.digit);
    BtnNumBadDot = MakeKey(QStringLiteral("BtnNumBadDot"), QStringLiteral("."), 117, 137, 50, '.');
    // A left arrow, the backspace sign of keyboards.
    BtnNumBadBackSpace = MakeKey(QStringLiteral("BtnNumBadBackSpace"), QStringLiteral("\u2190"), 5, 181, 106, 8);
    BtnClear = MakeKey(QStringLiteral("BtnClear"), QStringLiteral("C"), 117, 181, 50, 12);
    setMinimumSize(175, 225);
    resize(175, 225);
}

TPanelButton *TFrmNumBad::MakeKey(const QString &Name, const QString &Caption, int Left, int Top, int Width,
                                  int Tag)
{
    auto *b = new TPanelButton(PanNumBadHolder);
    b->setObjectName(Name);
    b->SetCaption(Caption);
    b->setGeometry(Left, Top, Width, 40);
    b->SetTag(Tag);
    b->OnClick = [](QObject *Sender) { SendChar(static_cast<TPanelButton *>(Sender)->Tag()); };
    return b;
}

void TFrmNumBad::SendChar(int Ch)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    int key = 0;
    const QString text = QString(QChar(char16_t(Ch)));
    if (Ch >= '0' && Ch <= '9')
        key = Qt::Key_0 + (Ch - '0');
    else if (Ch == '.')
        key = Qt::Key_Period;
    else if (Ch == 8)
        key = Qt::Key_Backspace;
    else if (Ch == 12)
        key = Qt::Key_Clear;
    // Posted, as a typed key arrives: the receiver handles it after the click is over.
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

void TFrmNumBad::CenterHolder()
{
    PanNumBadHolder->move(std::max(0, (width() - PanNumBadHolder->width()) / 2), PanNumBadHolder->y());
}

void TFrmNumBad::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    CenterHolder();
}

TFrmNumBad *DoCreateNumBad(QObject *AOwner, QWidget *Parent, bool ShowDot)
{
    Q_UNUSED(AOwner); // the parent widget owns the pad
    auto *pad = new TFrmNumBad(Parent);
    pad->setWindowFlag(Qt::FramelessWindowHint);
    // Fills its parent: through the parent's layout, or a margin-free one made for it.
    if (Parent) {
        if (!Parent->layout()) {
            auto *lay = new QVBoxLayout(Parent);
            lay->setContentsMargins(0, 0, 0, 0);
        }
        Parent->layout()->addWidget(pad);
    }
    pad->BtnNumBadDot->setVisible(ShowDot);
    pad->show();
    return pad;
}
