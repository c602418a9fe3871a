/*
 * Turns the settings of a document type into the behaviour of its documents: flags for fields,
 * money lines and grid columns, a forced date on validation, refusal to unprint, attachments and
 * custom fields. The settings come through TypeData(), which is null when the type is of another
 * class, so its users test it first. PostDocs, and UnPrint for a document other than this one,
 * update the docs table directly and pair the update with a tracking row in one transaction. Log
 * lines pass from a document's own forwarder to one shared logger and on to AppHelper.
 */
#include "documents/CustomDoc.h"

#include "documents/forms/FieldsHolder.h"

#include <QStringList>

#include "appcore/AppBaseHelper.h"
#include "documents/CustomDocType.h"
#include "documents/CustomModule.h"
#include "documents/DocHelper.h"
#include "documents/DocTracking.h"
#include "documents/customfields/MyFields.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/TransactionGuard.h"

// Shared by all documents; while it is empty, CreateAttachments makes no component.
std::function<TDocComponent *(TCustomDoc *Doc)> TCustomDoc::FCreateAttachments;

// ---- logger ----

void TDocLogger::DoLog(const QString &Text)
{
    // Without an application helper the line is dropped.
    if (AppHelper)
        AppHelper->LogMsg(Text);
}

TDocLogger *DocLogger()
{
    // Made on the first call and kept until the program ends; callers must not delete it.
    static TDocLogger logger;
    return &logger;
}

namespace {

// Each document's logger hands its lines to the program's one document logger.
class TDocLogForwarder : public TCustomLogger
{
public:
    void DoLog(const QString &Text) override { DocLogger()->DoLog(Text); }
};

TCustomDocType *CustomTypeOf(TDoc *Doc)
{
    return Doc ? dynamic_cast<TCustomDocType *>(Doc->GetTypeData()) : nullptr;
}

} // namespace

// ---- header ----

bool TCustomDocBasicData::DoValidate()
{
    const bool base = TDocBasicData::DoValidate();
    TCustomDocType *t = CustomTypeOf(Doc());
    if (t && t->GetOtherOptions().NoDocDateChange()) {
        // The base check has already run on the old date. Its result is returned as it was, and
        // the date is replaced even when that check failed.
        FDocDate = WorkDayNumber();
        return base;
    }
    return base;
}

// ---- document ----

TCustomDoc::TCustomDoc(TModule *Module, qint16 DocType) : TBaseDoc(Module, DocType)
{
    // Read once, here: a later change of the key does not by itself reach this document.
    SetLoggerEnabled(AppHelper && AppHelper->IsLocalSet(QStringLiteral("UseLogFile")));
}

std::unique_ptr<TCustomLogger> TCustomDoc::CreateLogger()
{
    // The caller owns the result and deletes it, so the shared static logger cannot be handed out
    // here.
    return std::make_unique<TDocLogForwarder>();
}

TCustomModule *TCustomDoc::Module() const
{
    return dynamic_cast<TCustomModule *>(GetModule());
}

TCustomDocType *TCustomDoc::TypeData() const
{
    return dynamic_cast<TCustomDocType *>(GetTypeData());
}

std::unique_ptr<TDocType> TCustomDoc::GetDocTypeClass(qint16 DocType)
{
    return TDocType::MakeLoaded<TCustomDocType>(this, DocType);
}

std::unique_ptr<TDocBasic> TCustomDoc::GetBasicDataClass()
{
    return std::make_unique<TCustomDocBasicData>(this);
}

