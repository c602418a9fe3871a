/*
 * Runs the list of single sales documents over a period, for one branch or, in the variant, with a
 * list that also offers all branches. FormCreate fills the filter lists and registers refills for
 * a change of language; ReadFilters later copies the choices into the id fields, from which GetSql
 * builds the query. BranchId is shared state: CmbBranchesClick sets it too, and the refill of the
 * men depends on it. The variant differs in its form id and in how it loads and adjusts the
 * branches.
 */
#include "reports/sales/FrmRepSalesTrans.h"

#include <QComboBox>
#include <QLabel>

#include "appcore/AppBaseHelper.h"
#include "controls/ComboValues.h"
#include "foundation/DbObject.h"
#include "reports/common/RepFilters.h"
#include "trade/SalesRepSql.h"

TSale_FrmRepSalesTrans::TSale_FrmRepSalesTrans(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    PanPayment = AddFilterPanel("PanPayment");
    CmbPayment = AddLabelCombo(PanPayment, LblPayment, "LblPayment", "CmbPayment", 130);
    CmbInvType = AddLabelCombo(PanPayment, LblInvType, "LblInvType", "CmbInvType", 110);
    PanSelector = AddFilterPanel("PanSelector");
    CmbFlags = AddLabelCombo(PanSelector, Lbl_Flags, "Lbl_Flags", "CmbFlags", 130);
    Panel1 = AddFilterPanel("Panel1", 1);
    CmbMenType = AddLabelCombo(Panel1, LblMenType, "LblMenType", "CmbMenType", 90);
    LblMenType->hide();
    CmbMen = AddLabelCombo(Panel1, Label1, "Label1", "CmbMen", 160);
    Panel2 = AddFilterPanel("Panel2", 1);
    cmbStore = AddLabelCombo(Panel2, lblStore, "lblStore", "cmbStore", 150);
    // The entries of the kinds of men take these texts in the window's language.
    LblAll = new QLabel(QStringLiteral("All"), Panel1);
    LblAll->setObjectName(QStringLiteral("LblAll"));
    LblSalesmen = new QLabel(QStringLiteral("Salesmen"), Panel1);
    LblSalesmen->setObjectName(QStringLiteral("LblSalesmen"));
    LblCashier = new QLabel(QStringLiteral("Cashier"), Panel1);
    LblCashier->setObjectName(QStringLiteral("LblCashier"));
    for (QLabel *l : {LblAll, LblSalesmen, LblCashier})
        l->hide();
    LblBranch->setText(QStringLiteral("Branch :"));
    LblPayment->setText(QStringLiteral("Payment :"));
    LblInvType->setText(QStringLiteral("Type :"));
    Lbl_Flags->setText(QStringLiteral("Monitoring centre"));
    Label1->setText(QStringLiteral("Salesman"));
    lblStore->setText(QStringLiteral("Store :"));

    MakeGrid({72, 92, 104, 62, 134, 62, 80, 66, 66, 80, 70, 80, 80, 74, 70, 66},
             {"Code.", "Date", "Document Type", "Cust. Code", "Customer Name", "Payment", "Total", "Disc.", "Adds", "Net",
              "Vat", "Req", "Paid", "Cahs", "Cards", "Other"});
    SetColKind(1, rkDate);
    SetColKind(5, rkPayName);
    // Columns 6 to 15 run from Total to Other; the sixteen widths and sixteen captions above have
    // to stay in step with these numbers.
    SetMoneyCols(6, 15);
    SetFooterCols(6, 15);
    SetNegativeRow(6, rrWhiteOnRed);
    SetHeaderHeight(3, 1);

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so selecting
    // entries in FormCreate does not load the men.
    for (QComboBox *c : {CmbBranches, CmbMenType, cmbStore})
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { CmbBranchesClick(); });
}

void TSale_FrmRepSalesTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3052;
    ADesignLang = loLatin;
}

