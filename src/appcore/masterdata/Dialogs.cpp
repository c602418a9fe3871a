/*
 * Builds small modal dialogs from plain widgets and runs them through one fixed sequence, and adds
 * a separate form that asks for an Arabic and a Latin name. Execute makes the form on first use
 * through CreateForm, where a TDialogFormCreator builder hands the input widgets back by
 * reference. SetDlgData then fills them, the form runs, and GetDlgData reads them after an
 * accepted close. TDlgForm::done asks CanCloseForm before it lets an accepted close through, so
 * GetDlgData can rely on that check. The form is kept between runs, so SetDlgData has to replace
 * whatever the last run left in the widgets.
 */
#include "appcore/masterdata/Dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "foundation/ValueHelpers.h"

using namespace masterdata;

namespace masterdata {

// Widgets placed by setGeometry do not move when the layout direction changes, so each child is
// reflected by hand inside its parent's width. In a parent 200 wide, a child at x 10 with width 50
// goes to 200 - 10 - 50 = 140. A second call would put it back, so a form is mirrored once.
void MirrorChildren(QWidget *W)
{
    const int pw = W->width();
    for (QObject *o : W->children()) {
        auto *c = qobject_cast<QWidget *>(o);
        // Child windows are positioned on the screen and not inside W, so they are skipped, as are
        // children that are not widgets.
        if (!c || c->isWindow())
            continue;
        c->move(pw - c->x() - c->width(), c->y());
        // Only group boxes and bare QWidget containers are entered. The class name is compared
        // exactly, so lists, edits and other compound controls keep their own inner arrangement.
        if (qobject_cast<QGroupBox *>(c) || c->metaObject()->className() == QByteArray("QWidget"))
            MirrorChildren(c);
    }
}

} // namespace masterdata

namespace {

// Computes a * b / c rounded to nearest for the positive sizes used here. MulDiv(65, 7, 4) is (455
// + 2) / 4 = 114. The product is taken in 64 bits so it cannot overflow, and a zero divisor gives
// 0.
int MulDiv(int a, int b, int c) { return c ? int((qint64(a) * b + (c / 2)) / c) : 0; }

// The click goes through accept to done, so a TDlgForm can still refuse to close. Being the
// default button, it also answers Enter.
QPushButton *MakeOk(QWidget *Parent, QDialog *Form)
{
    auto *b = new QPushButton(GText(QStringLiteral("BtnOk"), QStringLiteral("OK")), Parent);
    b->setObjectName(QStringLiteral("BtnOk"));
    b->setDefault(true);
    QObject::connect(b, &QPushButton::clicked, Form, &QDialog::accept);
    return b;
}

// Reject also ends in done, but with a result that skips CanCloseForm, so the user can leave with
// invalid input.
QPushButton *MakeCancel(QWidget *Parent, QDialog *Form)
{
    auto *b = new QPushButton(GText(QStringLiteral("BtnCancel"), QStringLiteral("Cancel")), Parent);
    b->setObjectName(QStringLiteral("BtnCancel"));
    QObject::connect(b, &QPushButton::clicked, Form, &QDialog::reject);
    return b;
}

// The form has no parent widget, so the caller must own it; TDlgBase keeps it in FForm. It starts
// left to right whatever the application uses, because the builders place widgets in left-to-right
// coordinates and FinishForm mirrors them afterwards.
TDlgForm *NewForm(TDlgBase *Owner, const QString &ACaption)
{
    auto *f = new TDlgForm(Owner);
    f->setWindowTitle(ACaption.isEmpty() ? QApplication::applicationName() : ACaption);
    f->setLayoutDirection(Qt::LeftToRight);
    f->setModal(true);
    return f;
}

} // namespace

// QDialog's accept and reject both end here. Returning without the base call leaves the modal loop
// running and the form open, with the user's input intact.
void TDlgForm::done(int r)
{
    if (r == QDialog::Accepted && FOwner && !FOwner->CanCloseForm())
        return;
    QDialog::done(r);
}

// ---- TDialogFormCreator -------------------------------------------------------------

