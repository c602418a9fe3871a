/*
 * Shows an account's entries as a grid whose amount columns are known only once the data is there,
 * with debit columns, credit columns and a total for each side. GetSql supplies two statements:
 * the rows, which CreatRepData puts into grid order, and NamesSql, which OnGetDataComplete reads
 * to build one column per name. OnGetDataComplete then leaves the two side positions in SumCol1
 * and SumCol2, from which RepGridColsChanged works out the heading spans. GetSql must therefore
 * run before the other steps. The sub-accounts report reuses this path and changes the account
 * choice, the statement and its identity.
 */
#include "reports/accounts/FrmRepAnalytic.h"

#include <QCheckBox>
#include <QStringList>

#include <cmath>

#include "accounts/AccCacheLists.h"
#include "accounts/LedgerQueries.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// Arabic text is taken for loArabic alone; every other language gets the Latin one. Both literals
// are read as UTF-8, so the source must stay in that encoding.
QString anTxt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// The reserved ids of the side totals among the columns.
constexpr qint64 DebitTotalId = 65534, CreditTotalId = 65535;

} // namespace

TAcc_FrmRepAccOthersAnalytic::TAcc_FrmRepAccOthersAnalytic(QWidget *AOwner) : TAcc_FrmRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepAccOthersAnalytic"));
    // Qt deletes the window when it closes, so a pointer kept elsewhere does not outlive that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the date and entry number columns exist at first, under one heading and one footer
    // cell; the amount columns are added with the data.
    CreateAccRepControls(2, {{0, 1}}, {{0, 1}});
    for (int c : {0, 1})
        DetailsGrid->Columns()->Items(c)->SetAlignment(vcaCenter);
    Period->ChkFrom->setChecked(true);
    Period->ChkTo->setChecked(true);
}

void TAcc_FrmRepAccOthersAnalytic::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 133;
    ADesignLang = loLatin;
}

QString TAcc_FrmRepAccOthersAnalytic::ReportTitle() const
{
    return anTxt(Lang(), "Accounts Analysis", "تحليل الحسابات");
}

void TAcc_FrmRepAccOthersAnalytic::LoadFormStrings()
{
    const TLangOption l = Lang();
    setWindowTitle(ReportTitle());
    HeaderGrid->SetColsCaptions(
        {anTxt(l, "Entry", "القيد"), FormMsg(this, QStringLiteral("Debit"), "Debit", "مدين"),
         FormMsg(this, QStringLiteral("Credit"), "Credit", "دائن")});
    // The captions are read back and padded to two, so amount captions already shown survive a
    // reload of the texts.
    QStringList caps = DetailsGrid->ColsCaptions();
    while (caps.size() < 2)
        caps << QString();
    caps[0] = anTxt(l, "Entry date", "تاريخ القيد");
    caps[1] = anTxt(l, "Entry No.", "رقم القيد");
    DetailsGrid->SetColsCaptions(caps);
    // OnGetDataComplete reads this cell back as the caption of the rebuilt footer.
    SetFooterText(0, anTxt(l, "Total", "الاجمـــالي"));
    TAcc_FrmRepGrid::LoadFormStrings();
}

QString TAcc_FrmRepAccOthersAnalytic::GetSql()
{
    QString sql;
    // An empty statement stands for "nothing to show"; CreatRepData answers it with null.
    if (!RepAccount || !RepAccOtherAnalyticCols(Fd, Td, RepAccount, sql, NamesSql))
        return QString();
    return sql;
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepAccOthersAnalytic::CreatRepData(const QString &Sql)
{
    if (Sql.isEmpty() || !AppBaseEngine)
        return nullptr;
    // The statement gives the document, the entry number, the date and the description,
    // then the amounts: the rows are put in the window's order.
    std::unique_ptr<TMemoryRecordSet> src = AppBaseEngine->CreateMemRecordSet(Sql);
    if (!src || src->FieldsCount() < 4)
        return src;
    // Four leading fields precede the amounts. With 7 source fields there are 3 amounts and 6
    // output fields: source 4 to 6 become 2 to 4, and the document goes to 5. The description is
    // dropped.
    const int amounts = src->FieldsCount() - 4;
    auto out = std::make_unique<TMemoryRecordSet>();
    out->SetFieldsCount(amounts + 3);
    out->SetFieldType(0, ftInteger);
    out->SetFieldType(1, ftString);
    for (int a = 0; a < amounts; ++a)
        out->SetFieldType(2 + a, ftNumeric);
    out->SetFieldType(amounts + 2, ftInt64);
    const qint64 n = src->RowCount();
    out->SetRowCount(n);
    for (qint64 r = 0; r < n; ++r) {
        out->SetValue(r, 0, src->GetValue(r, 2));
        out->SetValue(r, 1, src->GetValue(r, 1));
        for (int a = 0; a < amounts; ++a)
            out->SetValue(r, 2 + a, src->GetValue(r, 4 + a));
        // The document id comes after the last amount, so its index moves with the number of
        // amounts.
        out->SetValue(r, amounts + 2, src->GetValue(r, 0));
    }
    return out;
}

QString TAcc_FrmRepAccOthersAnalytic::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    if (ACol == 0) {
        // The date is held as a day number; zero, a negative or an unreadable value shows as
        // blank.
        const int day = Value.toInt();
        return day > 0 ? DateToStr(day, 0) : QString();
    }
    if (ACol == 1)
        return Value.toString();
    return MoneyFmt(Money::fromString(Value.toString()));
}

