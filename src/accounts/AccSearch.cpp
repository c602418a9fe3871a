/*
 * Turns search parameters into SQL conditions on the account table and reads the rows back as
 * results. FillCondsList is the shared step: TAccItemSearch adds code and name conditions to its
 * output, while TAccountsSearchList adds the name typed so far and builds a full statement.
 * SearchForAccount starts the dialog with one global parameter object, so criteria left there
 * carry over to the next call. FDoSearchForAcc must be installed before that call.
 */
#include "accounts/AccSearch.h"

#include "documents/DocHelper.h"
#include "foundation/SqlTemplates.h"

std::unique_ptr<TAccItemSearchParams> GlobAccSearchParams;
TDoSearchForAcc FDoSearchForAcc;

TAccItemSearchParams::TAccItemSearchParams()
{
    if (FDocHelper) {
        bool ok = false;
        // A missing, non-numeric or out-of-range setting leaves the inherited default method,
        // since the number is cast to the enum only from nsmStartWith to nsmActualValue.
        const int n = FDocHelper->SettingValue(QStringLiteral("AccNameSrcType")).trimmed().toInt(&ok);
        if (ok && n >= nsmStartWith && n <= nsmActualValue)
            NameSearchType = TNameSearchMethode(n);
    }
}

void TAccItemSearchParams::DoCopy(const TSearchParams &Src, TSearchParams &Dst) const
{
    // The base copies its own fields first; the account fields follow only when both sides are
    // account parameters.
    TSearchParams::DoCopy(Src, Dst);
    auto *s = dynamic_cast<const TAccItemSearchParams *>(&Src);
    auto *d = dynamic_cast<TAccItemSearchParams *>(&Dst);
    if (!s || !d)
        return;
    d->IsUsed = s->IsUsed;
    d->AllowedNat = s->AllowedNat;
    d->CodeLen = s->CodeLen;
    d->IsParent = s->IsParent;
    d->CurrencyId = s->CurrencyId;
    d->OrderCode = s->OrderCode;
}

void FillCondsList(const TAccItemSearchParams &Params, QStringList &Conds)
{
    Conds.clear();
    if (Params.AllowedNat) {
        QString list;
        // Tests one bit per nature; each match appends its number and a comma. For natures
        // numbered 1 and 2 the text grows to "1,2,", and the last comma then becomes a blank:
        // "(Nature IN (1,2 ))".
        for (int n = anGoodsEnd; n <= anOther; ++n)
            if (Params.AllowedNat & AccNatBit(TAccountNature(n)))
                list += QString::number(AccNatureToInt(TAccountNature(n))) + QLatin1Char(',');
        list[list.size() - 1] = QLatin1Char(' ');
        Conds << QStringLiteral("(Nature IN (%1))").arg(list);
    }
    if (!Params.OrderCode.isEmpty())
        Conds << QStringLiteral("(OrderCode LIKE '%1%')").arg(TBaseSearch::EscapeLikeText(Params.OrderCode));
    if (Params.CurrencyId)
        Conds << QStringLiteral("(CurId=%1)").arg(Params.CurrencyId);
    // nbNull adds neither condition, so leaves and parents both match.
    if (Params.IsParent == nbFalse)
        Conds << QStringLiteral("(SubCount=0)");
    else if (Params.IsParent == nbTrue)
        Conds << QStringLiteral("(SubCount>0)");
    if (Params.IsUsed != nbNull)
        Conds << QStringLiteral("(Used=%1)").arg(Params.IsUsed == nbTrue ? 1 : 0);
}

// ---- search results --------------------------------------------------------------------

void TAccSearchResult::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBaseSearchResult::LoadFromRecordSet(Rs);
    // A condition-only search selects just AccountId, so there are no account columns to read.
    if (Rs->FieldsCount() < 10)
        return;
    FAttrs.Read(Rs);
}