QSize TDialogFormCreator::GetAveCharSize(const QFont &Font)
{
    // The width is the average over the 52 Latin letters, cut to a whole pixel; the height is the
    // full line height of the font.
    const QFontMetrics fm(Font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QSize(fm.horizontalAdvance(letters) / 52, fm.height());
}

// Has to be the builder's last step: mirroring works from final widths and positions, and a widget
// added later would stay on its left-to-right side.
void TDialogFormCreator::FinishForm(QDialog *Form)
{
    if (QApplication::layoutDirection() == Qt::RightToLeft) {
        Form->setLayoutDirection(Qt::RightToLeft);
        MirrorChildren(Form);
    }
    if (QScreen *s = QApplication::primaryScreen())
        Form->move(s->availableGeometry().center() - Form->rect().center());
}

TDlgForm *TDialogFormCreator::CreateListBoxFormOk(TDlgBase *Owner, const QString &ACaption, const QString &APrompt,
                                                  QListWidget *&ListBox)
{
    TDlgForm *f = NewForm(Owner, ACaption);
    const QSize a = GetAveCharSize(f->font());
    const int X = a.width(), Y = a.height();
    // Sizes are counted in quarters of the average character width and eighths of its height, so
    // the form grows with the font. With a 6 by 16 character the form is 270 by 456 pixels.
    f->setFixedSize(MulDiv(180, X, 4), MulDiv(228, Y, 8));
    auto *g = new QGroupBox(APrompt, f);
    // The group box itself carries the prompt here, under the name that TDlgBase::SetPrompt
    // searches for, first as a label and then as a group box.
    g->setObjectName(QStringLiteral("DlgLblPrompt"));
    g->setGeometry(5, 5, f->width() - 10, f->height() - 10);
    ListBox = new QListWidget(g);
    ListBox->setObjectName(QStringLiteral("DlgLstItems"));
    ListBox->setGeometry(10, MulDiv(16, Y, 8), g->width() - 20, MulDiv(180, X, 4) - MulDiv(70, Y, 8));
    QPushButton *ok = MakeOk(g, f);
    const int bw = MulDiv(65, X, 4), bh = MulDiv(16, Y, 8);
    // qMin keeps the button inside the box when its unit position would fall too low. With a 16
    // pixel line it stays at 380, since the limit is 446 - 32 - 4 = 410.
    ok->setGeometry((g->width() - bw) / 2, qMin(MulDiv(190, Y, 8), g->height() - bh - 4), bw, bh);
    QObject::connect(ListBox, &QListWidget::itemDoubleClicked, f, &QDialog::accept);
    FinishForm(f);
    return f;
}

TDlgForm *TDialogFormCreator::CreateGoToForm(TDlgBase *Owner, const QString &ACaption, const QString &APrompt,
                                             TMyIntEdit *&Edit)
{
    TDlgForm *f = NewForm(Owner, ACaption);
    const QSize a = GetAveCharSize(f->font());
    const int X = a.width(), Y = a.height();
    f->setFixedSize(MulDiv(200, X, 4), MulDiv(70, Y, 8) + 10);
    auto *l = new QLabel(APrompt, f);
    l->setObjectName(QStringLiteral("DlgLblPrompt"));
    // No layout manages this label, so it must be sized to its text explicitly.
    l->adjustSize();
    l->move(MulDiv(16, X, 4), MulDiv(8, Y, 8));
    Edit = new TMyIntEdit(f);
    Edit->setObjectName(QStringLiteral("DlgEdtValue"));
    Edit->setGeometry(MulDiv(116, X, 4), l->y(), MulDiv(65, X, 4), Edit->sizeHint().height());
    const int bw = MulDiv(65, X, 4), bh = MulDiv(18, Y, 8);
    // The pair is centred with 8 pixels between the buttons. On a form 300 wide with buttons of
    // 98, OK starts at 150 - 98 - 4 = 48 and Cancel at 154.
    MakeOk(f, f)->setGeometry(f->width() / 2 - bw - 4, MulDiv(35, Y, 8), bw, bh);
    MakeCancel(f, f)->setGeometry(f->width() / 2 + 4, MulDiv(35, Y, 8), bw, bh);
    FinishForm(f);
    return f;
}

TDlgForm *TDialogFormCreator::CreateMemoForm(TDlgBase *Owner, const QString &ACaption, const QString &APrompt,
                                             QPlainTextEdit *&Memo)
{
    TDlgForm *f = NewForm(Owner, ACaption);
    const QSize a = GetAveCharSize(f->font());
    const int X = a.width(), Y = a.height();
    f->setFixedSize(MulDiv(300, X, 4), MulDiv(400, Y, 8));
    auto *l = new QLabel(APrompt, f);
    l->setObjectName(QStringLiteral("DlgLblPrompt"));
    l->adjustSize();
    l->move(MulDiv(16, X, 4), MulDiv(8, Y, 8));
    Memo = new QPlainTextEdit(f);
    Memo->setObjectName(QStringLiteral("DlgEdtValue"));
    const int bh = MulDiv(18, Y, 8);
    // The memo starts below the prompt, whatever height that took, and its own height is capped so
    // the buttons still fit: 10 pixels above them and at least 10 below.
    Memo->setGeometry(0, l->y() + l->height() + 5, f->width(),
                      qMin(MulDiv(340, Y, 8), f->height() - (l->y() + l->height() + 5) - bh - 20));
    const int bw = MulDiv(65, X, 4), top = Memo->y() + Memo->height() + 10;
    MakeOk(f, f)->setGeometry(f->width() / 2 - bw - 4, top, bw, bh);
    MakeCancel(f, f)->setGeometry(f->width() / 2 + 4, top, bw, bh);
    FinishForm(f);
    return f;
}

// The caption parameter is ignored, so the title is the application name. The arrays below run in
// parallel: index 0 is the code, 1 the Arabic name, 2 the Latin name, and the edits go back to the
// caller in that order.
TDlgForm *TDialogFormCreator::CreateBiRecordForm(TDlgBase *Owner, const QString &, const QString &APrompt,
                                                 TMyEdit *&EditCode, TMyEdit *&EditNameA, TMyEdit *&EditNameL)
{
    TDlgForm *f = NewForm(Owner, QString());
    const QSize a = GetAveCharSize(f->font());
    const int X = a.width(), Y = a.height();
    f->setFixedSize(MulDiv(300, X, 4), MulDiv(105, Y, 8) + 20);
    auto *g = new QGroupBox(APrompt, f);
    // This name differs from the one TDlgBase::SetPrompt looks for, which is why TDlgBiRecord
    // overrides SetPrompt.
    g->setObjectName(QStringLiteral("DlgGrpPrompt"));
    const int gl = MulDiv(6, X, 4);
    g->setGeometry(gl, MulDiv(4, Y, 8), f->width() - 2 * gl, f->height() - MulDiv(30, Y, 8) - 10);
    const char *names[3] = {"DlgLblCode", "DlgLblNameA", "DlgLblNameL"};
    const char *texts[3] = {"lblCode", "lblNameA", "lblNameL"};
    const char *fallback[3] = {"Code", "Arabic name", "Latin name"};
    TMyEdit **edits[3] = {&EditCode, &EditNameA, &EditNameL};
    const char *edtNames[3] = {"DlgEdtCode", "DlgEdtNameA", "DlgEdtNameL"};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(GText(QLatin1String(texts[i]), QLatin1String(fallback[i])), g);
        l->setObjectName(QLatin1String(names[i]));
        // Rows are 18 units apart; with a 16 pixel line the tops come to 26, 62 and 98.
        const int top = MulDiv(10 + 18 * i, Y, 8) + 6;
        l->move(8, top);
        auto *e = new TMyEdit(g);
        e->setObjectName(QLatin1String(edtNames[i]));
        e->setMaxLength(i == 0 ? 15 : 255);
        // The edits start after 18 average characters, or at a third of the box if that is less,
        // so the labels cannot crowd them out.
        e->setGeometry(qMin(18 * X, g->width() / 3), top - 2, MulDiv(i == 0 ? 80 : 164, X, 4),
                       e->sizeHint().height());
        e->setProperty("tag", i + 1);
        *edits[i] = e;
    }
    const int bw = MulDiv(65, X, 4), bh = MulDiv(18, Y, 8), top = g->y() + g->height() + 6;
    MakeOk(f, f)->setGeometry(f->width() / 2 - bw - 4, top, bw, bh);
    MakeCancel(f, f)->setGeometry(f->width() / 2 + 4, top, bw, bh);
    FinishForm(f);
    return f;
}