void TAcc_FrmRepAccOthersAnalytic::OnGetDataComplete()
{
    TAcc_FrmRepGrid::OnGetDataComplete();
    // Zero keeps RepGridColsChanged from spanning amount headings until the new positions are
    // known.
    SumCol1 = SumCol2 = 0;
    // The columns of the last display go; the entry's two stay.
    const QString total = FooterText(0);
    DetailsGrid->SetColCount(2);
    FooterGrid->SetColCount(1);
    const int w = DetailsGrid->Columns()->Items(0)->Width();
    QStringList detailCaps = DetailsGrid->ColsCaptions().mid(0, 2);
    QStringList footerCaps = {total};
    FFooter = footerCaps;

    QStringList names;
    QList<qint64> ids;
    if (!NamesSql.isEmpty() && AppBaseEngine)
        if (std::unique_ptr<TMemoryRecordSet> rs = AppBaseEngine->CreateMemRecordSet(NamesSql))
            for (qint64 r = 0; r < rs->RowCount(); ++r) {
                ids << rs->GetValue(r, 0).toLongLong();
                names << rs->GetValue(r, 1).toString();
            }
    const int p = int(ids.indexOf(DebitTotalId));
    int q = int(ids.indexOf(CreditTotalId));
    // Name i becomes detail column i + 2 by position alone, so the names must come in the same
    // order as the amounts of the rows statement.
    for (int i = 0; i < names.size(); ++i) {
        const int c = DetailsGrid->ColCount();
        DetailsGrid->SetColCount(c + 1);
        DetailsGrid->Columns()->Items(c)->SetWidth(w);
        DetailsGrid->Columns()->Items(c)->SetAlignment(vcaRightJustify);
        detailCaps << names[i];
        const int f = FooterGrid->ColCount();
        FooterGrid->SetColCount(f + 1);
        FooterGrid->Columns()->Items(f)->SetWidth(w);
        FooterGrid->Columns()->Items(f)->SetAlignment(vcaRightJustify);
        footerCaps << QString();
    }
    DetailsGrid->SetColsCaptions(detailCaps);

    const QString entry = HeaderText(0);
    // Cutting back to one column drops the side headings of the last display; a side is headed
    // only if its total is among the ids.
    HeaderGrid->SetColCount(1);
    QStringList headerCaps = {entry};
    if (p >= 0)
        headerCaps << FormMsg(this, QStringLiteral("Debit"), "Debit", "مدين");
    if (q >= 0)
        headerCaps << FormMsg(this, QStringLiteral("Credit"), "Credit", "دائن");
    HeaderGrid->SetColCount(int(headerCaps.size()));
    for (int i = 1; i < headerCaps.size(); ++i)
        HeaderGrid->Columns()->Items(i)->SetWidth(w);
    HeaderGrid->SetColsCaptions(headerCaps);

    // The first footer cell covers two detail columns, so the sum of column c belongs in cell c -
    // 1.
    for (int c = 2; c < DetailsGrid->ColCount(); ++c)
        footerCaps[c - 1] = AccMoneyText(DataColSum(c));
    FooterGrid->SetColsCaptions(footerCaps);
    FFooter = footerCaps;
    SetRepGrid(DetailsGrid);

    // A missing side borrows the other's position. With ids 10, 65534, 20, 65535, p is 1 and q is
    // 3, giving SumCol1 3 and SumCol2 5: debit spans columns 2 to 3, credit 4 to 5. With a debit
    // side only, both end at the debit total.
    if (q == -1)
        q = p;
    SumCol1 = (p >= 0 ? p : q) + 2;
    SumCol2 = q + 2;
    // Must follow the setting of SumCol1 and SumCol2, since the spans are computed from them.
    RepGridColsChanged();
    FitGridCols();
}

