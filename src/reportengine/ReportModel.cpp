/*
 * Builds the tree of bands and fields that makes up a report, splits its rows into pages and
 * prints them. SetUpGroups runs first: it walks the nested containers, notes runs of rows with
 * equal group values and appends row ranges to a shared page list. DoPrintPage then takes one such
 * range, prints the page's header and footer and lets PrintRows go down through the groups noted
 * earlier, so paging has to come before printing. DoPrintRow stores the current row in the band
 * before any field is rendered, which is how a data field knows its row. Sizes flow from the page
 * downwards through AdjustSections.
 */
#include "reportengine/ReportModel.h"

#include "reportengine/ReportBase.h"
#include "reportengine/Renderer.h"

#include <algorithm>

namespace report {

QString PropValue(const TVR_PropList &list, const QString &name)
{
    // The first match wins and case is ignored. A missing name gives a null string, which is why
    // the readers below mostly pass the result through a conversion with a default.
    for (const auto &p : list)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

void TVR_BoundsObject::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *) const
{
    list.append({QStringLiteral("Bounds"), BoundsToStr(FBounds)});
}

void TVR_BoundsObject::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *)
{
    // SetBounds is virtual, so loading the bounds of a container lays out its sections again at
    // once.
    SetBounds(StrToBoundsDef(PropValue(list, QStringLiteral("Bounds")), TVR_Bounds{}));
}

// ---------------------------------------------------------------------------------------

TVR_Field::TVR_Field(const TVR_FieldClass *cls, TVR_Section *parent) : FClass(cls), FParent(parent) {}

void TVR_Field::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_BoundsObject::GetPropNamesAndValues(list, storage);
    // The two type entries are only written. SetPropNamesAndValues does not read them, because the
    // class of a field is fixed when it is constructed.
    list.append({"FieldTypeName", FieldClassName()});
    list.append({"FieldType", QString::number(ClassFieldType())});
    list.append({"FieldCode", QString::number(FFieldCode)});
    list.append({"Tag", QString::number(FTag)});
    list.append({"HorizAlign", QString::number(int(FHorizAlign))});
    list.append({"VertAlign", QString::number(int(FVertAlign))});
}

void TVR_Field::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_BoundsObject::SetPropNamesAndValues(list, storage);
    FFieldCode = StrToIntDef(PropValue(list, "FieldCode"), 0);
    FTag = StrToIntDef(PropValue(list, "Tag"), 0);
    // Clamping keeps the cast within the range 0 to 4 whatever the design text holds: a stored 9
    // becomes 4 and a stored -1 becomes 0.
    FHorizAlign = static_cast<TVR_HorizAlign>(std::clamp(StrToIntDef(PropValue(list, "HorizAlign"), 0), 0, 4));
    FVertAlign = static_cast<TVR_VertAlign>(std::clamp(StrToIntDef(PropValue(list, "VertAlign"), 0), 0, 4));
}

double TVR_Field::RenderFieldAt(const TVR_Rect &rect, TVR_Renderer *renderer)
{
    TVR_Canvas *canvas = renderer ? renderer->GetRenderCanvas() : nullptr;
    if (!canvas)
        return 0;
    // The destructor puts the canvas settings back after FieldRenderAt has returned its height,
    // and also when it throws, so one field's pen or font cannot leak into the next.
    struct Restore {
        TVR_Canvas *c;
        ~Restore() { c->RestoreDrawSettings(); }
    };
    canvas->SaveDrawSettings();
    Restore restore{canvas};
    return FieldRenderAt(rect, renderer);
}

// A field type without drawing of its own still reports the full height of its rectangle as used:
// from 10 to 18 it answers 8.
double TVR_Field::FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *) { return rect.Bottom - rect.Top; }

TVR_Page *TVR_Field::ParentPage() const { return FParent ? FParent->ParentPage() : nullptr; }

void TVR_Field::BringToFront()
{
    if (FParent)
        FParent->BringToFront(this);
}

void TVR_Field::SendToBack()
{
    if (FParent)
        FParent->SendToBack(this);
}

// ---------------------------------------------------------------------------------------

