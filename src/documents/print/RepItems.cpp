#include "documents/print/RepItems.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <vector>

#include "controls/AppMessage.h"
#include "documents/BaseDoc.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"

namespace {

int RepCellInt(TAbstractRecordSet *Rs, int Col)
{
    return Rs && Rs->FieldsCount() > Col ? VarToInt(Rs->GetFieldValue(Col), 0) : 0;
}

std::vector<QPointer<TReportModifyNotifier>> &RepModifyNotifiers()
{
    static std::vector<QPointer<TReportModifyNotifier>> list;
    return list;
}

} // namespace

// ---------------------------------------------------------------------------------

TRepDesign::TRepDesign() = default;
TRepDesign::~TRepDesign() = default;

void TRepDesign::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    FRepTypeId = RepCellInt(Rs, 4);
    FRepSubTypeId = RepCellInt(Rs, 5);
    // A reloaded row may carry a changed design: it is read again when asked for.
    FData.reset();
}

void TRepDesign::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *d = dynamic_cast<const TRepDesign *>(Src)) {
        FRepTypeId = d->FRepTypeId;
        FRepSubTypeId = d->FRepSubTypeId;
        FData.reset();
    }
}

QBuffer *TRepDesign::GetData()
{
    if (FData)
        return FData.get();
    FData = std::make_unique<QBuffer>();
    FData->open(QIODevice::ReadWrite);
    if (Id() != 0 && FDocHelper) {
        FDocHelper->GetBlobStream(QStringLiteral("SELECT RepData FROM admn_rep WHERE RepId=%1").arg(Id()), FData.get());
        FData->seek(0);
    }
    return FData.get();
}

std::unique_ptr<TAbstractRecordSet> TCacheRepDesignList::CreateLoadRecSet()
{
    return DocListRecSet(QStringLiteral(
        "SELECT RepId, RepCode, RepNameA, RepNameL, RepTypeId, RepSubTypeId FROM admn_rep ORDER BY RepTypeId, RepCode"));
}

// ---------------------------------------------------------------------------------

void TRepItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBiRecord::LoadFromRecordSet(Rs);
    FNumCopies = RepCellInt(Rs, 4);
    FIsRepeat = RepCellInt(Rs, 5) > 0;
}

void TRepItem::CopyFields(const TAbstractBiNames *Src)
{
    TBiRecord::CopyFields(Src);
    if (auto *r = dynamic_cast<const TRepItem *>(Src)) {
        FNumCopies = r->FNumCopies;
        FIsRepeat = r->FIsRepeat;
    }
}

std::unique_ptr<TAbstractRecordSet> TRepItems::CreateLoadRecSet()
{
    if (!FDoc)
        return nullptr;
    QString sql;
    GetSql(sql);
    if (sql.isEmpty())
        return nullptr;
    return FDoc->CreateRecordSet(sql);
}

void TRepItemsDoc::GetSql(QString &Sql)
{
    // An entry of layout 0 prints the type's own layout (the one the program builds when the
    // type has none stored) and is named after the type; an entry whose stored layout is
    // gone is left out.
    Sql = QStringLiteral("SELECT d.RepId, d.PrntName, IFNULL(r.RepNameA, t.DocTypeNameA), IFNULL(r.RepNameL, "
                         "t.DocTypeNameL), d.PrntCopies, d.IsRepeat FROM admn_doc_printers AS d LEFT JOIN admn_rep AS r "
                         "ON d.RepId=r.RepId LEFT JOIN admn_doc_types AS t ON t.DocTypeId=d.DocTypeId WHERE "
                         "(d.PrntUsed=1) AND (d.BranchId=%1) AND (d.DocTypeId=%2) AND ((d.RepId=0) OR (r.RepId IS NOT "
                         "NULL)) ORDER BY d.id")
              .arg(QString::number(FDoc->CurrentBranchId()), QString::number(FDoc->DocType()));
}

void TRepItemsModule::GetSql(QString &Sql)
{
    QString types = QStringLiteral("0");
    if (TBaseModule *m = FDoc->Module())
        m->GetRepTypes(types);
    types = types.trimmed();
    Sql = QStringLiteral("SELECT d.RepId, SPACE(0), RepNameA, RepNameL, 1, 0 FROM admn_rep AS d ");
    if (types == QLatin1String("0"))
        return;
    // The types are numbers separated by commas; anything else lists nothing.
    static const QRegularExpression numbers(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
    if (!numbers.match(types).hasMatch())
        types = QStringLiteral("NULL");
    Sql += QStringLiteral("WHERE (RepTypeId IN (%1))").arg(types);
}

// ---------------------------------------------------------------------------------

TReportModifyNotifier::TReportModifyNotifier()
{
    RepModifyNotifiers().push_back(this);
}

TReportModifyNotifier::~TReportModifyNotifier()
{
    auto &l = RepModifyNotifiers();
    for (auto it = l.begin(); it != l.end();)
        if (it->isNull() || it->data() == this)
            it = l.erase(it);
        else
            ++it;
}

bool TReportModifyNotifier::CheckMessage(QEvent *Msg)
{
    if (Msg && Msg->type() == AppMessageEvent::eventType()) {
        auto *m = static_cast<AppMessageEvent *>(Msg);
        if (m->msg() == MsgReportModified && FOnModify)
            FOnModify(quint32(m->wParam()));
    }
    return false;
}

void NotifyReportModified(quint32 RepId)
{
    // The cached layouts read the changed design again when next asked, also where no
    // printing object has the layout open now.
    if (CacheManager().IndexOfKey(ckRepDesigns) >= 0)
        if (TCacheList *designs = CacheManager().GetListByKey(ckRepDesigns); designs && designs->Count() > 0)
            designs->Load();
    for (const QPointer<TReportModifyNotifier> &n : RepModifyNotifiers())
        if (n)
            PostAppMessage(n.data(), MsgReportModified, qint64(RepId));
}
