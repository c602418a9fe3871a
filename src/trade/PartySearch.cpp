/*
 * Turns the filters of a party search into SQL conditions and ties that search to a combo box. The
 * helper's InitializeParams settles whether customers or suppliers are wanted; CreateSearch and
 * CreateComboList copy that choice with the branch and types, so it has to be set before they run.
 * BuildConds has three paths: an id search and a code search return early, and the general search
 * goes on to name, phone and the other filters.
 */
#include "trade/PartySearch.h"

#include <QRegularExpression>

#include "appcore/AppBaseEngine.h"
#include "controls/MultiColComboBox.h"
#include "foundation/SqlTemplates.h"
#include "trade/Customer.h"
#include "trade/TradeSql.h"

namespace {

// A typed LIKE pattern: as typed (its "%" and "_" are the user's wild cards) when it holds
// a "%", else matched anywhere (Both) or at the start, its own characters matching
// themselves. Quotes and backslashes never end the literal.
QString PartyLikePattern(const QString &Typed, bool Both)
{
    // Typed "12%" stays as it is and matches at the start. Typed "12" becomes "%12%" with Both and
    // "12%" without.
    if (Typed.contains(QLatin1Char('%')))
        return EscapeSqlText(Typed);
    const QString t = TBaseSearch::EscapeLikeText(Typed);
    return Both ? QLatin1Char('%') + t + QLatin1Char('%') : t + QLatin1Char('%');
}

bool IsPartyNumber(const QString &Text)
{
    // Nine digits at most, so the largest value, 999999999, still fits a 32-bit int. The caller
    // writes the text into the statement without quotes, which is why nothing but digits may pass.
    static const QRegularExpression re(QStringLiteral("^\\d{1,9}$"));
    return re.match(Text).hasMatch();
}

} // namespace

// ---- TCustomerSearch -------------------------------------------------------------------

TCustomerSearch::TCustomerSearch(TAbstractDbEngine *Engine) : TBaseSearch(Engine)
{
    // This is read once, at construction, and governs the exact branch condition of the general
    // search. The condition on branch 0 and the own branch asks UseFreeBranchCustomer afresh in
    // BuildConds.
    FDontChkBranch = UseFreeBranchCustomer();
}

std::unique_ptr<TBaseSearchResults> TCustomerSearch::CreatResultsList()
{
    return std::make_unique<TOwnerSearchResults>(this, true);
}

std::unique_ptr<TSearchParams> TCustomerSearch::CreateSearchParams() const
{
    return std::make_unique<TCustomerSearchParams>();
}

QString TCustomerSearch::GetFields()
{
    if (CondOnly())
        return QStringLiteral("CustId");
    // The first twelve columns keep the order that TOwnerSearchResult::LoadFromRecordSet reads by
    // number, so a new column belongs at the end.
    return QStringLiteral("CustId, CustCode, CustNameA, CustNameL, CustPhone, CustTypeId, RgnId, SalesmanId, PListId, "
                          "BranchId, IdentityNo, PersonalCode, TaxFile");
}