int TVR_FieldTypeRegistrar::RegisterClass(const TVR_FieldClass *cls)
{
    // Classes are compared by address, so registering the same object again returns its old index.
    // Two different objects with one type number both enter the list, and ClassByType then finds
    // the earlier one. The list stores plain pointers, so a class must outlive its registration.
    const qsizetype at = FList.indexOf(cls);
    if (at >= 0)
        return static_cast<int>(at);
    FList.append(cls);
    return static_cast<int>(FList.size() - 1);
}

void TVR_FieldTypeRegistrar::RegisterClasses(const QList<const TVR_FieldClass *> &classes)
{
    for (const TVR_FieldClass *c : classes)
        RegisterClass(c);
}

const TVR_FieldClass *TVR_FieldTypeRegistrar::ClassByType(int type) const
{
    for (const TVR_FieldClass *c : FList)
        if (c->fieldType == type)
            return c;
    return nullptr;
}

QString TVR_FieldTypeRegistrar::GetName(int type) const
{
    const TVR_FieldClass *c = ClassByType(type);
    // An unknown type number is returned as its digits, so the caller gets a printable name in
    // either case.
    return c ? c->name : QString::number(type);
}

QStringList TVR_FieldTypeRegistrar::Names() const
{
    QStringList out;
    for (const TVR_FieldClass *c : FList)
        out << c->name;
    return out;
}

TVR_FieldTypeRegistrar &FieldTypeRegistrar()
{
    // The list is created on first use, so code that runs during static initialisation can
    // register classes without depending on the order of source files.
    static TVR_FieldTypeRegistrar registrar;
    return registrar;
}

void TVR_FieldTypeRegistrarDll::DoRegister(TVR_FieldTypeRegistrar &registrar)
{
    // Repeating this for the same registrar adds nothing, because RegisterClass skips pointers it
    // already holds.
    for (const TVR_FieldClass *c : FList)
        registrar.RegisterClass(c);
}

IImportManager &GetImportManager()
{
    static TVR_FieldTypeRegistrarDll manager;
    return manager;
}

// ---------------------------------------------------------------------------------------

TVR_Section::TVR_Section(Kind kind, TVR_SectionContainer *parent) : FKind(kind), FParent(parent) {}

QString TVR_Section::ClassName() const
{
    switch (FKind) {
    case Header: return QStringLiteral("TVR_SectionHeader");
    case Footer: return QStringLiteral("TVR_SectionFooter");
    default: return QStringLiteral("TVR_SectionDetails");
    }
}

void TVR_Section::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_BoundsObject::GetPropNamesAndValues(list, storage);
    list.append({"Type", ClassName()});
    list.append({"Count", QString::number(GetCount())});
    list.append({"DefFont.Name", FDefFont.Name});
    list.append({"DefFont.Size", FloatToStr(FDefFont.Size)});
    list.append({"DefFont.Style", QString::number(FDefFont.Style)});
    list.append({"DefFont.Color", QString::number(FDefFont.Color)});
    list.append({"Columns", QString::number(FColumns)});
    // Only a header stores and reads this flag; the other kinds keep whatever value they have.
    if (FKind == Header)
        list.append({"FirstPageOnly", BooleanToStr(FFirstPageOnly)});
}

void TVR_Section::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_BoundsObject::SetPropNamesAndValues(list, storage);
    FDefFont.Name = PropValue(list, "DefFont.Name");
    // A design without a size gets 8, the same default as a new TVR_Font.
    FDefFont.Size = StrToFloatDef(PropValue(list, "DefFont.Size"), 8);
    FDefFont.Style = IntToFontStyle(StrToIntDef(PropValue(list, "DefFont.Style"), 0));
    FDefFont.Color = PropValue(list, "DefFont.Color").toUInt();
    FColumns = StrToIntDef(PropValue(list, "Columns"), 0);
    if (FKind == Header)
        FFirstPageOnly = StrToBooleanDef(PropValue(list, "FirstPageOnly"), false);
}

void TVR_Section::AddField(const std::shared_ptr<TVR_Field> &field)
{
    if (!field)
        return;
    // The parent pointer must be set before the field is used, since the field reaches its page,
    // report and current row through it. A section that held the field before is not told, so the
    // caller takes it out there first.
    field->SetParent(this);
    FFields.append(field);
}

