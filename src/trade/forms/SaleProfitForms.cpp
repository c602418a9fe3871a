/*
 * Builds and opens two modal money dialogs, one for an invoice's net value, cost and profit, the
 * other for a customer's balance around a document. RegisterSaleProfitForms registers both window
 * classes and puts the three Show functions into SalePurchHooks, so it has to run before the
 * dialogs can be opened. From there each Show function takes the same path: makeDialog creates the
 * form by its registered name, SetData or ShowData fills the labels, and runModal shows the form
 * and frees it. The small helpers in salesdialogs give both forms the same captions, value frames
 * and OK button.
 */
#include "trade/forms/SaleProfitForms.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "foundation/ScopedHook.h"
#include "trade/SalePurchModule.h"

namespace salesdialogs {

// Parent owns the label, so callers may drop the pointer, as the balance dialog does with its
// captions.
QLabel *caption(QWidget *Parent, const QString &Name, const QString &Text)
{
    auto *l = new QLabel(Text, Parent);
    l->setObjectName(Name);
    return l;
}

// A framed value label.
QLabel *value(QWidget *Parent, const QString &Name)
{
    // The zero text is a placeholder that stays until SetData or ShowData writes the real figure.
    auto *l = new QLabel(QStringLiteral("0.000"), Parent);
    l->setObjectName(Name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(140);
    return l;
}

// Works on a copy of the label's palette, so its other colours stay as they are. Setting the role
// without naming a colour group changes the active, inactive and disabled states alike.
void setTextColour(QLabel *Label, const QColor &Colour)
{
    QPalette p = Label->palette();
    p.setColor(QPalette::WindowText, Colour);
    Label->setPalette(p);
}

// Parent owns the button while Dialog is what it closes; the two differ because the button sits in
// the form's client area. Being the default button, it also answers the Enter key.
QPushButton *okButton(QWidget *Parent, QDialog *Dialog)
{
    auto *b = new QPushButton(QStringLiteral("OK"), Parent);
    b->setObjectName(QStringLiteral("BtnOk"));
    b->setDefault(true);
    QObject::connect(b, &QPushButton::clicked, Dialog, &QDialog::accept);
    return b;
}

// Makes the window of that class for the hooks, without the rights question of the menus
// answered twice; none when it cannot be made.
template <class T>
T *makeDialog(const QString &ClassName, QWidget *Owner)
{
    // The lookup finds nothing until RegisterSaleProfitForms has run, and the caller then returns
    // without showing anything.
    const TFormClass *cls = FormClasses::Find(ClassName);
    if (!cls || !AppBaseHelper)
        return nullptr;
    // The cast also gives null when the created form is not a T, so callers need just one test.
    return qobject_cast<T *>(AppBaseHelper->CreateForm(*cls, Owner, 0, false));
}

// Takes over W: the caller must not touch the form after this returns.
void runModal(QWidget *W, QWidget *Owner)
{
    if (!W)
        return;
    // What ExecModal hands back is what gets deleted, and a null answer makes the delete do
    // nothing. Without AppBaseHelper the form is freed without having been shown.
    QWidget *kept = AppBaseHelper ? AppBaseHelper->ExecModal(W, Owner) : W;
    delete kept;
}

} // namespace salesdialogs

// ---------------------------------------------------------------- invoice profit

TSale_FrmInvoiceProfit::TSale_FrmInvoiceProfit(QWidget *AOwner) : TBaseForm(AOwner)
{
    // CustomizeWindowHint with just the title hint leaves out the system menu and the close
    // button, which makes OK the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(ClientArea());
    GroupBox1 = new QGroupBox(ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QGridLayout(GroupBox1);
    LblInvNetCap = salesdialogs::caption(GroupBox1, QStringLiteral("LblInvNetCap"), tr("Net value of the invoice"));
    LblInvCostCap = salesdialogs::caption(GroupBox1, QStringLiteral("LblInvCostCap"), tr("Cost of the invoice"));
    LblInvProfitCap = salesdialogs::caption(GroupBox1, QStringLiteral("LblInvProfitCap"), tr("Profit"));
    LblInvNet = salesdialogs::value(GroupBox1, QStringLiteral("LblInvNet"));
    LblInvCost = salesdialogs::value(GroupBox1, QStringLiteral("LblInvCost"));
    LblInvProfit = salesdialogs::value(GroupBox1, QStringLiteral("LblInvProfit"));
    LblLosses = salesdialogs::caption(GroupBox1, QStringLiteral("LblLosses"), tr("Loss"));
    // Hidden until SetData finds a loss; it shares the profit's row, so it appears beside the
    // amount.
    LblLosses->hide();
    g->addWidget(LblInvNetCap, 0, 0);
    g->addWidget(LblInvNet, 0, 1);
    g->addWidget(LblInvCostCap, 1, 0);
    g->addWidget(LblInvCost, 1, 1);
    g->addWidget(LblInvProfitCap, 2, 0);
    g->addWidget(LblInvProfit, 2, 1);
    g->addWidget(LblLosses, 2, 2);
    v->addWidget(GroupBox1, 0, Qt::AlignHCenter);
    BtnOk = salesdialogs::okButton(ClientArea(), this);
    v->addWidget(BtnOk, 0, Qt::AlignHCenter);
}

// Answers through its reference parameters. Both dialogs give module 3 and differ in the form id,
// 3048 here and 3047 for the balance dialog.
void TSale_FrmInvoiceProfit::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3048;
    ADesignLang = loLatin;
}

// Cost comes first and Net second; swapping them turns a profit into a loss without any error.
void TSale_FrmInvoiceProfit::SetData(Money Cost, Money Net)
{
    LblInvNet->setText(MoneyFmt(Net));
    LblInvCost->setText(MoneyFmt(Cost));
    // The amount is shown without a sign and the loss label tells the direction. Net 100 and Cost
    // 120 give a difference of -20, shown as 20 with the red loss label; equal figures give 0 and
    // no label.
    const Money diff = Net - Cost;
    LblInvProfit->setText(MoneyFmt(diff < Money() ? Money() - diff : diff));
    LblLosses->setVisible(Cost > Net);
    salesdialogs::setTextColour(LblLosses, Qt::red);
}

// ---------------------------------------------------------------- customer balance

TSale_FrmCustOverlimit::TSale_FrmCustOverlimit(QWidget *AOwner) : TBaseForm(AOwner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout();
    v->addLayout(top);
    LblLimitWords = new QLabel(ClientArea());
    LblLimitWords->setObjectName(QStringLiteral("LblLimitWords"));
    LblLimitWords->setWordWrap(true);
    LblLimitWords->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblLimitWords->hide();
    // The outer layout takes the icon row first, then these words, then the button, so the words
    // stand below the figures.
    v->addWidget(LblLimitWords);
    Image1 = new QLabel(ClientArea());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(48, 48);
    top->addWidget(Image1, 0, Qt::AlignVCenter);
    GroupBox1 = new QGroupBox(tr("This operation takes the customer beyond the credit limit"), ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    top->addWidget(GroupBox1, 1);
    auto *g = new QVBoxLayout(GroupBox1);
    auto *heads = new QGridLayout();
    g->addLayout(heads);
    LblCustLimit = salesdialogs::value(GroupBox1, QStringLiteral("LblCustLimit"));
    LblBeforeBFund = salesdialogs::value(GroupBox1, QStringLiteral("LblBeforeBFund"));
    heads->addWidget(salesdialogs::caption(GroupBox1, QStringLiteral("LblCustLimitCap"), tr("Credit limit")), 0, 0);
    heads->addWidget(LblCustLimit, 0, 1);
    heads->addWidget(salesdialogs::caption(GroupBox1, QStringLiteral("LblBeforeBFundCap"), tr("Balance before the document")), 1,
                     0);
    heads->addWidget(LblBeforeBFund, 1, 1);
    // Builds one box of three figures and hands its labels back through the pointer references,
    // which are the form's own members. Prefix forms the object names: "Before" gives
    // LblBeforeCFund, LblBeforeAFund and LblBeforeChange.
    auto group = [&](const QString &Name, const QString &Title, const QString &Prefix, QLabel *&Current,
                     QLabel *&After, QLabel *&Change) {
        auto *box = new QGroupBox(Title, GroupBox1);
        box->setObjectName(Name);
        auto *l = new QGridLayout(box);
        Current = salesdialogs::value(box, QStringLiteral("Lbl%1CFund").arg(Prefix));
        After = salesdialogs::value(box, QStringLiteral("Lbl%1AFund").arg(Prefix));
        Change = salesdialogs::value(box, QStringLiteral("Lbl%1Change").arg(Prefix));
        l->addWidget(salesdialogs::caption(box, QStringLiteral("Lbl%1CFundCap").arg(Prefix), tr("Current balance")), 0, 0);
        l->addWidget(Current, 0, 1);
        l->addWidget(salesdialogs::caption(box, QStringLiteral("Lbl%1AFundCap").arg(Prefix), tr("Balance after the document")), 1, 0);
        l->addWidget(After, 1, 1);
        l->addWidget(salesdialogs::caption(box, QStringLiteral("Lbl%1ChangeCap").arg(Prefix), tr("Change of the balance")), 2, 0);
        l->addWidget(Change, 2, 1);
        g->addWidget(box);
        return box;
    };
    // The members must be passed in the order current, after, change. ShowData fills them by
    // member, so a swap here would put a figure beside the wrong caption.
    GrpBefore = group(QStringLiteral("GrpBefore"), tr("Before the modification"), QStringLiteral("Before"),
                      LblBeforeCFund, LblBeforeAFund, LblBeforeChange);
    GrpAfter = group(QStringLiteral("GrpAfter"), tr("After the modification"), QStringLiteral("After"), LblAfterCFund,
                     LblAfterAFund, LblAfterChange);
    BtnOk = salesdialogs::okButton(ClientArea(), this);
    v->addWidget(BtnOk, 0, Qt::AlignHCenter);
}

void TSale_FrmCustOverlimit::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3047;
    ADesignLang = loLatin;
}

// Fills the labels of both groups whether or not they will be visible, and leaves showing the
// window to runModal. Balances go through DisplayCustFund and get a side and a colour, while the
// limit and the changes are plain amounts.
void TSale_FrmCustOverlimit::ShowData(const TCustBalanceDoc &Data, bool Warning)
{
    LblCustLimit->setText(MoneyFmt(Data.CustLimit));
    DisplayCustFund(LblBeforeBFund, Data.BalanceBefore);
    DisplayCustFund(LblBeforeAFund, Data.BeforeModify.BalanceAfter);
    DisplayCustFund(LblBeforeCFund, Data.BeforeModify.BalanceCurrent);
    DisplayCustFund(LblAfterAFund, Data.AfterModify.BalanceAfter);
    DisplayCustFund(LblAfterCFund, Data.AfterModify.BalanceCurrent);
    LblBeforeChange->setText(MoneyFmt(Data.BeforeModify.BalanceChange));
    LblAfterChange->setText(MoneyFmt(Data.AfterModify.BalanceChange));
    const QIcon icon = style()->standardIcon(Warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation);
    // The size matches the fixed 48 by 48 of Image1.
    Image1->setPixmap(icon.pixmap(48, 48));
    // Only a stored document that was changed has a state after the change; a new one has
    // none before it either.
    GrpAfter->setVisible(!Data.NewDoc && Data.Modified);
    // A new document therefore shows neither group, a stored one without changes shows the first,
    // and a stored and modified one shows both.
    GrpBefore->setVisible(!Data.NewDoc);
    LblLimitWords->setText(Data.Words);
    LblLimitWords->setVisible(!Data.Words.isEmpty());
    // Must follow the visibility changes above, so that the window is sized for the groups and
    // words that remain.
    adjustSize();
}

QString FormatCustFund(Money Value)
{
    // The side is reduced to -1, 0 or 1, so the word and the sign of the amount below come from
    // the same decision.
    const int side = Value < Money() ? -1 : Value > Money() ? 1 : 0;
    const QString key = side < 0 ? QStringLiteral("Debit") : side > 0 ? QStringLiteral("Credit") : QString();
    // The key doubles as the text when there is no AppBaseHelper to look it up. At zero the key is
    // empty and the lookup is skipped.
    const QString text = key.isEmpty() || !AppBaseHelper ? key : AppBaseHelper->GlobalTexts_(key);
    // A negative balance is negated because its side word already carries the sign: -150 becomes
    // the amount 150 followed by the debit text. At zero the result ends in the blank.
    return MoneyFmt(side < 0 ? Money() - Value : Value) + QLatin1Char(' ') + text;
}

void DisplayCustFund(QLabel *Label, Money Value)
{
    if (!Label)
        return;
    Label->setText(FormatCustFund(Value));
    // Black is set explicitly for zero, otherwise a label used before would keep the red or green
    // of its last value.
    salesdialogs::setTextColour(Label, Value < Money() ? QColor(Qt::red) : Value > Money() ? QColor(Qt::darkGreen)
                                                                              : QColor(Qt::black));
}

// ---------------------------------------------------------------- hooks

void ShowInvoiceProfit(QWidget *Owner, Money Cost, Money Net)
{
    auto *f = salesdialogs::makeDialog<TSale_FrmInvoiceProfit>(QStringLiteral("TSale_FrmInvoiceProfit"), Owner);
    if (!f)
        return;
    // The figures must be in place before runModal, which returns after the form has been freed.
    f->SetData(Cost, Net);
    salesdialogs::runModal(f, Owner);
}

void ShowCustOverlimitDialog(QWidget *Owner, const TCustBalanceDoc &Data)
{
    auto *f = salesdialogs::makeDialog<TSale_FrmCustOverlimit>(QStringLiteral("TSale_FrmCustOverlimit"), Owner);
    if (!f)
        return;
    f->ShowData(Data, true);
    salesdialogs::runModal(f, Owner);
}

// Uses the same window as ShowCustOverlimitDialog, but as plain information about the balance.
void ShowCustFundDataDialog(QWidget *Owner, const TCustBalanceDoc &Data)
{
    auto *f = salesdialogs::makeDialog<TSale_FrmCustOverlimit>(QStringLiteral("TSale_FrmCustOverlimit"), Owner);
    if (!f)
        return;
    f->ShowData(Data, false);
    // The constructor gives the box a title about passing the credit limit, which would be untrue
    // here, so it is blanked before the window opens.
    f->GroupBox1->setTitle(QString());
    f->setWindowTitle(QString());
    salesdialogs::runModal(f, Owner);
}

// The names registered here must equal those the Show functions pass to makeDialog. With a
// mismatch the form is not found and the hook quietly shows nothing.
void RegisterSaleProfitForms()
{
    RegisterFormClass<TSale_FrmInvoiceProfit>(QStringLiteral("TSale_FrmInvoiceProfit"), false,
                                              QStringLiteral("TBaseForm"));
    RegisterFormClass<TSale_FrmCustOverlimit>(QStringLiteral("TSale_FrmCustOverlimit"), false,
                                              QStringLiteral("TBaseForm"));
    SalePurchHooks::DoShowInvoiceProfit = ShowInvoiceProfit;
    SalePurchHooks::DoShowCustOverlimitDialog = ShowCustOverlimitDialog;
    SalePurchHooks::DoShowCustFundDataDialog = ShowCustFundDataDialog;
}