void TCustomerSearch::BuildConds()
{
    // Starting from an empty list lets the same search object be run again with other filters.
    FConds.clear();
    if (FIsCustomer)
        FConds << QStringLiteral("(IsCustomer =1) ");
    if (FIsSupplier)
        FConds << QStringLiteral("(IsSupplier=1) ");
    // A branch sees its own customers and those of every branch (0).
    if (!UseFreeBranchCustomer() && !FIsSupplier && FBranchId != 0)
        FConds << QStringLiteral("(BranchId in (0, %1)) ").arg(FBranchId);
    // A chosen type already rules out the others, so the list of excluded types counts only when
    // no type is chosen.
    if (FCustTypeId != 0)
        FConds << QStringLiteral("(CustTypeId=%1) ").arg(FCustTypeId);
    else {
        // Only a list of whole numbers is left out; anything else is not a list of types.
        static const QRegularExpression ids(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
        // "1, 2 ,3" passes and is written as 1,2,3. "1,,2" or "1;2" fails the pattern and adds no
        // condition.
        if (!FExeclueIds.trimmed().isEmpty() && ids.match(FExeclueIds).hasMatch())
            FConds << QStringLiteral("(NOT (CustTypeId IN (%1))) ").arg(FExeclueIds.simplified().remove(QLatin1Char(' ')));
    }
    if (FMainTypeId != 0)
        FConds << QStringLiteral("(CustMainType=%1) ").arg(FMainTypeId);

    // The kind, branch and type conditions above stay in the list for an id or code search; the
    // filters further down are skipped.
    if (FSearchType == sistId) {
        FConds << QStringLiteral("(CustId=%1) ").arg(FSearchId);
        return;
    }
    if (FSearchType == sistCode) {
        const QString code = FItemCode.trimmed();
        const QString t = EscapeSqlText(code);
        // The bracket opened here is closed only after the optional grouping code is added, which
        // keeps all the OR parts in one group. "125" also looks for PersonalCode=125, while "A125"
        // is compared with the text columns alone.
        QString c = SFormat(QStringLiteral("( (CustCode='$T') OR (IdentityNo='$T') OR (CustPhone='$T') OR (CustFax='$T') "
                                           "OR (TaxFile='$T') "),
                            QStringLiteral("$T"), {SqlRaw(t)});
        // The grouping code is a number column: a text that is no number would match every
        // party whose grouping code is 0.
        if (IsPartyNumber(code))
            c += QStringLiteral("OR (PersonalCode=%1) ").arg(code);
        FConds << c + QStringLiteral(") ");
        return;
    }

    const QString code = FItemCode.trimmed();
    if (!code.isEmpty()) {
        // The test for "%" comes before the advanced mode, so a code with a "%" is a LIKE pattern
        // there too and not a regular expression.
        if (code.contains(QLatin1Char('%')))
            FConds << QStringLiteral("(CustCode LIKE '%1') ").arg(EscapeSqlText(code));
        else if (GetAdvanced())
            FConds << QStringLiteral("(CustCode REGEXP '%1') ").arg(EscapeSqlText(code));
        else
            FConds << QStringLiteral("(CustCode LIKE '%1') ").arg(PartyLikePattern(code, true));
    }
    const QString name = FItemName.trimmed();
    // The binary conversion compares bytes, so upper and lower case differ. Both values go in
    // through a single arg call; with two calls, a "%2" inside the first value could be taken for
    // a place to fill.
    if (!name.isEmpty())
        FConds << QStringLiteral("(CONVERT(CustName%1 USING Binary) LIKE '%2') ")
                      .arg(TAppBaseEngine::LangCharNow(), PartyLikePattern(name, true));
    // The identity number is matched from its start, unlike phone and fax: "29" finds 2901 but not
    // 1290.
    if (!FIdentityNo.trimmed().isEmpty())
        FConds << QStringLiteral("(IdentityNo LIKE '%1') ").arg(PartyLikePattern(FIdentityNo.trimmed(), false));
    if (!FCustPhone.trimmed().isEmpty())
        FConds << QStringLiteral("(CustPhone LIKE '%1') ").arg(PartyLikePattern(FCustPhone.trimmed(), true));
    if (!FCustFax.trimmed().isEmpty())
        FConds << QStringLiteral("(CustFax LIKE '%1') ").arg(PartyLikePattern(FCustFax.trimmed(), true));
    // Only the general search gets here. It asks for the exact branch, where the condition above
    // also admits branch 0.
    if (!FDontChkBranch && FIsCustomer && FBranchId != 0)
        FConds << QStringLiteral("(BranchId=%1) ").arg(FBranchId);
    if (FSalesmanId != 0)
        FConds << QStringLiteral("(SalesmanId=%1) ").arg(FSalesmanId);
    // The cast writes the id as an unsigned number, so a negative one such as -1 goes in as
    // 4294967295.
    if (FRegionId != 0)
        FConds << QStringLiteral("(RgnId=%1) ").arg(quint32(FRegionId));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,16}$"));
    // A party must have every bit of the mask. With groups "6", CustGroups 7 matches (7 & 6 = 6)
    // and 4 does not (4 & 6 = 4). Sixteen hexadecimal digits are the most that 64 bits hold.
    if (!FGroups.isEmpty() && FGroups != QLatin1String("0") && hex.match(FGroups).hasMatch())
        FConds << QStringLiteral("((CustGroups & 0x%1)=0x%1) ").arg(FGroups);
    if (FPersonalCode != 0)
        FConds << QStringLiteral("(PersonalCode=%1) ").arg(quint32(FPersonalCode));
    if (FPriceListId != 0)
        FConds << QStringLiteral("(PListId=%1) ").arg(quint32(FPriceListId));
}