std::shared_ptr<TVR_Field> TVR_Section::AddField(int fieldType)
{
    return AddField(FieldTypeRegistrar().ClassByType(fieldType));
}

std::shared_ptr<TVR_Field> TVR_Section::AddField(const TVR_FieldClass *cls)
{
    if (!cls || !cls->create)
        return nullptr;
    // A factory that returns null adds nothing, and the null goes back to the caller, as it does
    // for an unknown class.
    std::shared_ptr<TVR_Field> field = cls->create(cls, this);
    AddField(field);
    return field;
}

int TVR_Section::IndexOf(const TVR_Field *field) const
{
    for (int i = 0; i < FFields.size(); ++i)
        if (FFields.at(i).get() == field)
            return i;
    return -1;
}

int TVR_Section::Remove(const TVR_Field *field)
{
    const int at = IndexOf(field);
    // The list gives up its shared pointer here. Unless someone else holds the field it is
    // destroyed, so a caller must not use the raw pointer afterwards without a shared one of its
    // own.
    if (at >= 0)
        FFields.removeAt(at);
    return at;
}

void TVR_Section::Remove(int index)
{
    if (index >= 0 && index < FFields.size())
        FFields.removeAt(index);
}

void TVR_Section::BringToFront(const TVR_Field *field)
{
    // PrintAt and DoPrintRow render in list order, so the last field is drawn over the others and
    // the front is the end of the list.
    const int at = IndexOf(field);
    if (at >= 0 && at != FFields.size() - 1)
        FFields.move(at, FFields.size() - 1);
}

void TVR_Section::SendToBack(const TVR_Field *field)
{
    const int at = IndexOf(field);
    if (at > 0)
        FFields.move(at, 0);
}

// Visits the fields in list order until the callback answers false. The callback must not add or
// remove fields of this section, as that would invalidate the running loop.
void TVR_Section::EnumFields(const std::function<bool(TVR_Field *)> &callback) const
{
    if (!callback)
        return;
    for (const auto &f : FFields)
        if (!callback(f.get()))
            break;
}

void TVR_Section::CheckSpecialText()
{
    for (const auto &f : FFields)
        f->CheckSpecialText();
}

TVR_Page *TVR_Section::ParentPage() const { return FParent ? FParent->ParentPage() : nullptr; }

TVReportBase *TVR_Section::Report() const
{
    TVR_Page *page = ParentPage();
    return page ? page->Owner() : nullptr;
}

double TVR_Section::RowHeight() const
{
    // Starting both limits at 0 keeps the gap above the first field as part of the row: a single
    // field at top 2 with height 6 gives 8, and another at top -1 makes it 9. SetUpGroups plans
    // pages with this designed height, while DoPrintRow returns the height reached in printing.
    double top = 0;
    double bottom = 0;
    for (const auto &f : FFields) {
        top = std::min(top, f->GetTop());
        bottom = std::max(bottom, f->GetTop() + f->GetHeight());
    }
    const double h = bottom - top;
    return h > 0 ? h : 8;
}

void TVR_Section::PrintAt(double x, double y)
{
    TVReportBase *report = Report();
    bool cancel = false;
    // The report is notified even when it has no render engine, and it can stop the section by
    // setting cancel.
    if (report)
        report->OnPrintSectionNotify(this, x, y, cancel);
    if (cancel || !report || !report->GetRenderEngine())
        return;
    TVR_Renderer *engine = report->GetRenderEngine().get();
    for (const auto &f : FFields)
        engine->RenderField(f.get(), x, y);
}

double TVR_Section::DoPrintRow(int row, double offsetX, double offsetY)
{
    // Set before the notification, so that a handler or field asking for the current row already
    // sees this one.
    FCurrentRow = row;
    TVReportBase *report = Report();
    // A true answer from the report skips the row. It then takes no height, and because this comes
    // before StartRow no row is left open in the engine.
    if (!report || report->OnPrintRowNotify(row))
        return 0;
    TVR_Renderer *engine = report->GetRenderEngine().get();
    if (engine)
        engine->StartRow(row);
    const double x = offsetX + GetLeft();
    double top = 0;
    double bottom = 0;
    for (const auto &f : FFields) {
        const double used = engine ? engine->RenderField(f.get(), x, offsetY) : 0;
        // A field that needs more than its designed height stretches the row: with top 0, height 5
        // and 12 used, bottom becomes 12. Without an engine only the designed sizes count.
        bottom = std::max({bottom, used, f->GetTop() + f->GetHeight()});
        top = std::min(top, f->GetTop());
    }
    double h = bottom - top;
    if (h <= 0)
        h = 8;
    if (engine)
        engine->EndRow();
    return h;
}