void TAccSearchResult::CopyFields(const TAbstractBiNames *Src)
{
    TBaseSearchResult::CopyFields(Src);
    if (auto *s = dynamic_cast<const TAccSearchResult *>(Src)) {
        FAttrs = s->FAttrs;
    } else if (auto *a = dynamic_cast<const TCustomAccount *>(Src)) {
        // An account chosen in a tree is handed on as a search result.
        FAttrs.OrderCode = a->OrdCode();
        FAttrs.IsUsed = a->IsUsed();
        FAttrs.Nature = a->Nature();
        FAttrs.CodeLen = a->CodeLen();
        FAttrs.SubCount = a->SubCount();
        FAttrs.CurrencyId = a->CurrencyId();
    }
}

// ---- the account search ------------------------------------------------------------------

QString TAccItemSearch::GetFields()
{
    if (CondOnly())
        return QStringLiteral("AccountId");
    return QStringLiteral("AccountId, AccountCode, AccountNameA, AccountNameL, OrderCode, Used, Nature, CodeLen, "
                          "SubCount, CurId");
}

void TAccItemSearch::BuildConds()
{
    FConds.clear();
    // An id or an exact code names the account by itself: both branches return before the
    // parameters are added, so a nature or currency filter cannot hide it.
    if (FSearchType == sistId) {
        FConds << QStringLiteral("(AccountId=%1) ").arg(FSearchId);
        return;
    }
    if (FSearchType == sistCode) {
        FConds << MakeCodeCond(QStringLiteral("AccountCode"), FItemCode, true, false);
        return;
    }
    const bool advanced = GetAdvanced();
    QStringList params;
    FillCondsList(*AccParams(), params);
    FConds << params;
    if (!FItemCode.trimmed().isEmpty())
        FConds << MakeCodeCond(QStringLiteral("AccountCode"), FItemCode, false, advanced);
    if (!FItemName.trimmed().isEmpty())
        FConds << MakeNameCond(QStringLiteral("AccountName") + QLatin1Char(LangChars[WorkLang]), FItemName,
                               FSearchParams->NameSearchType, FSearchParams->NameSearchParams);
}

// ---- the list proposed while typing ---------------------------------------------------------

TAccountsSearchList::TAccountsSearchList()
{
    FParams.AllowedNat = AccNatBit(anNormal);
    FParams.IsParent = nbFalse;
    FParams.CurrencyId = 1;
    FParams.IsUsed = nbNull;
}

QString TAccountsSearchList::GetSql(const QString &SearchValue)
{
    QStringList conds;
    // FillCondsList empties the list, so the name condition has to be added after it.
    FillCondsList(FParams, conds);
    conds << TBaseSearch::MakeNameCond(QStringLiteral("AccountName$LangChar"), SearchValue, FParams.NameSearchType,
                                       FParams.NameSearchParams);
    TCacheListAccounts fields;
    QString sql = fields.GetListSql(TBaseSearch::CondsListToString(conds), QStringLiteral("AccountName$LangChar"));
    // The placeholder stands in the condition and in the sort column alike; one replacement here
    // puts the current language letter into both.
    return sql.replace(QStringLiteral("$LangChar"), QString(LangChar()));
}

std::unique_ptr<TAbstractRecordSet> TAccountsSearchList::CreateRecSet(const QString &Sql)
{
    return DocListRecSet(Sql);
}

void SearchForAccount(QWidget *Owner, const TSearchResultEvent &CallBack)
{
    if (!FDoSearchForAcc)
        throw ESearchForAccError("No FDoSearchForItems");
    if (!GlobAccSearchParams)
        GlobAccSearchParams = std::make_unique<TAccItemSearchParams>();
    // These are set on each call because the object is shared: an earlier caller's callback or
    // selection mode would otherwise still be in force.
    GlobAccSearchParams->ConditionOnly = false;
    GlobAccSearchParams->AllowSelection = false;
    GlobAccSearchParams->CallBack = CallBack;
    FDoSearchForAcc(Owner, *GlobAccSearchParams);
}