// ---- TOwnerSearchGUI -------------------------------------------------------------------

TOwnerSearchGUI::TOwnerSearchGUI(QWidget *Owner, quint32 BranchId, int MainTypeId, int CustTypeId)
    : FOwner(Owner), FBranchId(BranchId), FMainTypeId(MainTypeId), FCustTypeId(CustTypeId)
{
}

// Clears both kinds. The derived classes call this first and then set their own flag; the other
// way round the flag would be lost.
void TOwnerSearchGUI::InitializeParams()
{
    FIsCustomer = false;
    FIsSupplier = false;
}

void TCustomerSearchGUI::InitializeParams()
{
    TOwnerSearchGUI::InitializeParams();
    FIsCustomer = true;
}

void TSupplierSearchGUI::InitializeParams()
{
    TOwnerSearchGUI::InitializeParams();
    FIsSupplier = true;
}

std::unique_ptr<TBaseSearch> TOwnerSearchGUI::CreateSearch()
{
    auto s = MakeSearch<TCustomerSearch>();
    s->FMainTypeId = FMainTypeId;
    s->FCustTypeId = FCustTypeId;
    s->FIsCustomer = FIsCustomer;
    s->FIsSupplier = FIsSupplier;
    // Suppliers belong to every branch.
    s->FBranchId = FIsSupplier ? 0 : int(FBranchId);
    return s;
}

std::unique_ptr<TComboBoxSearch_List> TOwnerSearchGUI::CreateComboList()
{
    // The customer combo serves suppliers as well, so the setters below write the real kind, main
    // type and branch straight into its list.
    auto c = TComboBoxSearch_List::Make<TCustomerComboSearch>(FBranchId, 0, FCustTypeId);
    if (TBaseOwnerSearchList *l = c->List()) {
        l->SetCustTypeId(FCustTypeId);
        l->SetCustMainTypeId(FMainTypeId);
        l->SetIsCustomer(FIsCustomer);
        l->SetIsSupplier(FIsSupplier);
        l->SetBranchId(FIsSupplier ? 0 : FBranchId);
    }
    return c;
}

void TOwnerSearchGUI::SetComboCols(QComboBox *Combo)
{
    auto *mc = qobject_cast<TCustomMultiColCombo *>(Combo);
    if (!mc)
        return;
    if (auto *full = qobject_cast<TMultiColComboBoxFull *>(Combo)) {
        // Clearing first keeps a repeated call from adding the three columns again.
        full->Columns().Clear();
        const int widths[3] = {65, 160, 95};
        for (int i = 0; i < 3; ++i) {
            TListColumn &c = full->Columns().Add();
            c.SetWidth(widths[i]);
            // The code and the phone read left to right; the name in the box's own direction.
            c.SetBiDiMode(i == 1 ? Combo->layoutDirection() : Qt::LeftToRight);
        }
    } else {
        // This kind of box takes a column count and a width function instead of column objects.
        // The widths repeat those of the other branch and should be changed together.
        mc->SetColCount(3);
        mc->OnGetColWidth = [](int ACol) { return ACol == 0 ? 65 : ACol == 1 ? 160 : 95; };
    }
    mc->ReCalcDropDown();
}

void TOwnerSearchGUI::DoSearchForItem(const TSearchResultEvent &CallBack)
{
    // The supplier flag alone decides, so a helper with neither flag set searches customers.
    if (FIsSupplier)
        SearchForSupplier(nullptr, false, CallBack);
    else
        SearchForCustomer(nullptr, false, CallBack);
}