// ---------------------------------------------------------------------------------------

TVR_SectionContainer::TVR_SectionContainer(TVR_SectionContainer *parent)
    : FParent(parent),
      FHeader(std::make_shared<TVR_Section>(TVR_Section::Header, this)),
      FFooter(std::make_shared<TVR_Section>(TVR_Section::Footer, this)),
      FDetails(std::make_shared<TVR_Section>(TVR_Section::Details, this))
{
}

void TVR_SectionContainer::SetHeight(double v)
{
    TVR_BoundsObject::SetHeight(v);
    AdjustSections();
}

void TVR_SectionContainer::SetWidth(double v)
{
    TVR_BoundsObject::SetWidth(v);
    AdjustSections();
}

void TVR_SectionContainer::SetBounds(const TVR_Bounds &b)
{
    TVR_BoundsObject::SetBounds(b);
    AdjustSections();
}

TVR_Section *TVR_SectionContainer::GetDetails() const
{
    // The call repeats down the nesting until a container without a nested main section returns
    // its own band.
    return FDetMain ? FDetMain->GetDetails() : FDetails.get();
}

// Swaps the details band for a nested main section or back, so that just one of the two exists
// afterwards. Whatever the dropped one contained goes with it unless it is shared elsewhere;
// setting the present state again changes nothing.
void TVR_SectionContainer::SetComposed(bool v)
{
    if (v == GetComposed())
        return;
    FDetMain.reset();
    FDetails.reset();
    if (v)
        FDetMain = std::make_shared<TVR_SectionMain>(this);
    else
        FDetails = std::make_shared<TVR_Section>(TVR_Section::Details, this);
    AdjustSections();
}

void TVR_SectionContainer::AdjustSections()
{
    // Stops the recursion that would arise if a child's layout came back here through
    // ParentAdjustSections.
    if (FAdjusting)
        return;
    FAdjusting = true;
    // Header and footer keep their heights and the middle takes the rest, in coordinates relative
    // to this container. With height 100, header 10 and footer 15, the details start at 10 with
    // height 75 and the footer starts at 85.
    const double w = GetWidth();
    const double h = GetHeight();
    const double hh = FHeader->GetHeight();
    const double fh = FFooter->GetHeight();
    FHeader->SetBounds({0, 0, w, hh});
    if (FDetMain)
        FDetMain->SetBounds({0, hh, w, h - hh - fh}); // lays out its own sections
    else if (FDetails)
        FDetails->SetBounds({0, hh, w, h - hh - fh});
    FFooter->SetBounds({0, h - fh, w, fh});
    FAdjusting = false;
}

void TVR_SectionContainer::ClearFields()
{
    FHeader->ClearFields();
    FFooter->ClearFields();
    if (FDetMain)
        FDetMain->ClearFields();
    else if (FDetails)
        FDetails->ClearFields();
}

void TVR_SectionContainer::CheckSpecialText()
{
    FHeader->CheckSpecialText();
    FFooter->CheckSpecialText();
    if (FDetMain)
        FDetMain->CheckSpecialText();
    else if (FDetails)
        FDetails->CheckSpecialText();
}

// Climbs the parents until TVR_Page's override answers with itself; a tree not attached to a page
// gives null.
TVR_Page *TVR_SectionContainer::ParentPage() const { return FParent ? FParent->ParentPage() : nullptr; }

// ---------------------------------------------------------------------------------------

TVR_SectionMain::TVR_SectionMain(TVR_SectionContainer *parent)
    : TVR_SectionContainer(parent), FGroups(std::make_shared<TGroupList>())
{
}