// ---- TDlgBase ------------------------------------------------------------------------

TDlgBase::TDlgBase()
{
    // The starting language follows the application's direction at construction; later changes
    // come through SetLang.
    FLang = QApplication::layoutDirection() == Qt::RightToLeft ? loArabic : loLatin;
}

TDlgBase::~TDlgBase() = default;

bool TDlgBase::Execute()
{
    // The form is built once and reused. The closing check lives in TDlgForm::done, so a subclass
    // returning another kind of QDialog would close without CanCloseForm being asked.
    if (!FForm)
        FForm.reset(CreateForm());
    if (!FForm)
        return false;
    // Goes through the virtual SetPrompt, so a subclass can update its own title or group box
    // before the data is filled in.
    SetPrompt(FPrompt);
    SetDlgData();
    FForm->exec();
    // A cancelled run returns before GetDlgData, so the dialog's stored values are not overwritten
    // by abandoned input.
    if (FForm->result() != QDialog::Accepted)
        return false;
    GetDlgData();
    return true;
}

int TDlgBase::FDlgResult() const
{
    return FForm ? FForm->result() : QDialog::Rejected;
}

// Before the form exists the text is only stored, and CreateForm passes it to the builder.
// Afterwards the widget is found by name, as a label or a group box depending on the builder.
void TDlgBase::SetPrompt(const QString &Value)
{
    FPrompt = Value;
    if (!FForm)
        return;
    if (auto *l = FForm->findChild<QLabel *>(QStringLiteral("DlgLblPrompt"))) {
        l->setText(Value);
        l->adjustSize();
    } else if (auto *g = FForm->findChild<QGroupBox *>(QStringLiteral("DlgLblPrompt"))) {
        g->setTitle(Value);
    }
}

