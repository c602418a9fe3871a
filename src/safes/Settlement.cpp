/*
 * Lets a document carry one settlement, an amount set against a customer or a supplier, and stores
 * it as a docs_sales row. Creating the document's components builds the settlement, makes its
 * party object and gives it the type's customer effect; loading, validating and saving then work
 * on that one component. The module picks the document class by type and finds the party by code,
 * while the printing class reads amount and party back from the same component. The row id held in
 * the settlement decides between insert and update, so it is saved and restored with the
 * document's state. The rest builds the report and posting statements and registers the module
 * with its posting data.
 */
#include "safes/Settlement.h"

#include <QVariant>

#include "accounts/AccLinks.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocType.h"
#include "documents/Module.h"
#include "foundation/AmountInWords.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "safes/SafesEngine.h"
#include "trade/Customer.h"
#include "trade/TradeSql.h"
#include "documents/DocHelper.h"

namespace {

// The letter that fills $LangChar in the report statements: "A" when the work language is Arabic,
// "L" for any other language.
QString settlLangChar()
{
    return WorkLang == loArabic ? QStringLiteral("A") : QStringLiteral("L");
}

} // namespace

// ---------------------------------------------------------------- the component

TSettlement::TSettlement(TDoc *Doc) : TDocComponent(Doc) {}

TSettlement::~TSettlement() = default;

TSettlDoc *TSettlement::SettlDoc() const
{
    return dynamic_cast<TSettlDoc *>(Doc());
}

// CreateCustomer is pure virtual here, so the constructor cannot call it; the object must be fully
// built first. Repeated calls keep the party object that already exists.
void TSettlement::InitCustomer()
{
    if (!FCustomer)
        FCustomer = CreateCustomer();
}

std::unique_ptr<TBaseCustomer> TSettlementAllowed::CreateCustomer()
{
    return TBaseCustomer::Make<TCustomer>(this);
}

std::unique_ptr<TBaseCustomer> TSettlementGained::CreateCustomer()
{
    return TBaseCustomer::Make<TSupplier>(this);
}

// FCustId changes only after the party has loaded, so an unknown id returns false and leaves the
// stored id and the modified state as they were. Id 0 is a valid request and succeeds.
bool TSettlement::SetCustId(quint32 Id)
{
    InitCustomer();
    if (Id == 0) {
        if (FCustomer)
            FCustomer->Clear();
        FCustId = 0;
        SetModified();
        return true;
    }
    if (!FCustomer || !FCustomer->Load(Id))
        return false;
    FCustId = Id;
    SetModified();
    return true;
}

void TSettlement::SetValue(Money Value)
{
    // An equal amount returns early, so setting the same value again does not mark the settlement
    // as modified.
    if (Value == FValue)
        return;
    FValue = Value;
    SetModified();
}

// FEffect is left alone on purpose: it comes from the document type when the components are
// created, and DoNew, which runs through here, would otherwise lose it.
void TSettlement::Reset()
{
    InitCustomer();
    FIdx = 0;
    FValue = Money();
    FCustId = 0;
    if (FCustomer)
        FCustomer->Clear();
}

bool TSettlement::DoNew()
{
    Reset();
    return true;
}

bool TSettlement::DoValidate()
{
    return FValue > Money() && FCustId != 0;
}

// Starts from a reset, so a document without a row leaves an empty settlement and returns false.
// The row id read here makes the next save an update instead of a second insert.
bool TSettlement::DoLoad(qint64 DocId)
{
    Reset();
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        SFormat(QStringLiteral("SELECT Idx, DocTotal, Effect, CustId FROM docs_sales WHERE DocId=$Id"),
                QStringLiteral("$Id"), {DocId}));
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    // Cells are read by position, so these indexes must follow the column order of the SELECT
    // above.
    FIdx = rs->GetFieldValue(0).toUInt();
    FValue = TradeCellMoney(rs.get(), 1);
    FEffect = TDocEffect(rs->GetFieldValue(2).toInt());
    FCustId = rs->GetFieldValue(3).toUInt();
    if (FCustomer && FCustId != 0)
        FCustomer->Load(FCustId);
    return FCustId != 0;
}

