/*
 * Turns the rows of a record set into TLinkErr items and keeps their selection. The cell helpers
 * read missing or unreadable values as empty or 0, so that queries with fewer columns load through
 * the same code. The selected ids are then joined into text that can go inside an SQL IN list.
 */
#include "documents/posting/LinkErr.h"

#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"

namespace {

QString PostCellText(TAbstractRecordSet *Rs, int Col)
{
    if (Col >= Rs->FieldsCount())
        return QString();
    const QVariant v = Rs->GetFieldValue(Col);
    return v.isValid() ? v.toString() : QString();
}

// Empty or non-numeric text gives 0, and a decimal is cut, not rounded: "12.9" gives 12.
qint64 PostCellInt(TAbstractRecordSet *Rs, int Col)
{
    bool ok = false;
    const QString t = PostCellText(Rs, Col).trimmed();
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return n;
    // Numbers that come as decimals ("12.0000") still give their whole part.
    const double d = t.toDouble(&ok);
    return ok ? qint64(d) : 0;
}

} // namespace

// The returned pointer stays valid while the list grows, since the vector moves the owning
// pointers and not the items; Clear ends it.
TLinkErr *TLinkErrList::Add(std::unique_ptr<TLinkErr> Item)
{
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

// Rows are appended, so a caller that wants a fresh list clears it first. A failing MoveTo ends
// the loop and keeps the rows read so far.
void TLinkErrList::AddFromRecordSet(TAbstractRecordSet *Rs)
{
    if (!Rs)
        return;
    for (qint64 r = 0; r < Rs->RowCount(); ++r) {
        if (!Rs->MoveTo(r))
            break;
        auto e = std::make_unique<TLinkErr>();
        e->Id = PostCellInt(Rs, 0);
        e->ObjectCode = PostCellText(Rs, 1);
        e->ObjectName = PostCellText(Rs, 2);
        e->ObjectType = int(PostCellInt(Rs, 3));
        e->DocName = PostCellText(Rs, 4);
        e->DocCode = PostCellText(Rs, 5);
        e->DocDateV = int(PostCellInt(Rs, 6));
        e->BranchName = PostCellText(Rs, 7);
        e->DocId = PostCellInt(Rs, 8);
        e->DocTypeId = quint32(PostCellInt(Rs, 9));
        if (Rs->FieldsCount() > 10) {
            bool ok = false;
            const Money m = Money::fromString(PostCellText(Rs, 10).trimmed(), &ok);
            // An amount that does not parse leaves a default Money.
            e->MoneyValue = ok ? m : Money();
        }
        e->TypeName = QString::number(e->ObjectType);
        e->DocDate = DateToStr(e->DocDateV);
        FItems.push_back(std::move(e));
    }
}

bool TLinkErrList::GetSelected(int Index) const
{
    // An index outside the list reads as not selected, and the setters ignore it.
    return Index >= 0 && Index < Count() && FItems[size_t(Index)]->IsSelected;
}

void TLinkErrList::SetSelected(int Index, bool Value)
{
    if (Index >= 0 && Index < Count())
        FItems[size_t(Index)]->IsSelected = Value;
}

void TLinkErrList::ToggleSelected(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems[size_t(Index)]->IsSelected = !FItems[size_t(Index)]->IsSelected;
}

void TLinkErrList::Sel_All()
{
    for (auto &e : FItems)
        e->IsSelected = true;
}

void TLinkErrList::Sel_None()
{
    for (auto &e : FItems)
        e->IsSelected = false;
}

void TLinkErrList::Sel_Invert()
{
    for (auto &e : FItems)
        e->IsSelected = !e->IsSelected;
}

int TLinkErrList::Sel_Count() const
{
    int n = 0;
    for (const auto &e : FItems)
        n += e->IsSelected ? 1 : 0;
    return n;
}

QString TLinkErrList::GetSelDocIds() const
{
    QString s;
    for (const auto &e : FItems)
        if (e->IsSelected)
            s += QString::number(e->DocId) + QLatin1Char(',');
    // Ids 5 and 9 are first joined as "5,9,"; blanking the last comma gives "5,9 ", which SQL
    // accepts inside IN ( ).
    if (!s.isEmpty())
        s[s.size() - 1] = QLatin1Char(' ');
    return s;
}

QString TLinkErrList::DocIds() const
{
    QString s;
    for (const auto &e : FItems)
        s += QString::number(e->DocId) + QLatin1Char(',');
    if (!s.isEmpty())
        s[s.size() - 1] = QLatin1Char(' ');
    return s;
}
