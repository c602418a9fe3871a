/*
 * Supplies the posting of a branch's sales and purchases with its SQL, filters and messages. For
 * sales, filter 0 picks the kind of salesman and filter 1 the man; the kind decides which men are
 * listed, and the man goes into the report SQL and the message. Purchases depend on the branch and
 * date alone. RegisterDayPosting makes both post types known, along with the work summary and an
 * upgrade step.
 */
#include "trade/PostDataSale.h"

#include <QVariant>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "documents/DocHelper.h"
#include "documents/tools/DocReportForms.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "trade/SalesEngine.h"
#include "trade/SalesRepSql.h"
#include "trade/TradeSql.h"

namespace {

// The preferred engine wins, then the document helper's, and WorkDbEngine is the last resort.
TAbstractDbEngine *postEngine(TAbstractDbEngine *Preferred)
{
    if (Preferred)
        return Preferred;
    if (FDocHelper && FDocHelper->DbEngine())
        return FDocHelper->DbEngine();
    return WorkDbEngine;
}

// A text stored under the key wins over the built-in ones; a missing or empty one falls back to
// Arabic or Latin by the working language.
QString postText(const QString &Key, const QString &Arabic, const QString &Latin)
{
    const QString t = AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(Key) : QString();
    if (!t.isEmpty())
        return t;
    return WorkLang == loArabic ? Arabic : Latin;
}

// Fills the "%s"/"%S" places of a text in order; places left over stay empty.
QString fillNames(QString Fmt, const QStringList &Args)
{
    int at = 0;
    for (const QString &a : Args) {
        const int s = Fmt.indexOf(QLatin1String("%s"), at, Qt::CaseInsensitive);
        if (s < 0)
            break;
        Fmt.replace(s, 2, a);
        // The search goes on behind the inserted text, so a "%s" inside a name is not filled by
        // the next argument. "%S / %S" with "A%s" and "B" gives "A%s / B".
        at = s + a.size();
    }
    return Fmt;
}

QString langLetter()
{
    return QString(QLatin1Char(LangChars[WorkLang]));
}

} // namespace

// ---- sales -----------------------------------------------------------------------------------

TAbstractDbEngine *TPostDataSale::FEngine = nullptr;

TPostDataSale::TPostDataSale() = default;

std::unique_ptr<TDbObject> TPostDataSale::CreateDbe()
{
    return std::make_unique<TDbObject>(postEngine(FEngine));
}

void TPostDataSale::GetPrepareSql(QString &Sql)
{
    Sql = TradeNamedSql(QStringLiteral("PrepareEntrySale"));
}

void TPostDataSale::GetRepSql(QString &Sql)
{
    // Names and values are paired by position, so both lists must keep the same order.
    Sql = SFormat(TradeRawSql(QStringLiteral("RepPrepareEntrySale")),
                  QStringLiteral("$ManId,$ToDate,$LangChar,$BranchId"),
                  {FManId, GetEntryData()->ToDate(), SqlRaw(langLetter()), GetBranchId()});
}

bool TPostDataSale::CheckFilterValue(int Index, const QVariant &Value)
{
    // A value that is no number turns into 0.
    const int v = Value.toInt();
    int *target = Index == 0 ? &FManType : Index == 1 ? &FManId : nullptr;
    if (!target)
        return false;
    const bool changed = *target != v;
    *target = v;
    // True only when the stored value really changed. An unknown filter index has returned false
    // above without storing anything.
    return changed;
}

void TPostDataSale::DoLoadFilter(int Index, const QVariant &Value)
{
    Q_UNUSED(Value);
    TSimpleStringList *list = FilterValues(Index);
    if (!list)
        return;
    if (Index == 0) {
        // The kinds do not depend on another filter, so a list that is already filled is kept.
        if (list->Count() > 0)
            return;
        TAppBaseEngine *e = CurrentAppEngine();
        if (e)
            e->LoadStringList(*list, SFormat(QStringLiteral("SELECT Id, Name$L FROM admn_names WHERE (MainType=$T)"),
                                             QStringLiteral("$L,$T"), {SqlRaw(langLetter()), 11}));
        return;
    }
    if (Index == 1) {
        // The men depend on the branch and the chosen kind, so their list is emptied and filled
        // again on each load.
        list->Clear();
        SalesEngine::LoadList_SalesMenPost(*list, int(GetBranchId()), FManType == 1 ? 2 : 5, 2);
        // The pointer is kept so that GetPostMsg can find the man's name. It refers to the
        // filter's own list and is no copy.
        FMenList = list;
    }
}