// Copies the type's options into plain flags, so a later change of the type's bits shows in the
// document only after this runs again. Without a custom type the flags stay as they were.
void TCustomDoc::LoadTypeDataProps()
{
    TCustomDocType *t = TypeData();
    if (!t)
        return;
    const TShowOptions show = t->GetShowOptions();
    const TMoneyOptions money = t->GetMoneyOptions();
    const TOtherOptions other = t->GetOtherOptions();
    const TGridOptions grid = t->GetGridOptions();
    TDocRecOptions &o = FDocOptions;
    o.ShowCust = show.ShowCust();
    o.ShowPriceList = show.ShowPriceList();
    o.ShowMan = show.ShowMan();
    o.ShowNotes = show.ShowNotes();
    o.ShowOtherDate = show.ShowOtherDate();
    o.ShowFlags = show.ShowFlags();
    o.ShowPaperNo = show.ShowPaperNo();
    o.ShowPayDate = show.ShowPayDate();

    o.ShowTotal = money.ShowTotal();
    o.ShowDiscount = money.ShowDiscount();
    o.ShowCuts = money.ShowOtherDiscount();
    o.ShowSaleTax = money.ShowSaleTax();
    o.ShowAdds = money.ShowAdds();
    o.ShowDocNet = money.ShowDocNet();
    o.ShowPayment = money.ShowPayment();
    o.ShowDocCredit = money.ShowDocCredit();

    o.ValidateNewQty = other.ValidateNewQty();
    o.AllowNotInSource = other.AllowNewItems();
    o.CanOutOfStock = other.OutOfStock();
    o.UseBarcodeReader = other.UseBarcode();
    o.DependsOnMan = other.SaleParamsMan();
    o.CanOverDiscount = other.AllowOverDiscount();
    o.CanModifyPrinted = other.PrintAllowModify();
    o.CanEditItemValue = other.EditItemValue();

    TVisibleGridCols &g = FGridVisibleCols;
    g.ItemUnit = grid.ItemUnit();
    g.Price = grid.Price();
    g.Discount1 = grid.Discount1();
    g.StoreQty = grid.StoreQty();
    g.Bonus = grid.Bonus();
    g.Discount1P = grid.Discount1P();
    g.StoreLoc = grid.StoreLoc();
    g.CostCenter = grid.CostCenter();
    g.Discount2 = grid.Discount2();
    g.VAT = grid.VAT();
    g.VATP = grid.VATP();
    g.VATTotal = grid.VATTotal();
    g.Note = grid.Note();
    g.PriceVat = grid.PriceVat();
    g.ItemQty = grid.ItemQty();
    g.ItemNetValue = grid.ItemNetValue();
    // Sized before the loop writes by index. Prop counts from 1 and UseProps from 0, so Prop(5)
    // lands in UseProps[4].
    g.UseProps.assign(5, false);
    for (int n = 1; n <= 5; ++n)
        g.UseProps[size_t(n - 1)] = grid.Prop(n);
    g.Discount2P = grid.Discount2p();
    g.Spcification = grid.Spcification();
    g.ItemImage = grid.ItemImage();
}

// An empty code, or the code of this very document, goes to the base class; only another document
// is unprinted by the statements below.
bool TCustomDoc::UnPrint(const QString &DocCode)
{
    TCustomDocType *t = TypeData();
    if (t && t->GetOtherOptions().NoUnPrint())
        return false;
    if (DocCode.isEmpty())
        return TBaseDoc::UnPrint(QString());
    // A number is unique only within its branch (and store or safe): find the one
    // document it names there, never every document of the type with that number.
    TDocBasic *h = Data();
    // The three values are filled in by one arg call, so a percent sign with a digit inside the
    // document code is not taken for a placeholder.
    QString cond =
        QStringLiteral("(DocTypeId=%1) AND (DocCode='%2') AND (BranchId=%3)")
            .arg(QString::number(FDocType), EscapeSqlText(DocCode), QString::number(h ? h->DocBranchId() : 0));
    if (h && h->DocStoreId() != 0)
        cond += QStringLiteral(" AND (StoreId=%1)").arg(h->DocStoreId());
    // Two rows are enough to tell a single match from an ambiguous one; anything but exactly one
    // row is refused.
    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(QStringLiteral("SELECT DocId FROM docs WHERE %1 LIMIT 2").arg(cond));
    if (!rs || rs->RowCount() != 1 || !rs->MoveTo(0))
        return false;
    const qint64 id = VarToDocId(rs->GetFieldValue(0));
    rs.reset();
    if (id == FDocId)
        return TBaseDoc::UnPrint(QString());
    TTransactionGuard trans(GetDbEngine());
    // Only a negative result counts as failure here, so an update that touches no row still goes
    // on to write its tracking row.
    if (ExecuteSimpleQuery(QStringLiteral("UPDATE docs SET Printed=0 WHERE DocId=%1").arg(id)) < 0)
        return false;
    if (!TBaseDocTracking::DoSaveDocTracking(this, QString::number(id), duaUnPrint))
        return false;
    return trans.Commit();
}