void TVR_SectionMain::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_BoundsObject::GetPropNamesAndValues(list, storage);
    list.append({"Composed", BooleanToStr(GetComposed())});
    list.append({"NoGap", BooleanToStr(FNoGap)});
    list.append({"GroupIndex", QString::number(FGroupIndex)});
    list.append({"PrintOnNewPage", BooleanToStr(FPrintOnNewPage)});
}

void TVR_SectionMain::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_BoundsObject::SetPropNamesAndValues(list, storage);
    // When the state differs, this replaces the inner band or section together with its fields, so
    // fields have to be loaded after it.
    SetComposed(StrToBooleanDef(PropValue(list, "Composed"), false));
    FNoGap = StrToBooleanDef(PropValue(list, "NoGap"), false);
    FGroupIndex = StrToIntDef(PropValue(list, "GroupIndex"), 0);
    FPrintOnNewPage = StrToBooleanDef(PropValue(list, "PrintOnNewPage"), false);
}

void TVR_SectionMain::AddGroup(int start, int end, const QString &code)
{
    FGroups->append({start, end, code.left(12)});
}

bool TVR_SectionMain::IsRowInGroup(int row, int i) const
{
    const TGroup &g = FGroups->at(i);
    // Both ends belong to the group. The group of an empty report, such as (0, -1), therefore
    // contains no row.
    return g.StartRow <= row && row <= g.EndRow;
}

int TVR_SectionMain::GetRowGroup(int row) const
{
    for (int i = 0; i < FGroups->size(); ++i)
        if (IsRowInGroup(row, i))
            return i;
    return -1;
}

void TVR_SectionMain::ParentAdjustSections()
{
    if (FParent)
        FParent->AdjustSections();
}

// Gives the paper position where this section starts on a fresh page, without its own header. With
// a top margin of 10, a page header of 20 and an enclosing section header of 8, a section nested
// in that one starts at 38 and the enclosing one at 30.
double TVR_SectionMain::PageOffset() const
{
    const TVR_Page *page = ParentPage();
    double y = page ? page->GetMargins().Top + page->GetHeader()->GetHeight() : 0;
    for (const TVR_SectionContainer *c = FParent; c && c != page; c = c->Parent())
        y += c->GetHeader()->GetHeight();
    return y;
}

