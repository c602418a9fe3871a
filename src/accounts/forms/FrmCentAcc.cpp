/*
 * Splits the value of one entry line over cost centres. SetOwnerDetItem takes the line, and from
 * then on the grid shows and changes the line's own CostCenters list, with no copy in between, so
 * closing the window undoes nothing. Centres come from the tree by double-click through
 * DoUpdateGridRow, and typed cells go to SetRowCode, SetRowValue or SetRowDiscrip. Values carry
 * the line's sign in the list but are shown and typed without it. CalcBalance must follow each
 * change to the values or to the set of rows, or the total goes stale.
 */
#include "accounts/forms/FrmCentAcc.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/AccCacheLists.h"
#include "accounts/AccDoc.h"
#include "accounts/forms/AccPanelTree.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

Money absMoney(Money V)
{
    return V < Money() ? -V : V;
}

QLineEdit *gridEditor(const char *Name, int MaxLength)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(Name));
    e->setMaxLength(MaxLength);
    return e;
}

} // namespace

TAcc_FrmCentAcc::TAcc_FrmCentAcc(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmCentAcc"));
    // The refusal sound is a replaceable function, so a caller can put another one in its place.
    Beep = [] { QApplication::beep(); };
    QWidget *c = ClientArea();
    EdtAccName = new QLineEdit(c);
    EdtAccName->setObjectName(QStringLiteral("EdtAccName"));
    EdtValue = new QLineEdit(c);
    EdtValue->setObjectName(QStringLiteral("EdtValue"));
    EdtTotal = new QLineEdit(c);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    for (QLineEdit *e : {EdtAccName, EdtValue, EdtTotal})
        e->setReadOnly(true);
    EdtValue->setMaximumWidth(120);
    EdtTotal->setMaximumWidth(120);
    Grid1 = report::NewRepGrid(c, QStringLiteral("Grid1"), {36, 90, 200, 100, 200});
    // The row count is fixed here and does not follow the number of centres. Rows past the last
    // centre stay blank because RowItem answers nullptr for them.
    Grid1->SetRowCount(31);
    Grid1->SetOptions(Grid1->Options() << vgoEditing << vgoTabs);
    Grid1->setMinimumSize(560, 300);
    EdtCode = gridEditor("EdtCode", 30);
    EdtAmount = gridEditor("EdtAmount", 20);
    EdtDiscrip = gridEditor("EdtDiscrip", 100);
    Grid1->Columns()->Items(gcCode)->SetEditor(EdtCode);
    Grid1->Columns()->Items(gcValue)->SetEditor(EdtAmount);
    Grid1->Columns()->Items(gcDiscrip)->SetEditor(EdtDiscrip);
    Tree = new TAccPanelTree(c);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->SetPnelsLayout(plVertical);
    Tree->setMinimumWidth(240);
    BtnOk = new QPushButton(c);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    auto *head = new QHBoxLayout;
    head->addWidget(EdtAccName, 1);
    head->addWidget(EdtValue);
    left->addLayout(head);
    left->addWidget(Grid1, 1);
    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(EdtTotal);
    foot->addWidget(BtnOk);
    left->addLayout(foot);
    auto *outer = new QHBoxLayout(c);
    outer->addLayout(left, 1);
    outer->addWidget(Tree);
    resize(900, 460);

    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TEntryCostCenter *cc = RowItem(ARow);
        if (!cc)
            return;
        switch (ACol) {
        case gcRow: Text = QString::number(ARow); break;
        case gcCode: Text = cc->AccObj()->Code(); break;
        case gcName: Text = cc->AccObj()->GetAL(FLang); break;
        case gcValue: Text = MoneyFmt(absMoney(cc->ValueL())); break;
        case gcDiscrip: Text = cc->Discrip(); break;
        default: break;
        }
    };
    // Rows without a centre take no typing: a centre comes first from the tree.
    Grid1->OnShowEditor = [this](QObject *, int, int ARow, bool &CanShow) { CanShow = RowItem(ARow) != nullptr; };
    // The amount is put into the editor as plain text and not through MoneyFmt, because
    // SetRowValue reads it back with Money::fromString. The sign is dropped here too, as
    // SetRowValue refuses negative input.
    Grid1->OnPutDataToEditor = [this](QObject *Sender, int ACol, int ARow) {
        TEntryCostCenter *cc = RowItem(ARow);
        auto *e = static_cast<QLineEdit *>(Sender);
        e->setText(!cc                  ? QString()
                   : ACol == gcCode     ? cc->AccObj()->Code()
                   : ACol == gcValue    ? absMoney(cc->ValueL()).toString()
                                        : cc->Discrip());
    };
    Grid1->OnGetDataFromEditor = [this](QObject *Sender, int ACol, int ARow) {
        const QString text = static_cast<QLineEdit *>(Sender)->text();
        if (ACol == gcCode)
            SetRowCode(ARow, text);
        else if (ACol == gcValue)
            SetRowValue(ARow, text);
        else if (ACol == gcDiscrip)
            SetRowDiscrip(ARow, text);
    };
    Grid1->OnKeyDown = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) {
        // Delete alone is left to the grid and the editors; only with Ctrl does it remove the row.
        // The key is then set to 0 to mark it as used.
        if (Key == VK::Delete && (Shift & Qt::ControlModifier)) {
            DeleteCurrentRow();
            Key = 0;
        }
    };
    Tree->OnTreeItemDblClicked = [this](QTreeWidget *) { DoUpdateGridRow(Tree->SelectedItem()); };
    connect(BtnOk, &QPushButton::clicked, this, [this] { close(); });
}