void TCustomDoc::CreateAttachments()
{
    if (FCreateAttachments)
        FAttachments = FCreateAttachments(this);
}

bool TCustomDoc::UseAttachments()
{
    TCustomDocType *t = TypeData();
    if (!t || t->MoreDataList().Values(QStringLiteral("DocAttach")).trimmed() != QLatin1String("1"))
        return false;
    // When there is a document helper its answer is final; the application's setting is asked only
    // without one.
    if (FDocHelper)
        return FDocHelper->IsSet(QStringLiteral("EnableFtp"));
    return AppHelper && AppHelper->IsSet(QStringLiteral("EnableFtp"));
}

bool TCustomDoc::UseCustomFields()
{
    TCustomDocType *t = TypeData();
    if (!t || t->CustomFlds().trimmed().isEmpty())
        return false;
    TJsonDoc doc;
    if (!TObjectJSON::MakeJSON(t->CustomFlds(), doc) || !doc.is_object())
        return false;
    const auto it = doc.find("count");
    if (it == doc.end())
        return false;
    // The count may be a number or text: 2 and " 2 " both mean there are fields, while text that
    // is not an integer reads as 0 and means none.
    if (it->is_number())
        return it->get<double>() > 0;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>()).trimmed().toInt() > 0;
    return false;
}

bool TCustomDoc::PostDocs(const QString &DocIds, TAbstractDbEngine *Engine)
{
    // Only a list of ids reaches the statement.
    QStringList ids;
    // One bad part refuses the whole list before anything is written: "12, 15" and "12,,15" both
    // become 12,15, while "12,x" or "12,-3" returns false. Duplicates are kept.
    for (const QString &part : DocIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok || id <= 0)
            return false;
        ids.append(QString::number(id));
    }
    if (ids.isEmpty())
        return false;
    // A static method has no document to run queries through, so it makes its own database object
    // on the given engine, or else on the document helper's.
    TDbObject db(Engine ? Engine : (FDocHelper ? FDocHelper->GetDbEngine() : nullptr));
    TTransactionGuard trans(db.GetDbEngine());
    const QString list = ids.join(QLatin1Char(','));
    // Unlike in UnPrint, 0 rows also fails, so no tracking row is written for ids that matched
    // nothing.
    if (db.ExecuteSimpleQuery(QStringLiteral("UPDATE docs SET Posted=1 WHERE DocId IN (%1)").arg(list)) <= 0)
        return false;
    if (!TBaseDocTracking::DoSaveDocTracking(&db, list, duaPost))
        return false;
    return trans.Commit();
}

void TCustomDoc::SetFieldsHolder(TFieldsHolder *Holder)
{
    // The old panel's callback still points at this document; left in place, edits in that panel
    // would go on overwriting this header's values.
    if (FCustomFldsHolder && FCustomFldsHolder != Holder)
        FCustomFldsHolder->FldsValueSetter = nullptr;
    FCustomFldsHolder = Holder;
    // The callback captures this document, so it may be called only while the document lives. A
    // null Holder just ends the binding. The header is fetched anew on each call, and a value that
    // arrives while there is none is ignored.
    if (Holder)
        Holder->FldsValueSetter = [this](const QString &Values) {
            if (Data())
                Data()->SetCustomFldsValue(Values);
        };
}