// Appends this section's row ranges to pages and moves offsetY, a position on the paper, past what
// it has placed. Both are shared with the nested and following sections, so each goes on where the
// last one stopped.
void TVR_SectionMain::SetUpGroups(TVR_PageRowList &pages, double &offsetY, int startRow, int endRow)
{
    TVR_Page *page = ParentPage();
    TVReportBase *report = page ? page->Owner() : nullptr;
    const double netHeight = page ? page->NetHeight() : 0;
    const double pageOffsetY = PageOffset();
    // The room left on the current page: a net height of 200, a start at 30 and an offset of 80
    // leave 150.
    double printH = netHeight - (offsetY - pageOffsetY);

    auto canPrint = [&](double h) { return printH >= h; };
    auto doPrintChange = [&](double h) {
        printH -= h;
        offsetY += h;
    };
    int current = -1;
    auto newPageItem = [&](int s, int e) {
        // An EndRow of 0 marks an item that is still open. It is closed on its own start row
        // before the next is added, so (7, 0) becomes (7, 7).
        if (!pages.isEmpty() && pages.last().EndRow == 0)
            pages.last().EndRow = pages.last().StartRow;
        pages.append({s, e});
        current = static_cast<int>(pages.size() - 1);
        offsetY = pageOffsetY;
        printH = netHeight;
    };

    // The break is made only when something already stands on the page; otherwise a section asking
    // for a new page would leave an empty one before it.
    if (FPrintOnNewPage && offsetY > pageOffsetY)
        newPageItem(startRow, 0);
    else if (pages.isEmpty())
        newPageItem(startRow, 0);
    else
        current = static_cast<int>(pages.size() - 1);

    const double headerH = FHeader->GetHeight();
    if (!canPrint(headerH))
        newPageItem(startRow, 0);
    doPrintChange(headerH);

    FGroups->clear();
    if (FDetMain) {
        QString key;
        if (report)
            report->ReportReadGroupValue(startRow, FDetMain->GetGroupIndex(), key);
        // Keys are cut before comparing, just as AddGroup stores them, so values that agree in
        // their first 12 characters form one group.
        key = key.left(12);
        int groupStart = startRow;
        for (int row = startRow + 1; row <= endRow; ++row) {
            QString k;
            if (report)
                report->ReportReadGroupValue(row, FDetMain->GetGroupIndex(), k);
            k = k.left(12);
            // Only neighbouring rows are compared, so the data should arrive sorted by the group
            // value. Keys A, A, B, A in rows 0 to 3 give the groups 0-1, 2-2 and 3-3.
            if (k != key) {
                AddGroup(groupStart, row - 1, key);
                groupStart = row;
                key = k;
            }
        }
        AddGroup(groupStart, endRow, key);
        for (const TGroup &g : *FGroups)
            FDetMain->SetUpGroups(pages, offsetY, g.StartRow, g.EndRow);
        // The nested calls may have added pages and moved offsetY, so the local page index and
        // remaining room are worked out afresh before the footer is placed.
        current = static_cast<int>(pages.size() - 1);
        printH = netHeight - (offsetY - pageOffsetY);
    } else {
        AddGroup(startRow, endRow, QString());
        const double rowHeight = FDetails->RowHeight();
        const double rowSpace = report ? report->GetRowSpace() : 0;
        int r = startRow;
        // A range of no rows (an empty report) ends at once with the item (start, start - 1).
        for (;;) {
            // The division reserves one gap more than the rows need, and the test below may win a
            // row back. With 100 left, rows of 8 and gaps of 2, 98 / 10 gives 9; these take 88,
            // the remaining 12 hold another row, and n becomes 10.
            int n = static_cast<int>((printH - rowSpace) / (rowHeight + rowSpace));
            // At least one row goes on each page, even one taller than the room. With 0 the loop
            // would add pages without ever advancing.
            if (n < 1)
                n = 1;
            if (printH - ((n - 1) * rowSpace + n * rowHeight) >= rowHeight)
                ++n;
            // Where each page holds ten rows, rows 0 to 24 become (0, 9), (10, 19) and (20, 24),
            // the last one ending in this branch.
            if (r + n > endRow + 1) {
                doPrintChange((endRow - r + 1) * rowHeight);
                r = endRow;
                pages[current].EndRow = endRow;
            } else {
                doPrintChange(n * rowHeight);
                r += n;
                pages[current].EndRow = r - 1;
            }
            if (pages[current].EndRow == endRow)
                break;
            newPageItem(r, 0);
            // Must agree with PrintRows, which repeats the header on later pages under the same
            // condition.
            if (!FHeader->GetFirstPageOnly())
                doPrintChange(headerH);
        }
    }

    const double footerH = FFooter->GetHeight();
    if (!canPrint(footerH) && footerH > 0) {
        // The table's foot (its totals) is not left alone on a page: where the page of its last
        // rows holds more than one, the last row goes over with it, under the header again.
        TPageRows &last = pages[current];
        const double header = FHeader->GetFirstPageOnly() ? 0 : headerH;
        // Applies to an ungrouped table directly on the page, and only if header, one row and foot
        // fit together on a fresh page. Thus (20, 24) turns into (20, 23) followed by (24, 24).
        if (!FDetMain && FParent == page && page && last.StartRow >= 0 && last.EndRow > last.StartRow
            && last.EndRow == endRow && header + FDetails->RowHeight() + footerH <= netHeight) {
            // Written before newPageItem is called, because its append may move the list's storage
            // and leave this reference dangling.
            last.EndRow = endRow - 1;
            newPageItem(endRow, endRow);
            doPrintChange(header + FDetails->RowHeight());
        } else {
            // The negative start marks a page without rows: PrintRows skips header and rows for it
            // and goes straight to the foot. The end is not 0, so the item does not count as open.
            newPageItem(-101, -100);
        }
    }
    doPrintChange(footerH);
}