void TSale_FrmRepSalesTrans::FormCreate()
{
    TRepGridWindow::FormCreate();
    // The kinds are named by hidden labels of the window's texts, loaded before a refill.
    auto fillMenTypes = [this] {
        repfilt::FillMenTypes(CmbMenType, LblAll->text(), LblSalesmen->text(), LblCashier->text());
    };
    fillMenTypes();
    RefillOnLangChange(CmbMenType, fillMenTypes);
    LoadBranches();
    AdjustBranches();
    if (CmbPayment->count() == 0)
        LoadPayments();
    CmbPayment->setCurrentIndex(0);
    repfilt::FillSalesKinds(CmbInvType);
    RefillOnLangChange(CmbInvType, [this] { repfilt::FillSalesKinds(CmbInvType); });
    if (!MultiBranch) {
        // A branch's user reports on that branch: the choice is not offered.
        PanBranch->hide();
        // This looks for an entry of the filled list, so it follows LoadBranches; without an
        // AppBaseHelper the value looked for is 0.
        SetComboValue(CmbBranches, AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0);
    }
    repfilt::FillUserStores(cmbStore, Lang());
    RefillOnLangChange(cmbStore, [this] { repfilt::FillUserStores(cmbStore, Lang()); });
    // The men come with a branch chosen; until then the list stays empty.
    RefillOnLangChange(CmbMen, [this] {
        // A filled list is rebuilt for the BranchId last stored by a click or by ReadFilters.
        if (CmbMen->count() > 0)
            repfilt::FillMen(CmbMen, BranchId, repfilt::ComboId(CmbMenType));
    });
    LoadFlags();
    FCreated = true;
}

void TSale_FrmRepSalesTrans::LoadBranches() { repfilt::FillUserBranches(CmbBranches, false); }

void TSale_FrmRepSalesTrans::LoadPayments() { repfilt::FillPayTypes(CmbPayment); }

void TSale_FrmRepSalesTrans::LoadFlags() { repfilt::FillFlags(CmbFlags, Lang()); }

void TSale_FrmRepSalesTrans::CmbBranchesClick()
{
    // Stored first because FillMen needs it here and the language refill uses it later.
    BranchId = repfilt::ComboId(CmbBranches);
    repfilt::FillMen(CmbMen, BranchId, repfilt::ComboId(CmbMenType));
    // Leaves no man selected, as the one chosen before may not belong to the new branch or kind.
    CmbMen->setCurrentIndex(-1);
}

void TSale_FrmRepSalesTrans::ReadFilters()
{
    BranchId = repfilt::ComboId(CmbBranches);
    StoreId = repfilt::ComboId(cmbStore);
    FlagId = repfilt::ComboId(CmbFlags);
    ManId = repfilt::ComboId(CmbMen);
    // Indexes, not ids: payment type n is the entry at index n, kind n the entry at n.
    PayId = qMax(0, CmbPayment->currentIndex());
    // With no selection the index is -1, which becomes 0, no condition.
    TransTypeId = qMax(0, CmbInvType->currentIndex());
}

QString TSale_FrmRepSalesTrans::GetSql()
{
    // The six ids are plain ints, so a swapped pair would compile and filter by the wrong field;
    // ManId comes third among them and FlagId last.
    return SalesEngine::GetRepSalesTransSql(Fd, Td, BranchId, StoreId, ManId, PayId, TransTypeId, FlagId);
}

QString TSale_FrmRepSalesTrans::HeaderText(int Code)
{
    switch (Code) {
    case 10: return repfilt::LabelValue(LblBranch, CmbBranches);
    case 12:
        // Each pair ties a condition to its combo: with StoreId 4, PayId 2 and the rest 0, only
        // the store and payment conditions hold.
        return repfilt::FilterLine({{ManId > 0, CmbMen},
                                    {StoreId > 0, cmbStore},
                                    {FlagId > 0, CmbFlags},
                                    {PayId > 0, CmbPayment},
                                    {TransTypeId > 0, CmbInvType}});
    default: return TRepGridWindow::HeaderText(Code);
    }
}

void TSale_FrmRepSalesTrans::LangChanged()
{
    if (FCreated) {
        PayList = repfilt::PayTypeNames();
        repfilt::ReloadKeepIndex(CmbBranches, [this] { LoadBranches(); });
        repfilt::ReloadKeepIndex(CmbPayment, [this] { LoadPayments(); });
        // isHidden looks at the combo's own state, so the flags are also reloaded while just the
        // window is out of sight.
        if (!CmbFlags->isHidden())
            repfilt::ReloadKeepIndex(CmbFlags, [this] { LoadFlags(); });
    }
    TRepGridWindow::LangChanged();
}

void TSale_FrmRepSalesTransB::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // The base call also sets module 3 and the language; 3053 must overwrite its 3052 afterwards.
    TSale_FrmRepSalesTrans::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 3053;
}

void TSale_FrmRepSalesTransB::LoadBranches() { repfilt::FillUserBranches(CmbBranches, true); }

// FormCreate calls this after LoadBranches, so the list ends up enabled whatever the load did to
// it.
void TSale_FrmRepSalesTransB::AdjustBranches() { CmbBranches->setEnabled(true); }