void TPostDataSale::RefreshFilters(int Index)
{
    // Only the kind has a filter that depends on it; a change of the man reloads nothing.
    if (Index == 0)
        NotifyDoLoadFilter(1, QVariant());
}

void TPostDataSale::GetPostMsg(QString &Msg)
{
    QString man;
    // The name stays empty when the men were never loaded or the id is not among them.
    if (FMenList)
        for (int i = 0; i < FMenList->Count(); ++i)
            if (int(FMenList->GetData(i)) == FManId)
                man = FMenList->Strings(i);
    const QString fmt = postText(QStringLiteral("PostMsg03"), QStringLiteral("مبيعات فرع : %S \\n رجل البيع : %S"),
                                 QStringLiteral("Sales of branch : %S \\n Salesman : %S"));
    // The places are filled in order, so a stored text for this key must name the branch first and
    // the salesman second.
    Msg = fillNames(fmt, {GetBranchName(), man});
}

// ---- purchases -------------------------------------------------------------------------------

std::unique_ptr<TDbObject> TPostDataPurch::CreateDbe()
{
    // Purchases use the engine set on the sales class, so setting that one redirects both.
    return std::make_unique<TDbObject>(postEngine(TPostDataSale::FEngine));
}

void TPostDataPurch::GetPrepareSql(QString &Sql)
{
    Sql = TradeNamedSql(QStringLiteral("PrepareEntryPurch"));
}

void TPostDataPurch::GetRepSql(QString &Sql)
{
    Sql = SFormat(TradeRawSql(QStringLiteral("RepPrepareEntryPurch")), QStringLiteral("$ToDate,$LangChar,$BranchId"),
                  {GetEntryData()->ToDate(), SqlRaw(langLetter()), GetBranchId()});
}

bool TPostDataPurch::CheckFilterValue(int Index, const QVariant &Value)
{
    Q_UNUSED(Index);
    Q_UNUSED(Value);
    // Purchases have no filter of their own, so no value counts as a change.
    return false;
}

void TPostDataPurch::GetPostMsg(QString &Msg)
{
    Msg = fillNames(postText(QStringLiteral("PostMsg04"), QStringLiteral("مشتريات الفرع : %S"),
                             QStringLiteral("Purchases of branch : %S")),
                    {GetBranchName()});
}

// ---- registration ----------------------------------------------------------------------------

namespace {

// The post types' rows and the texts of the end of day, on an older database too (every row
// is written only where it is missing).
bool upgradeDayEnd()
{
    TDbObject db(nullptr);
    const QString rows = ScriptPartSql(TradeRawSql(QStringLiteral("makeDb_Dukanor")),
                                       QStringLiteral("seed/08_trade_dayend.sql"));
    // An empty script counts as a failure, so the step does not report success when there was
    // nothing to run. A negative result or a database error fails it too.
    return !rows.isEmpty() && db.ExecuteScript(rows) >= 0 && db.ErrorNo() == 0;
}

} // namespace

void RegisterDayPosting()
{
    RegisterModulePostData([] { return std::make_unique<TPostDataPurch>(); });
    RegisterModulePostData([] { return std::make_unique<TPostDataSale>(); });
    FGetSqlWorkSummary = [](int Fd, int Td, int BranchId) { return SalesEngine::GetSqlWorkSummary(Fd, Td, BranchId); };
    // The step is only registered here; the rows are written when the registered function is
    // called.
    UpgradeSteps::Register(QStringLiteral("TSaleModule.UpgradeDayEnd"), [] { return upgradeDayEnd(); });
}