double TVR_SectionMain::PrintSubSec(int group, int startRow, int endRow, double offsetX, double offsetY)
{
    TVReportBase *report = ParentPage() ? ParentPage()->Owner() : nullptr;
    // The report learns the group code before the nested header prints, so what that header shows
    // can depend on the group. The caller must have a nested section and a valid group index.
    if (report)
        report->OnPrintGroupNotify(FDetMain->GetGroupIndex(), FGroups->at(group).GroupCode);
    return FDetMain->PrintRows(startRow, endRow, offsetX, offsetY);
}

double TVR_SectionMain::PrintRows(int startRow, int endRow, double offsetX, double offsetY)
{
    TVR_Page *page = ParentPage();
    TVReportBase *report = page ? page->Owner() : nullptr;
    const double rowSpace = report ? report->GetRowSpace() : 0;
    double used = 0;
    if (startRow >= 0) {
        // Recognises the start of the table by its first group, so a header meant for the first
        // page only prints there and not on later pages.
        const bool firstRow = !FGroups->isEmpty() && FGroups->first().StartRow == startRow;
        if (firstRow || !FHeader->GetFirstPageOnly()) {
            FHeader->PrintAt(offsetX, offsetY + used);
            used += FHeader->GetHeight();
        }
        if (!FDetMain) {
            for (int row = startRow; row <= endRow; ++row)
                used += FDetails->DoPrintRow(row, offsetX, offsetY + used) + rowSpace;
        } else {
            // A page may begin and end in the middle of a group. With groups 0-4, 5-9 and 10-14,
            // the range 3 to 12 prints as 3-4, 5-9 and 10-12.
            const int g1 = GetRowGroup(startRow);
            const int g2 = GetRowGroup(endRow);
            if (g1 >= 0 && g2 >= 0) {
                if (g1 >= g2) {
                    used += PrintSubSec(g1, startRow, endRow, offsetX, offsetY + used) + rowSpace;
                } else {
                    used += PrintSubSec(g1, startRow, FGroups->at(g1).EndRow, offsetX, offsetY + used) + rowSpace;
                    for (int g = g1 + 1; g < g2; ++g)
                        used += PrintSubSec(g, FGroups->at(g).StartRow, FGroups->at(g).EndRow, offsetX,
                                            offsetY + used) + rowSpace;
                    used += PrintSubSec(g2, FGroups->at(g2).StartRow, endRow, offsetX, offsetY + used) + rowSpace;
                }
            }
        }
    }
    const double pageFooterH = page ? page->GetFooter()->GetHeight() : 0;
    const double netHeight = page ? page->NetHeight() : 0;
    bool foot = netHeight - used - pageFooterH > -1;
    if (FParent == page && page) {
        // The page's table: its foot goes under its last row or on a page of its own, as the
        // pages were counted (the net height has left the page's foot out already).
        const bool lastRows = !FGroups->isEmpty() && endRow == FGroups->last().EndRow;
        // The foot may overrun the room by less than 1: with a net height of 200, 185.5 used and a
        // foot of 15, the rest is -0.5 and it still prints.
        foot = startRow < 0 || (lastRows && netHeight - used - FFooter->GetHeight() > -1);
    }
    if (foot) {
        FFooter->PrintAt(offsetX, offsetY + used);
        used += FFooter->GetHeight();
    }
    return used;
}

// ---------------------------------------------------------------------------------------

TVR_Page::TVR_Page(TVReportBase *owner) : TVR_SectionContainer(nullptr), FOwner(owner)
{
    // This already lays out the page, which asks a non-null owner for its orientation, so the
    // owner must be able to answer before it creates the page.
    SetComposed(true);
    FDetMain->SetID(QStringLiteral("01"));
    // The default paper height of 297 gives header and footer 37.125 each and leaves 222.75
    // between them.
    const double headerH = FHeight / 8;
    FHeader->SetHeight(headerH);
    FFooter->SetHeight(headerH);
    FDetMain->SetHeight(FHeight * 3 / 4);
    AdjustSections();
}

void TVR_Page::SetPaperWidth(double w)
{
    FWidth = w;
    AdjustSections();
}

void TVR_Page::SetPaperHeight(double h)
{
    FHeight = h;
    AdjustSections();
}

void TVR_Page::SetMargins(const TVR_Rect &m)
{
    FMargins = m;
    AdjustSections();
}