void TAcc_FrmRepAccOthersAnalytic::RepGridColsChanged()
{
    if (!DetailsGrid)
        return;
    HeaderSpans = {{0, 1}};
    if (SumCol1 != 0) {
        if (HeaderGrid->ColCount() > 1)
            HeaderSpans << qMakePair(2, SumCol1);
        if (HeaderGrid->ColCount() > 2)
            HeaderSpans << qMakePair(SumCol1 + 1, SumCol2);
    }
    FooterSpans = {{0, 1}};
    // Past the first cell, footer cell i lies under the single detail column i + 1.
    for (int i = 1; i < FooterGrid->ColCount(); ++i)
        FooterSpans << qMakePair(i + 1, i + 1);
    TAcc_FrmRepGrid::RepGridColsChanged();
}

void TAcc_FrmRepAccOthersAnalytic::SetRepStyle(TRepStyle &RepStyle)
{
    TAcc_FrmRepGrid::SetRepStyle(RepStyle);
    RepStyle.MultyRowPages = true;
}

void TAcc_FrmRepAccOthersAnalytic::CreateFooterBand(report::TVR_Section *Sec, double H)
{
    // The base class sees only the first span while it builds the band, and the full list is put
    // back for the grid. The printed amounts are answered by RepReadTextField instead.
    const QList<QPair<int, int>> all = FooterSpans;
    FooterSpans = all.mid(0, 1);
    TAcc_FrmRepGrid::CreateFooterBand(Sec, H);
    FooterSpans = all;
}

QString TAcc_FrmRepAccOthersAnalytic::RepReadTextField(int FieldCode)
{
    // Under an amount column c the report prints text 5000 + c: the total of footer cell
    // c - 1.
    if (FieldCode > 5001 && FieldCode <= 6000) {
        // Code 5002 means column 2 and so footer cell 1. A column beyond the footer prints
        // nothing.
        const int c = FieldCode - 5000;
        return c - 1 < FooterGrid->ColCount() ? FooterText(c - 1) : QString();
    }
    return TAcc_FrmRepGrid::RepReadTextField(FieldCode);
}

// ---- the children of a main account ----------------------------------------------------------

TAcc_FrmRepAccChildrenAnalytic::TAcc_FrmRepAccChildrenAnalytic(QWidget *AOwner)
    : TAcc_FrmRepAccOthersAnalytic(AOwner)
{
    // Runs after the base constructor and so replaces the object name set there.
    setObjectName(QStringLiteral("Acc_FrmRepAccChildrenAnalytic"));
}

void TAcc_FrmRepAccChildrenAnalytic::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId,
                                                    TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 134;
    ADesignLang = loLatin;
}

QString TAcc_FrmRepAccChildrenAnalytic::ReportTitle() const
{
    return anTxt(Lang(), "Sub-accounts Analysis", "تحليل الحسابات الفرعية");
}

void TAcc_FrmRepAccChildrenAnalytic::TreeItemChanged(TCustomAccount *Item)
{
    // Clearing comes first, so that picking a leaf or nothing does not keep the former main
    // account.
    ClearSelection();
    if (Item && Item->SubCount() != 0)
        SelectAccount(Item, Lang());
}

// Fills the same NamesSql as the base report, so the inherited steps work only if the rows keep
// the same layout: four leading fields, then the amounts.
QString TAcc_FrmRepAccChildrenAnalytic::GetSql()
{
    QString sql;
    // The children are found by the order code of the main account (their order codes
    // begin with it; the account code need not).
    if (!RepAccount || !RepAccChildrenAnalyticCols(Fd, Td, rAccCodeOrder, sql, NamesSql))
        return QString();
    return sql;
}

void RegisterAnalyticReportForms()
{
    // The key is a plain string, so renaming the class does not change it.
    RegisterFormClass<TAcc_FrmRepAccOthersAnalytic>(QStringLiteral("TAcc_FrmRepAccOthersAnalytic"), true);
    RegisterFormClass<TAcc_FrmRepAccChildrenAnalytic>(QStringLiteral("TAcc_FrmRepAccChildrenAnalytic"), true);
}
