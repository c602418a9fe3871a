/*
 * Holds the free properties of an item as name=value lines, plus a model and a specifications
 * text, and stores them as one database row. Numbers are kept as text and parsed on each read. The
 * ceramic object is a view: it reads and writes the lines of the TCustomProps that made it and
 * derives areas and weights from them. After Save, AfterSave must be told the outcome, so that a
 * rolled-back insert is not taken for a stored row.
 */
#include "stores/ItemProps.h"

#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"

namespace {

double Round3(double V)
{
    return ToMoney4(V).rounded(3).toDouble();
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 0.3.
QString NumText(double V)
{
    // The shortest decimal text in the C locale.
    return QString::number(V, 'g', 15);
}

// The position is the index the typed accessors use: index 2 is "cr.csc", read by CartonSlabs.
// Saved lines contain these names, so neither order nor spelling can change alone.
const char *const kCeramicKeys[6] = {"cr.sw", "cr.sh", "cr.csc", "cr.cw", "cr.cm", "cr.pcc"};

} // namespace

// ---- TBaseItemProps ----------------------------------------------------------------

QString TBaseItemProps::GetValues(const QString &Name) const
{
    return FSrc ? FSrc->GetValues(Name) : FLines.Values(Name);
}

// Text equal to the present value changes nothing. A view writes straight into its source's lines,
// past the source's own SetValues, so the flag raised and the callback run are the view's.
void TBaseItemProps::SetValues(const QString &Name, const QString &Text)
{
    if (GetValues(Name) == Text)
        return;
    if (FSrc)
        FSrc->FLines.SetValues(Name, Text);
    else
        FLines.SetValues(Name, Text);
    FModified = true;
    if (OnPropModify)
        OnPropModify(this, MapKeyToIndex(Name));
}

int TBaseItemProps::MapKeyToIndex(const QString &Key) const
{
    bool ok = false;
    const int i = Key.toInt(&ok);
    return ok ? i : -1;
}

// A missing, blank or unreadable value reads as 0, so callers cannot tell it from a stored 0.
double TBaseItemProps::GetValueF(int Index) const
{
    bool ok = false;
    const double v = GetValue(Index).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

void TBaseItemProps::SetValueF(int Index, double V)
{
    SetValue(Index, NumText(V));
}

int TBaseItemProps::GetValueI(int Index) const
{
    bool ok = false;
    const int v = GetValue(Index).trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TBaseItemProps::SetValueI(int Index, int V)
{
    SetValue(Index, QString::number(V));
}

QString TBaseItemProps::Text() const
{
    return FLines.ToStringList().join(QLatin1Char('\n'));
}

void TBaseItemProps::SetText(const QString &Text)
{
    FLines.SetText(Text);
}

// ---- TPropsCeramic -----------------------------------------------------------------

QString TPropsCeramic::MapIndexToKey(int Index) const
{
    return Index >= 0 && Index < 6 ? QString::fromLatin1(kCeramicKeys[Index]) : QString();
}

int TPropsCeramic::MapKeyToIndex(const QString &Key) const
{
    for (int i = 0; i < 6; ++i)
        if (Key == QLatin1String(kCeramicKeys[i]))
            return i;
    return -1;
}

double TPropsCeramic::SlabArea() const
{
    return Round3(float(SlabWidth()) * float(SlabHeight()));
}

double TPropsCeramic::CartonMeters() const
{
    return Round3(CartonSlabs() * SlabArea());
}

double TPropsCeramic::PackageMeters() const
{
    return Round3(PackageCartons() * CartonMeters());
}

double TPropsCeramic::PackageWeight() const
{
    return Round3(PackageCartons() * float(CartonWeight()) / 1000.0);
}

// ---- TCustomProps ------------------------------------------------------------------

TCustomProps::TCustomProps()
{
    FCeramic = std::make_unique<TPropsCeramic>(this);
    DoNew();
}

void TCustomProps::ClearData()
{
    FLines.Clear();
    FItemModel.clear();
    FSpecifications.clear();
}

void TCustomProps::DoNew()
{
    ClearData();
    FModified = false;
    FIsNew = true;
    FDbId = 0;
}

void TCustomProps::SetSpecifications(const QString &V)
{
    if (V == FSpecifications)
        return;
    FSpecifications = V;
    FModified = true;
}

void TCustomProps::SetItemModel(const QString &V)
{
    if (V == FItemModel)
        return;
    FItemModel = V;
    FModified = true;
}

// DoNew comes first, so row id 0 leaves an empty, new object and still counts as a successful
// load.
bool TCustomProps::Load(TAbstractRecordSet *Rs, int Col)
{
    DoNew();
    FDbId = TBiRecord::CellId(Rs, Col);
    if (FDbId == 0)
        return true;
    FItemModel = TBiRecord::CellText(Rs, Col + 1);
    FSpecifications = TBiRecord::CellText(Rs, Col + 2);
    FLines.SetText(TBiRecord::CellText(Rs, Col + 3));
    FIsNew = false;
    FModified = false;
    return true;
}

bool TCustomProps::HaveValues() const
{
    return !FItemModel.isEmpty() || !FSpecifications.isEmpty() || FLines.Count() > 0;
}

// A known carton area decides: 1.44 gives 1 / 1.44, about 0.694. Otherwise the stored
// SaleUntFactor applies, or 1 when that is missing, unreadable or 0.
double TCustomProps::SaleUntFactor() const
{
    const double cm = FCeramic->CartonMeters();
    if (cm > 0)
        return 1.0 / cm;
    bool ok = false;
    const double f = GetValues(QStringLiteral("SaleUntFactor")).trimmed().toDouble(&ok);
    return ok && f != 0 ? f : 1;
}

// ---- TItemProps --------------------------------------------------------------------

void TItemProps::SetValues(const QString &Name, const QString &Text)
{
    TCustomProps::SetValues(Name, Text);
    if (FModified && FOwner)
        FOwner->NotifyDataChange(11);
}

// The edit is dropped silently unless the owner is a true item. The base method ends in the
// overridden SetValues, so the owner is still notified.
void TItemProps::SetValue(int Index, const QString &Text)
{
    if (FOwner && !FOwner->IsTrueItem())
        return;
    TCustomProps::SetValue(Index, Text);
}

void TItemProps::SetSpecifications(const QString &V)
{
    if (FOwner && FOwner->IsNote())
        return;
    TCustomProps::SetSpecifications(V);
}

void TItemProps::SetItemModel(const QString &V)
{
    if (FOwner && !FOwner->IsTrueItem())
        return;
    TCustomProps::SetItemModel(V);
}

// An existing row is updated even when everything in it has been emptied; with no row and nothing
// to hold, no row is made.
bool TItemProps::Save(TDbObject &Db)
{
    if (!FModified)
        return true;
    const QString flds = QStringLiteral("Idx, ItemId, Model, Props, Specifications");
    const QString fmts = QStringLiteral("0,0,1,1,1");
    const quint32 itemId = FOwner ? FOwner->ItemId() : 0;
    if (FDbId > 0)
        return Db.ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("stor_items_props"), flds, fmts,
                                                   QStringLiteral("Idx=%1").arg(FDbId),
                                                   TConstArray{FDbId, itemId, FItemModel, Text(), FSpecifications}))
               >= 0;
    if (!HaveValues())
        return true;
    if (Db.ExecuteSimpleQuery(MakeInsertSql(QStringLiteral("stor_items_props"), flds, fmts,
                                            TConstArray{0, itemId, FItemModel, Text(), FSpecifications}))
        < 0)
        return false;
    const qint64 id = Db.LastInsertId();
    if (id <= 0)
        return false;
    FDbId = quint32(id);
    FInsertedNow = true;
    return true;
}

// On failure FModified stays set, and the id of a row inserted in this run is dropped so that the
// next save inserts again instead of updating a row that is gone.
void TItemProps::AfterSave(bool Success)
{
    if (Success) {
        FModified = false;
        FIsNew = false;
    } else if (FInsertedNow) {
        FDbId = 0; // the row went with the rolled-back transaction
    }
    FInsertedNow = false;
}