void TVR_Page::GetActualDim(double &w, double &h) const
{
    w = FWidth;
    h = FHeight;
    // The paper is stored as designed and turned only when it is taller than wide, so 210 by 297
    // becomes 297 by 210 while paper that is already wide stays as it is.
    if (FOwner && FOwner->GetOrientation() == vrpoLandscape && FWidth < FHeight)
        std::swap(w, h);
}

double TVR_Page::GetPrintWidth() const
{
    double w, h;
    GetActualDim(w, h);
    // The second argument must stay true: a mirroring MapX calls GetPrintWidth, and the two would
    // call each other without end.
    return MapX(w, true);
}

double TVR_Page::GetPrintHeight() const
{
    double w, h;
    GetActualDim(w, h);
    return h;
}

double TVR_Page::NetWidth() const
{
    double w, h;
    GetActualDim(w, h);
    return w - FMargins.Left - FMargins.Right;
}

double TVR_Page::NetHeight() const
{
    double w, h;
    GetActualDim(w, h);
    return h - FMargins.Top - FMargins.Bottom - FHeader->GetHeight() - FFooter->GetHeight();
}

double TVR_Page::MapX(double x, bool noSwap) const
{
    if (MirrorPrint && !noSwap)
        return GetPrintWidth() - x + (FMargins.Left - FMargins.Right);
    return x;
}

void TVR_Page::AdjustSections()
{
    if (FAdjusting)
        return;
    FAdjusting = true;
    double W, H;
    GetActualDim(W, H);
    const TVR_Rect &m = FMargins;
    const double w = W - m.Left - m.Right;
    const double hh = FHeader->GetHeight();
    const double fh = FFooter->GetHeight();
    // Unlike the base class, the page places its sections in paper coordinates, with the margins
    // included.
    FHeader->SetBounds({m.Left, m.Top, w, hh});
    if (FDetMain)
        FDetMain->SetBounds({m.Left, m.Top + hh, w, H - m.Top - m.Bottom - hh - fh});
    FFooter->SetBounds({m.Left, H - fh - m.Bottom, w, fh});
    FAdjusting = false;
}

void TVR_Page::DoPrintPage(TVR_Direction printLang, int startRow, int endRow)
{
    // Lays out again first, because the owner's orientation is read only at layout time and may
    // have changed since.
    AdjustSections();
    // Set before anything is rendered, since MapX depends on it for each position it converts.
    MirrorPrint = FOwner && printLang != FOwner->GetDesignLang();
    TVR_Renderer *engine = FOwner ? FOwner->GetRenderEngine().get() : nullptr;
    if (engine)
        engine->StartPage();
    double w, h;
    GetActualDim(w, h);
    FHeader->PrintAt(FMargins.Left, FMargins.Top);
    FFooter->PrintAt(FMargins.Left, h - FMargins.Bottom - FFooter->GetHeight());
    if (FDetMain)
        FDetMain->PrintRows(startRow, endRow, FMargins.Left, FMargins.Top + FHeader->GetHeight());
    if (engine)
        engine->EndPage();
}

void TVR_Field::Span(double SecWidth, double &Left, double &Right) const
{
    const double w = GetWidth();
    // The designed left edge survives only for a field without anchoring. In a section 190 wide, a
    // field of 40 spans 75 to 115 when centred, 150 to 190 at the right, and 0 to 190 when it
    // fills the width.
    Left = GetLeft();
    switch (FHorizAlign) {
    case vrhfaLeft:
    case vrhfaWidth: Left = 0; break;
    case vrhfaCenter: Left = (SecWidth - w) / 2; break;
    case vrhfaRight: Left = SecWidth - w; break;
    default: break;
    }
    Right = FHorizAlign == vrhfaWidth ? Left + SecWidth : Left + w;
}

QVariant TVR_Field::GetCellValue() const
{
    QVariant value;
    TVReportBase *report = FParent ? FParent->Report() : nullptr;
    // A header or footer reports row -1, so a data field placed there keeps an invalid value, as
    // does a details field before any row has been set.
    if (report && ClassIsDbField() && FParent->GetCurrentRow() >= 0)
        report->ReportReadDataValue(FParent->GetCurrentRow(), GetFieldCode(), value);
    return value;
}

} // namespace report