bool TSettlement::DoSave()
{
    TDoc *d = Doc();
    if (!d)
        return false;
    // Fields, flags and values are parallel lists of ten entries each; a column added to one needs
    // its entry at the same place in the other two.
    const QString fields =
        QStringLiteral("DocId, DocTotal, DocNet, CustomerDue, Effect, UseVat, VatSlicId, ManId, CustId, CustName");
    const QString flags = QStringLiteral("0,0,0,0,0,0,0,0,0,1");
    // With no VAT and no stock lines, total, net and customer due are the same amount: a
    // settlement of 150 writes 150 in all three.
    const TConstArray values = {d->DocId(), FValue, FValue, FValue, int(FEffect), 0, 0, 2, FCustId, QString()};
    if (FIdx != 0) {
        ExecuteSimpleQuery(
            MakeUpdateSql(QStringLiteral("docs_sales"), fields, flags, QStringLiteral("(Idx=%1)").arg(FIdx), values));
        return ErrorNo() == 0;
    }
    // The row's own id is kept: the next save of the document updates that row.
    bool ok = false;
    quint32 newId = 0;
    CheckInsertResult(MakeInsertSql(QStringLiteral("docs_sales"), fields, flags, values), ok, newId);
    if (!ok || newId == 0)
        return false;
    FIdx = newId;
    return true;
}

// Pairs with StateRestore. For example, a first save turns FIdx from 0 into 57; if the state is
// then restored, FIdx is 0 again and the next save inserts, where 57 would update a row that is
// gone.
void TSettlement::StateSave()
{
    TDocComponent::StateSave();
    FIdxSnapshot = FIdx;
}

void TSettlement::StateRestore()
{
    TDocComponent::StateRestore();
    // A rolled-back insert leaves no row to update.
    FIdx = FIdxSnapshot;
}

// ---------------------------------------------------------------- the documents

std::unique_ptr<TDocType> TSettlDoc::GetDocTypeClass(qint16 DocType)
{
    auto t = std::make_unique<TSettleDocType>(this);
    Q_UNUSED(DocType);
    return t;
}

void TSettlDoc::CreateComponents()
{
    TCustomDoc::CreateComponents();
    std::unique_ptr<TSettlement> s = CreateSettlement();
    // Must follow construction, because it reaches the derived class's CreateCustomer.
    s->InitCustomer();
    if (TDocType *t = TypeData())
        s->SetEffect(t->CustEffect());
    // The plain pointer is taken before the move, since s is empty afterwards; the component list
    // keeps the object alive.
    FSettlement = s.get();
    AddComponent(std::move(s));
}

// ---------------------------------------------------------------- printing

void TSettleDocRep::RepReadTextField(int FieldCode, QString &Text)
{
    // The base class fills the text first, so the settlement's own fields replace whatever it gave
    // for the same code.
    TCustomDocRep::RepReadTextField(FieldCode, Text);
    auto *d = dynamic_cast<TSettlDoc *>(Doc());
    TSettlement *s = d ? d->Settlement() : nullptr;
    if (!s)
        return;
    switch (FieldCode) {
    case 1121:
    case 1124:
    case 1134:
        Text = MoneyFmt(s->Value());
        return;
    case 1135:
        Text = MySayMoneyValue(MoneyFmt(s->Value()));
        return;
    default:
        break;
    }
    // Only codes not handled by the switch get here; the party object itself resolves its range of
    // codes.
    if (FieldCode >= 1201 && FieldCode <= 1299 && s->Customer())
        s->Customer()->GetRepText(FieldCode, Text);
}

// ---------------------------------------------------------------- the module

TSettlDoc *TSettlModule::Doc() const
{
    return dynamic_cast<TSettlDoc *>(TModule::Doc());
}

std::unique_ptr<TDoc> TSettlModule::GetDocClass(qint16 DocType)
{
    // Only 420 gives the supplier document; every other type, 320 included, falls to the customer
    // one.
    if (DocType == 420)
        return TDoc::Make<TSettlDocGained>(this, DocType);
    return TDoc::Make<TSettlDocAllowed>(this, DocType);
}

std::unique_ptr<TBaseDocRep> TSettlModule::GetDocRepClass()
{
    return std::make_unique<TSettleDocRep>(TBaseModule::Doc());
}

bool TSettlModule::FindOwnerByCode(const QString &Code)
{
    TSettlDoc *d = Doc();
    TSettlement *s = d ? d->Settlement() : nullptr;
    if (!s)
        return false;
    // Looked up apart: a code that is not found leaves the settlement's party as it was.
    std::unique_ptr<TBaseCustomer> c = s->CreateCustomer();
    if (!c)
        return false;
    // The kind is set before the lookup, so that the code is loaded with it already known.
    c->SetIsCustomer(d->OfCustomers());
    if (!c->Load(Code))
        return false;
    // The throwaway object only supplies the id; the settlement's own party is then loaded by that
    // id through SetCustId.
    UseOwner(c->GetId());
    return true;
}

void TSettlModule::UseOwner(quint32 Id)
{
    if (TSettlDoc *d = Doc(); d && d->Settlement())
        d->Settlement()->SetCustId(Id);
}