void TAcc_FrmCentAcc::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 105;
    ADesignLang = loLatin;
}

// The panel shows accounts by default, so its contents are switched to cost centres before the
// tree is loaded.
void TAcc_FrmCentAcc::FormCreate()
{
    Tree->SetContentsType(taCostCenters);
    Tree->LoadTree();
}

void TAcc_FrmCentAcc::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Cost Centres of the Line", "توزيع السطر على مراكز التكلفة"},
                    {"BtnOk", "OK", "موافق"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Code", "الرقم"},
                    {"Grid1.2", "Cost centre", "مركز التكلفة"},
                    {"Grid1.3", "Amount", "المبلغ"},
                    {"Grid1.4", "Explanation", "البيان"}});
    TBaseForm::LoadFormStrings();
}

// Keeps a plain pointer to the line, which must outlive its use here. A line of -250 gives FSign
// -1 and FAbsValue 250, so the user sees 250 and SetRowValue puts the minus back. The centres are
// loaded before CalcBalance adds them up.
void TAcc_FrmCentAcc::SetOwnerDetItem(TEntryDetItem *Line)
{
    FDetItem = Line;
    const Money v = Line ? Line->ValueL() : Money();
    FSign = v > Money() ? 1 : v < Money() ? -1 : 0;
    FAbsValue = absMoney(v);
    if (Line) {
        Line->CostCenters().Load();
        EdtAccName->setText(Line->AccObj()->GetAL(FLang));
    }
    EdtValue->setText(MoneyFmt(FAbsValue));
    CalcBalance();
    Grid1->update();
}

// Answers nullptr when no line is set, for the header and for the blank rows after the last
// centre. The callbacks and setters rely on this single check before they touch a centre.
TEntryCostCenter *TAcc_FrmCentAcc::RowItem(int GridRow)
{
    const int i = GridRow - Grid1->FixedRows();
    if (!FDetItem || i < 0 || i >= FDetItem->CostCenters().Count())
        return nullptr;
    return FDetItem->CostCenters().Items(i);
}