// ---- TDlgGotoRecord -------------------------------------------------------------------

TDlgGotoRecord::TDlgGotoRecord()
{
    FPrompt = GText(QStringLiteral("DlgGotoLbl"), QString());
    // An empty result, or one that merely repeats the key, counts as no text, and the English
    // default is used.
    if (FPrompt.isEmpty() || FPrompt == QStringLiteral("DlgGotoLbl"))
        FPrompt = QStringLiteral("Go to record :");
}

void TDlgGotoRecord::SetMaxValue(int v)
{
    // Zero and negative values are ignored, so the maximum stays at least 1 and the range from 1
    // to FMaxValue is never empty.
    if (v > 0)
        FMaxValue = v;
}

void TDlgGotoRecord::SetDlgData()
{
    // Brings a stale selection into range: with a maximum of 20, 35 becomes 20 and 0 becomes 1.
    FSelected = qMax(1, qMin(FSelected, FMaxValue));
    // The range is checked when the dialog closes, not while typing: an edit that clamps
    // as it goes would turn a typed 0 into 1 and close the dialog on a number nobody chose.
    FEdit->SetValue(FSelected);
}

void TDlgGotoRecord::GetDlgData()
{
    FSelected = FEdit->GetValue();
}

bool TDlgGotoRecord::CanCloseForm()
{
    // The typed text decides, not the value the edit clamps it to.
    bool ok = false;
    // Empty text, letters and numbers too big for an int all leave ok false. With a maximum of 20,
    // " 7 " passes, while "0" and "21" keep the dialog open.
    const int v = FEdit->text().trimmed().toInt(&ok);
    return ok && v > 0 && v <= FMaxValue;
}

TDlgForm *TDlgGotoRecord::CreateForm()
{
    return TDialogFormCreator::CreateGoToForm(this, QString(), FPrompt, FEdit);
}

// ---- TDlgListBox ----------------------------------------------------------------------

void TDlgListBox::SetPrompt(const QString &Value)
{
    TDlgBase::SetPrompt(Value);
    // CreateForm uses the prompt for both the title and the group box, so both must change
    // together.
    if (FForm)
        FForm->setWindowTitle(Value);
}

// FLines and the rows of the list are filled in the same order, and GetDlgData turns a row back
// into a record by index. Sorting or filtering the list widget alone would return the wrong
// record.
void TDlgListBox::SetDlgData()
{
    FListBox->clear();
    FLines.clear();
    if (FItems)
        FItems->FillStrings(FLines, FLang);
    int sel = -1;
    for (int i = 0; i < FLines.size(); ++i) {
        FListBox->addItem(FLines[i].Text);
        if (FSelected && FLines[i].Record == FSelected)
            sel = i;
    }
    // With no match the row is -1: nothing is current, and CanCloseForm refuses OK until the user
    // picks a row.
    FListBox->setCurrentRow(sel);
}