// Works in two passes whose order matters: the first puts the condition texts into the statement,
// the second fills the placeholders those texts brought with them. With BranchId 3 and CustId 0,
// $BranchCond becomes " AND (d.BranchId=$BranchId)" and then gets 3, while $CustCond becomes empty
// and customers are not filtered. The named statement must use the aliases ds and d that the
// conditions refer to.
void TSettlModule::MakeSalesSqlX(const QString &Named, int FromDate, int ToDate, quint32 BranchId, quint32 PayType,
                                 quint32 CustId, quint32 FlagId, bool Convert, QString &Sql)
{
    const QString dateCond = SafesDateCond(FromDate, ToDate, Convert);
    const QString payCond = PayType > 0 ? QStringLiteral(" AND (ds.PayType=%1)").arg(PayType) : QString();
    const QString branchCond = BranchId > 0 ? QStringLiteral(" AND (d.BranchId=$BranchId)") : QString();
    const QString custCond = CustId != 0 ? QStringLiteral(" AND (ds.CustId=$CustId)") : QString();
    const QString flagCond = FlagId > 0 ? QStringLiteral(" AND (d.FlagId=$FlagId)") : QString();
    const QString conds = SFormat(Named, QStringLiteral("$BranchCond,$DateCond,$PayCond,$CustCond,$FlagCond"),
                                  {SqlRaw(branchCond), SqlRaw(dateCond), SqlRaw(payCond), SqlRaw(custCond),
                                   SqlRaw(flagCond)});
    Sql = SFormat(conds, QStringLiteral("$FromDate,$ToDate,$BranchId,$CustId,$FlagId"),
                  {FromDate, ToDate, BranchId, CustId, FlagId});
}

void TSettlModule::GetRepSettlTransSql(int FromDate, int ToDate, quint32 CustId, int Effect, quint32 BranchId,
                                       quint32 FlagId, QString &Sql)
{
    QString sql;
    // Pay type 0 leaves out the payment condition. $Effect and $LangChar are not known to
    // MakeSalesSqlX, so they are filled afterwards.
    MakeSalesSqlX(SafesNamedSql(QStringLiteral("SettlRepTrans")), FromDate, ToDate, BranchId, 0, CustId, FlagId, true,
                  sql);
    Sql = SFormat(sql, QStringLiteral("$Effect,$LangChar"), {Effect, SqlRaw(settlLangChar())});
}

// ---------------------------------------------------------------- posting

TAbstractDbEngine *TPostDataSettl::FEngine = nullptr;

// Takes the first engine available: FEngine, then the document helper's, then WorkDbEngine.
std::unique_ptr<TDbObject> TPostDataSettl::CreateDbe()
{
    TAbstractDbEngine *e = FEngine;
    if (!e && FDocHelper)
        e = FDocHelper->DbEngine();
    return std::make_unique<TDbObject>(e ? e : WorkDbEngine);
}

void TPostDataSettl::GetPrepareSql(QString &Sql)
{
    Sql = TradeNamedSql(QStringLiteral("PrepareEntrySettle"));
}

void TPostDataSettl::GetRepSql(QString &Sql)
{
    Sql = SFormat(SafesNamedSql(QStringLiteral("RepPrepareEntrySettle")), QStringLiteral("$ToDate,$LangChar"),
                  {GetEntryData()->ToDate(), SqlRaw(settlLangChar())});
}

// Answers false for every index and value.
bool TPostDataSettl::CheckFilterValue(int Index, const QVariant &Value)
{
    Q_UNUSED(Index);
    Q_UNUSED(Value);
    return false;
}

void TPostDataSettl::GetPostMsg(QString &Msg)
{
    // The text from the global texts wins; the built-in Arabic or English wording serves when
    // there is no helper or its text is empty.
    const QString t = AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(QStringLiteral("PostMsg03")) : QString();
    Msg = !t.isEmpty() ? t : (WorkLang == loArabic ? QStringLiteral("التسويات") : QStringLiteral("Settlements"));
}

// ---------------------------------------------------------------- registration

void RegisterSettlements()
{
    // The 6 must match TSettlModule::ModuleMainType. The factory receives the document type as an
    // int and narrows it to the qint16 the module takes.
    TModule::RegisterCoreModule({QStringLiteral("TSettlModule"), 6, [](int DocTypeId) -> std::unique_ptr<TModule> {
                                     return MakeModule<TSettlModule>(qint16(DocTypeId));
                                 }});
    RegisterModulePostData([] { return std::make_unique<TPostDataSettl>(); });
    RegisterAdjustmentsLink();
}