void TAcc_FrmCentAcc::SetRowCode(int GridRow, const QString &Code)
{
    TEntryCostCenter *cc = RowItem(GridRow);
    const QString code = Code.trimmed();
    // An unchanged code leaves early. Otherwise the duplicate check below would find the row's own
    // centre on the line and beep.
    if (!cc || code.isEmpty() || code == cc->AccObj()->Code())
        return;
    // A centre already on the line, or a code of none, leaves the row as it was.
    TCacheListCostCenters *centres = CostCentersList();
    TCustomAccount *found = centres ? centres->AccByCode(code) : nullptr;
    // The tests run in this order so that LoadByCode, which changes the row, is reached only for a
    // known centre that is not yet on the line.
    if (!found || FDetItem->CostCenters().IndexOfId(found->GetId()) >= 0 || !cc->LoadByCode(code))
        Beep();
    Grid1->update();
}

// Zero is accepted, while unreadable or negative text beeps and changes nothing. The line's sign
// is then applied: on a line of -250 a typed 100 is stored as -100. The stored value is compared
// with the wanted one afterwards, since that is how a refusal by the line shows.
void TAcc_FrmCentAcc::SetRowValue(int GridRow, const QString &Text)
{
    TEntryCostCenter *cc = RowItem(GridRow);
    if (!cc)
        return;
    bool ok = false;
    const Money typed = Money::fromString(Text.trimmed(), &ok);
    if (!ok || typed < Money()) {
        Beep();
        return;
    }
    const Money wanted = FSign < 0 ? -typed : typed;
    cc->AccValue().SetLocalValue(wanted);
    // The line refuses a split past its own value: its last value came back.
    if (cc->ValueL() != wanted)
        Beep();
    CalcBalance();
    Grid1->update();
}

void TAcc_FrmCentAcc::SetRowDiscrip(int GridRow, const QString &Text)
{
    if (TEntryCostCenter *cc = RowItem(GridRow)) {
        cc->SetDiscrip(Text);
        Grid1->update();
    }
}

// The current row decides between replacing and adding. With two centres and one fixed row, a
// double-click while on row 2 replaces the second centre, while on row 9 it adds a third and moves
// to row 3. A centre already on the line is ignored, so no centre appears twice.
void TAcc_FrmCentAcc::DoUpdateGridRow(TCustomAccount *CostCenter)
{
    if (!FDetItem || !CostCenter)
        return;
    const int row = Grid1->CurrentRow();
    TEntryDetItemCCList &list = FDetItem->CostCenters();
    if (list.IndexOfId(CostCenter->GetId()) >= 0)
        return;
    if (TEntryCostCenter *cc = RowItem(row)) {
        cc->LoadById(CostCenter->GetId());
    } else if (list.AddItem(CostCenter->GetId())) {
        Grid1->SetRow(list.Count() - 1 + Grid1->FixedRows());
    }
    CalcBalance();
    Grid1->update();
}

void TAcc_FrmCentAcc::DeleteCurrentRow()
{
    // The editor is closed before the row goes, because the rows below move up and an open editor
    // would then stand over another centre.
    if (Grid1->EditorMode())
        Grid1->SetEditorMode(false);
    const int i = Grid1->CurrentRow() - Grid1->FixedRows();
    if (!RowItem(Grid1->CurrentRow()))
        return;
    FDetItem->CostCenters().Remove(i);
    CalcBalance();
    Grid1->update();
}

void TAcc_FrmCentAcc::CalcBalance()
{
    // The signed values are added first and the sign dropped afterwards: -100 and -50 show as 150,
    // to be compared with the line's value at the top.
    EdtTotal->setText(MoneyFmt(FDetItem ? absMoney(FDetItem->CostCenters().Sum()) : Money()));
}

// Runs the window modally and deletes it on return. By then the line already holds the changes, so
// there is no result to check.
void EditDetItemCostCenters(TEntryDetItem *Line, QWidget *Owner)
{
    std::unique_ptr<TAcc_FrmCentAcc> f(MakeForm<TAcc_FrmCentAcc>(Owner));
    f->SetOwnerDetItem(Line);
    f->exec();
}

void RegisterCentAccForm()
{
    RegisterFormClass<TAcc_FrmCentAcc>(QStringLiteral("TAcc_FrmCentAcc"), false);
}