void TDlgListBox::GetDlgData()
{
    const int r = FListBox->currentRow();
    FSelected = r >= 0 && r < FLines.size() ? FLines[r].Record : nullptr;
}

bool TDlgListBox::CanCloseForm()
{
    return FListBox && FListBox->currentRow() >= 0;
}

TDlgForm *TDlgListBox::CreateForm()
{
    return TDialogFormCreator::CreateListBoxFormOk(this, FPrompt, FPrompt, FListBox);
}

// ---- TDlgInputMemo --------------------------------------------------------------------

void TDlgInputMemo::SetDlgData() { FEdit->setPlainText(FText); }
void TDlgInputMemo::GetDlgData() { FText = FEdit->toPlainText(); }
// Text is not trimmed, so a memo holding only spaces counts as filled.
bool TDlgInputMemo::CanCloseForm() { return FEdit && !FEdit->toPlainText().isEmpty(); }

TDlgForm *TDlgInputMemo::CreateForm()
{
    return TDialogFormCreator::CreateMemoForm(this, QString(), FPrompt, FEdit);
}

// ---- TDlgBiRecord ---------------------------------------------------------------------

TDlgBiRecord::TDlgBiRecord() : FData(std::make_unique<TBiRecord>()) {}

// Replaces the base version instead of extending it, because this form's prompt is the title of a
// group box with its own name.
void TDlgBiRecord::SetPrompt(const QString &Value)
{
    FPrompt = Value;
    if (FForm)
        if (auto *g = FForm->findChild<QGroupBox *>(QStringLiteral("DlgGrpPrompt")))
            g->setTitle(Value);
}

TDlgForm *TDlgBiRecord::CreateForm()
{
    TDlgForm *f = TDialogFormCreator::CreateBiRecordForm(this, QString(), FPrompt, FEditCode, FEditNameA, FEditNameL);
    for (TMyEdit *e : {FEditCode, FEditNameA, FEditNameL}) {
        QObject::connect(e, &QLineEdit::textChanged, f, [this, e](const QString &t) {
            const int n = e->property("tag").toInt();
            if (n >= 1 && n <= 3)
                D[n - 1] = t;
        });
        // The Arabic name is typed in Arabic, code and Latin name in Latin.
        e->setProperty("InputLang", e == FEditNameA ? int(loArabic) : int(loLatin));
    }
    return f;
}

void TDlgBiRecord::SetDlgData()
{
    FEditCode->setText(FData->Code());
    FEditNameA->setText(FData->GetAL(loArabic));
    FEditNameL->setText(FData->GetAL(loLatin));
}

// Writes into the record that Data() exposes. Callers fill that record before Execute and find it
// unchanged after a cancel.
void TDlgBiRecord::GetDlgData()
{
    FData->SetCode(FEditCode->text());
    FData->SetAL(loArabic, FEditNameA->text());
    FData->SetAL(loLatin, FEditNameL->text());
}

// The Latin name may stay empty; only the code and the Arabic name are required.
bool TDlgBiRecord::CanCloseForm()
{
    return !FEditCode->text().isEmpty() && !FEditNameA->text().isEmpty();
}

// ---- TGnrl_DlgSimpleNames -------------------------------------------------------------

TGnrl_DlgSimpleNames::TGnrl_DlgSimpleNames(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Gnrl_DlgSimpleNames"));
    QWidget *c = ClientArea();
    c->setFixedSize(380, 160);
    GroupBox1 = new QGroupBox(c);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(11, 11, 358, 100);
    auto label = [this](const char *name, const QString &text, int y) {
        auto *l = new QLabel(text, GroupBox1);
        l->setObjectName(QLatin1String(name));
        l->move(11, y);
        return l;
    };
    Label1 = label("Label1", QStringLiteral("الكود"), 20);
    Label2 = label("Label2", QStringLiteral("الاسم العربي"), 44);
    Label3 = label("Label3", QStringLiteral("الاسم اللاتيني"), 67);
    Label4 = label("Label4", QStringLiteral("*"), 41);
    // Puts the star just right of the Arabic name edit, which ends at 104 + 230 = 334. It marks
    // the one field BtnOkClick insists on.
    Label4->move(338, 41);
    QFont f = Label4->font();
    f.setPixelSize(16);
    Label4->setFont(f);
    auto edit = [this](const char *name, int y, int w) {
        auto *e = new TMyEdit(GroupBox1);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(104, y, w, 21);
        return e;
    };
    EdtCode = edit("EdtCode", 16, 121);
    EdtNameA = edit("EdtNameA", 40, 230);
    EdtNameL = edit("EdtNameL", 64, 230);
    // The distance between two rows, 40 - 16 = 24, is the amount HideCode and ShowCode shift
    // everything by.
    Vh = EdtNameA->y() - EdtCode->y();
    BtnOk = new QPushButton(QStringLiteral("Save"), c);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(77, 119, 105, 30);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), c);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(196, 119, 105, 30);
    QObject::connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    // MyResult is what InputBoxNames reads, so it is set before the form closes.
    QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] {
        MyResult = QDialog::Rejected;
        reject();
    });
}

void TGnrl_DlgSimpleNames::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 0;
    ADesignLang = loArabic;
}

// CodeIsUsed records what the layout currently shows, so repeating the same value does not shift
// the rows twice.
void TGnrl_DlgSimpleNames::SetUseCode(bool Value)
{
    FUseCode = Value;
    if (!Value && CodeIsUsed)
        HideCode();
    else if (Value && !CodeIsUsed)
        ShowCode();
}

void TGnrl_DlgSimpleNames::HideCode()
{
    if (!CodeIsUsed)
        return;
    CodeIsUsed = false;
    Label1->hide();
    EdtCode->hide();
    // Moves each row below the code up by one row, so the Arabic name edit goes from 40 to 16. The
    // box, the buttons and the client area then follow by the same 24 pixels.
    for (QWidget *w : GroupBox1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != Label1 && w != EdtCode && w->y() > EdtCode->y())
            w->move(w->x(), w->y() - Vh);
    GroupBox1->resize(GroupBox1->width(), GroupBox1->height() - Vh);
    for (QWidget *w : {static_cast<QWidget *>(BtnOk), static_cast<QWidget *>(BtnCancel)})
        w->move(w->x(), w->y() - Vh);
    ClientArea()->setFixedSize(ClientArea()->width(), ClientArea()->height() - Vh);
}

void TGnrl_DlgSimpleNames::ShowCode()
{
    if (CodeIsUsed)
        return;
    CodeIsUsed = true;
    // The comparison includes equality because, after HideCode, the Arabic name edit sits at
    // exactly the code edit's y of 16. A strict comparison would leave it underneath the code.
    for (QWidget *w : GroupBox1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != Label1 && w != EdtCode && w->y() >= EdtCode->y())
            w->move(w->x(), w->y() + Vh);
    Label1->show();
    EdtCode->show();
    GroupBox1->resize(GroupBox1->width(), GroupBox1->height() + Vh);
    for (QWidget *w : {static_cast<QWidget *>(BtnOk), static_cast<QWidget *>(BtnCancel)})
        w->move(w->x(), w->y() + Vh);
    ClientArea()->setFixedSize(ClientArea()->width(), ClientArea()->height() + Vh);
}

void TGnrl_DlgSimpleNames::BtnOkClick()
{
    // Spaces alone do not count as a name, but the edit keeps its text as typed, including outer
    // spaces.
    if (!EdtNameA->text().trimmed().isEmpty()) {
        MyResult = QDialog::Accepted;
        accept();
        return;
    }
    MsgError(IsArabic() ? QStringLiteral("من فضلك أدخل الاسم العربي") : QStringLiteral("Please enter Arabic name"));
    EdtNameA->setFocus();
}

// Both names are input and output: they prefill the form and are replaced only after a save.
// Closing the form in any other way leaves MyResult at Rejected and the caller's strings
// untouched.
bool InputBoxNames(QString &NameA, QString &NameL, const QString &Prompt)
{
    std::unique_ptr<TGnrl_DlgSimpleNames> f(MakeForm<TGnrl_DlgSimpleNames>(nullptr));
    f->SetUseCode(false);
    f->setWindowTitle(Prompt);
    f->EdtNameA->setText(NameA);
    f->EdtNameL->setText(NameL);
    f->exec();
    if (f->MyResult != QDialog::Accepted)
        return false;
    NameA = f->EdtNameA->text();
    NameL = f->EdtNameL->text();
    return true;
}
