/*
 * Gives tests a complete document of item lines, from the SQL table up to the grid. A line copies
 * its item out of one static catalogue, goes to t_grid_lines through DoSave and comes back through
 * LoadFromRecordSet. The module makes the document, the document adds its lines component, and the
 * component makes the lines. On the grid side the manager's adaptor pairs a reader, which turns a
 * row into text, with editors that write into the row's line. The manager's public members let a
 * test script the search answers and count the callbacks. The table has to exist before a line is
 * saved.
 */
#pragma once

// A small document with lines for the tests of document windows and the line grid: a
// custom document whose lines (collection id 2) name an item of a fixed catalogue and
// carry a quantity; a detail reader that shows field 1 (code), 2 (name) and 3 (quantity);
// grid editors for those fields (and field 4, edited only in a dialog); a grid manager
// that searches lines by name and takes records from a scripted search. Lines are kept
// in t_grid_lines.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/masterdata/BaseSearch.h"
#include "documents/CustomDoc.h"
#include "documents/CustomModule.h"
#include "documents/DocComponent.h"
#include "documents/forms/DocGridManager.h"
#include "foundation/BiRecords.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"

namespace linedoc {

// IF NOT EXISTS lets the statement run again when a test adds a second document type to the same
// database. LineId is given by the server, and DoSave reads it back after the insert.
inline const char *const LinesTableSql =
    "CREATE TABLE IF NOT EXISTS t_grid_lines (LineId INT UNSIGNED NOT NULL AUTO_INCREMENT, DocId BIGINT NOT NULL, "
    "ItemId INT NOT NULL, Qty DOUBLE NOT NULL, OrderIdx INT NOT NULL, PRIMARY KEY (LineId)) ENGINE=InnoDB";

// Thirty items: id n, code "A0nn", names "صنف n" and "Item n".
inline TBiRecordList &Catalogue()
{
    // Built by the lambda on the first call and never deleted, so record pointers handed out, as
    // by GetSearchList, stay good until the process ends.
    static TBiRecordList *list = [] {
        auto *l = new TBiRecordList();
        l->SetOwnsObjects(true);
        for (int i = 1; i <= 30; ++i) {
            auto *r = new TBiRecord();
            r->SetId(quint32(i));
            // Three places filled with zeros: item 7 gets "A007" and item 30 gets "A030".
            r->SetCode(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')));
            r->SetA(QStringLiteral("صنف %1").arg(i));
            r->SetL(QStringLiteral("Item %1").arg(i));
            l->Add(r);
        }
        return l;
    }();
    return *list;
}

// Holds its own copy of the item's id, code and names instead of a pointer into the catalogue. Two
// zeros carry meaning: an item id of 0 is a line without an item, and FDbId of 0 is a line with no
// row yet.
class TLine : public TCollectionDocChild
{
public:
    using TCollectionDocChild::TCollectionDocChild;
    quint32 GetDbId() override { return FDbId; }
    void SetDbId(quint32 Value) override { FDbId = Value; }
    TBiRecord *GetObj() override { return &FItem; }
    // All the loaders end in Take, so a lookup that yields null empties the item and returns
    // false; the item loaded before does not stay behind.
    bool LoadById(quint32 Id) override { return Take(Catalogue().ItemById(Id)); }
    bool LoadByCode(const QString &Code) override { return Take(Catalogue().ItemByCode(Code)); }
    // Only the id of the given record is used. The code and names come from the catalogue,
    // whatever texts the caller's record carries.
    bool LoadByObj(TBiRecord *Rec) override { return Take(Rec ? Catalogue().ItemById(Rec->GetId()) : nullptr); }
    // Reads by position, so the order has to match the SELECT of TLines::GetLoadSql: 0 is LineId,
    // 1 ItemId and 2 Qty. OrderIdx, the fourth column, is used there for sorting and is not read
    // here.
    bool LoadFromRecordSet(TAbstractRecordSet *Rs) override
    {
        FDbId = Rs->GetFieldValue(0).toUInt();
        // The result of Take is not looked at: a row whose item is not in the catalogue still
        // loads, with item id 0, and DoValidate then refuses the line. Only a LineId of 0 makes
        // the load fail.
        Take(Catalogue().ItemById(Rs->GetFieldValue(1).toUInt()));
        FQty = Rs->GetFieldValue(2).toDouble();
        return FDbId != 0;
    }
    // Inserts while the line has no row and updates afterwards. The insert must report at least
    // one row, but the update accepts 0, since MySQL can report no changed rows when the values
    // are the same; only a negative result counts as failure.
    bool DoSave() override
    {
        const qint64 docId = FOwner->Doc()->DocId();
        // Written with a point and exactly four decimals in any locale, so 2.5 becomes 2.5000 and
        // can stand unquoted in the SQL.
        const QString qty = QString::number(FQty, 'f', 4);
        if (FDbId == 0) {
            if (FOwner->ExecuteSimpleQuery(QStringLiteral("INSERT INTO t_grid_lines (DocId, ItemId, Qty, OrderIdx) "
                                                          "VALUES (%1, %2, %3, %4)")
                                               .arg(docId)
                                               .arg(ItemId())
                                               .arg(qty)
                                               .arg(OrderIdx())) < 1)
                return false;
            // Has to be read before another insert on the connection replaces it. Once it is set,
            // the next save takes the UPDATE path.
            FDbId = quint32(FOwner->LastInsertId());
            return true;
        }
        return FOwner->ExecuteSimpleQuery(QStringLiteral("UPDATE t_grid_lines SET ItemId=%1, Qty=%2, OrderIdx=%3 "
                                                         "WHERE LineId=%4")
                                              .arg(ItemId())
                                              .arg(qty)
                                              .arg(OrderIdx())
                                              .arg(FDbId)) >= 0;
    }
    // Reports success without touching the table, because TLines::MySaveDeletedItems removes the
    // rows of deleted lines in one statement.
    bool DoDelete() override { return true; }
    bool DoValidate() override { return ItemId() != 0; }
    // Locked stops field 3 alone; the item of a locked line can still be changed.
    bool CanEditField(int FieldIdx) override { return !(Locked && FieldIdx == 3); }
    // Grid column 3 shows the quantity.
    bool CopyFromSrcByIndex(TCollectionDocChild *Source, int Index) override
    {
        // A source of another class, a null source and a column other than the quantity all return
        // false and leave this line as it was.
        auto *src = dynamic_cast<TLine *>(Source);
        if (!src || Index != 3)
            return false;
        SetQty(src->Qty());
        return true;
    }
    double Qty() const { return FQty; }
    // Marks the line modified even when the value is the one it already had.
    void SetQty(double Value)
    {
        FQty = Value;
        ChildModified(true);
    }
    // A locked line refuses to have its quantity edited.
    bool Locked = false;

private:
    // Fills FItem from the record, or empties each of its four values when Rec is null, and marks
    // the line modified in both cases. The result says whether there was a record.
    bool Take(TBiRecord *Rec)
    {
        FItem.SetId(Rec ? Rec->GetId() : 0);
        FItem.SetCode(Rec ? Rec->GetCode() : QString());
        FItem.SetA(Rec ? Rec->A() : QString());
        FItem.SetL(Rec ? Rec->L() : QString());
        ChildModified(true);
        return Rec != nullptr;
    }
    quint32 FDbId = 0;
    TBiRecord FItem;
    double FQty = 0;
};

// Makes the lines, says how they are read back and deletes the rows of removed ones. Inserts and
// updates are left to each line's own DoSave.
class TLines : public TCollectionDocComponent
{
public:
    using TCollectionDocComponent::TCollectionDocComponent;
    QString ClassName() const override { return QStringLiteral("TLines"); }
    int GetComponentId() const override { return 2; }
    bool CanBeEmpty() override { return true; }
    // Lines that may not change (as those of a posted document).
    bool GetCanModify() const override { return !ReadOnly; }
    bool ReadOnly = false;
    // The column order is what TLine::LoadFromRecordSet reads by position. Sorting by OrderIdx
    // brings the lines back in the order DoSave wrote.
    bool GetLoadSql(QString &Sql, qint64 DocId) override
    {
        Sql = QStringLiteral("SELECT LineId, ItemId, Qty, OrderIdx FROM t_grid_lines WHERE DocId=%1 ORDER BY OrderIdx")
                  .arg(DocId);
        return true;
    }
    TCollectionDocDeleted *GetDeletedList() const override { return &FDeleted; }
    bool MySaveDeletedItems() override
    {
        // Returning early matters because an empty "IN ()" is a syntax error in MySQL. With rows 4
        // and 9 deleted the statement ends in "IN (4,9)".
        if (FDeleted.Count() == 0)
            return true;
        QStringList ids;
        for (const TDeletedChild &d : FDeleted.Items())
            ids << QString::number(d.DbId);
        return ExecuteSimpleQuery(QStringLiteral("DELETE FROM t_grid_lines WHERE LineId IN (%1)").arg(ids.join(u',')))
               >= 0;
    }
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override
    {
        return std::make_unique<TLine>(this, Values);
    }
    // The cast relies on GetItemClass making nothing but TLine. The index is not checked here, so
    // the caller keeps it below Count(), as GetTableText does.
    TLine *Line(int i) const { return static_cast<TLine *>(Items(i)); }

private:
    // Mutable because GetDeletedList is const yet gives out a pointer through which the list can
    // be changed.
    mutable TCollectionDocDeleted FDeleted;
};

class TLineDoc : public TCustomDoc
{
public:
    using TCustomDoc::TCustomDoc;
    QString ClassName() const override { return QStringLiteral("TLineDoc"); }
    void CreateComponents() override { Lines = AddComponent<TLines>(); }
    // Null until CreateComponents has run, which is why the reader tests it before use.
    TLines *Lines = nullptr;
};

// Makes a TLineDoc whatever type number is asked for; the unchecked cast in LineDoc depends on
// that.
class TLineModule : public TCustomModule
{
public:
    using TCustomModule::TCustomModule;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override { return TDoc::Make<TLineDoc>(this, DocType); }
    TLineDoc *LineDoc() const { return static_cast<TLineDoc *>(Doc()); }
};

// Code, name (in the document's language) and quantity of a line.
class TLineReader : public TBaseDocDetReader
{
public:
    using TBaseDocDetReader::TBaseDocDetReader;
    // The text is emptied first, so a row out of range, another kind of document or an unknown
    // field shows as blank instead of keeping the caller's old text.
    void GetTableText(int Field, int Row, QString &Text) override
    {
        Text.clear();
        auto *doc = dynamic_cast<TLineDoc *>(FDoc);
        if (!doc || !doc->Lines || Row < 0 || Row >= doc->Lines->Count())
            return;
        TLine *line = doc->Lines->Line(Row);
        switch (Field) {
        case 1: Text = line->ItemCode(); break;
        case 2: Text = line->ItemName(); break;
        case 3:
            // A line without an item shows no quantity, so a fresh row stays blank and does not
            // read 0. Trailing zeros are dropped on screen: a stored 2.0000 shows as "2".
            if (line->ItemId() != 0)
                Text = QString::number(line->Qty());
            break;
        default: break;
        }
    }
};

class TLineNameEditor : public TGridNameEditor
{
public:
    using TGridNameEditor::TGridNameEditor;
    TBiRecordList *GetSearchList() override { return &Catalogue(); }
};

class TLineQtyEditor : public TGridFloatEditor
{
public:
    using TGridFloatEditor::TGridFloatEditor;
    void GetDataFromWorkObject() override
    {
        // The row's object may be missing or not a TLine. The editor then shows 0, and
        // PutDataToWorkObject writes nothing.
        auto *line = dynamic_cast<TLine *>(Owner()->RowObj());
        SetValue(line ? line->Qty() : 0.0);
    }
    void PutDataToWorkObject() override
    {
        if (auto *line = dynamic_cast<TLine *>(Owner()->RowObj()))
            line->SetQty(Value().toDouble());
    }
};

// Field 4 is edited in a dialog only; the dialogs shown are counted.
class TLineDialogEditor : public TGridTextEditor
{
public:
    using TGridTextEditor::TGridTextEditor;
    bool CanEdit() override { return false; }
    bool CanUseDialog() override { return true; }
    bool ShowEditDialog() override
    {
        ++DialogsShown;
        return true;
    }
    // One counter for all editors of the process, and nothing here resets it: a test sets it to 0
    // first or compares with the count it had before.
    static inline int DialogsShown = 0;
};

class TLineGridEditors : public TDocGridEditors
{
public:
    using TDocGridEditors::TDocGridEditors;
    // The numbers are the reader's field numbers. Fields not listed, the code in field 1 among
    // them, get whatever editor the base class gives.
    TDocColEditorClass GetEditorClass(int DbIndex) override
    {
        switch (DbIndex) {
        case 2:
            return [](TBaseDocColEditors *o, int f, int c) { return std::make_unique<TLineNameEditor>(o, f, c); };
        case 3:
            return [](TBaseDocColEditors *o, int f, int c) { return std::make_unique<TLineQtyEditor>(o, f, c); };
        case 4:
            return [](TBaseDocColEditors *o, int f, int c) { return std::make_unique<TLineDialogEditor>(o, f, c); };
        default: return TDocGridEditors::GetEditorClass(DbIndex);
        }
    }
};

class TLineGridManager : public TDocGridManager
{
public:
    using TDocGridManager::TDocGridManager;
    std::unique_ptr<TDocGridAdaptor> CreateAdaptor() override
    {
        return TDocGridAdaptor::Make(
            FDoc, [](TBaseDoc *d) { return std::make_unique<TLineGridEditors>(d); },
            [](TBaseDoc *d) { return std::make_unique<TLineReader>(d); });
    }
    // A line matches when its name in either language contains the text.
    bool DoSearchGridItemRow(TCollectionDocChild *Line, const QString &Text) override
    {
        // "item 3" finds both "Item 3" and "Item 30", as case is ignored in the second name. An
        // empty text matches every line that has an item record.
        TBiRecord *r = Line ? Line->Obj() : nullptr;
        return r && (r->A().contains(Text) || r->L().contains(Text, Qt::CaseInsensitive));
    }
    // The search window answers with the items of SearchIds, one after the other, as long
    // as the callback asks for more.
    void DoSearchForItems(TSearchParams *Params) override
    {
        // The flag starts as false for each id, so the callback must set it again to get the next
        // one. With ids 3, 5 and 7 and only 3 accepted, the callback sees 3 and 5 but not 7.
        // Without a callback the loop ends at the first id.
        for (quint32 id : SearchIds) {
            TBaseSearchResult rec;
            rec.SetId(id);
            bool accept = false;
            if (Params->CallBack)
                Params->CallBack(&rec, accept);
            if (!accept)
                break;
        }
    }
    // The pointer is borrowed: the test sets it, and nothing here deletes it.
    TBiRecord *SelectItemToAdd() override { return ItemToAdd; }
    void AfterSearchAdd() override { ++AfterSearchAdds; }
    void OnAddItemFailed(TBiRecord *) override { ++AddsFailed; }

    std::vector<quint32> SearchIds;
    TBiRecord *ItemToAdd = nullptr;
    int AfterSearchAdds = 0;
    int AddsFailed = 0;
};

// Adds the document type (and the lines table) to a test database.
// The lines table and a document type of main type MainType writing to it.
inline QStringList LineDocTypeSql(int TypeId, int MainType, int DependentOnId = 0)
{
    // AddLineDocType relies on this order, table first and type second. The id also serves as the
    // code, since %1 stands twice: type 301 gives "(301, '301', ...".
    return {QString::fromLatin1(LinesTableSql),
            QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                           "DocNoFormat, DependentOn) VALUES (%1, '%1', 'مستند أسطر', 'Lines document', %2, '####', %3)")
                .arg(QString::number(TypeId), QString::number(MainType), QString::number(DependentOnId))};
}

inline bool AddLineDocType(TAbstractDbEngine &Engine, int TypeId, int MainType, int DependentOnId = 0)
{
    const QStringList sql = LineDocTypeSql(TypeId, MainType, DependentOnId);
    // Creating a table affects no rows, so 0 is success for the first statement, while the second
    // has to add one. If the first fails the second is not run.
    return Engine.ExecuteSimpleQuery(sql[0]) >= 0 && Engine.ExecuteSimpleQuery(sql[1]) > 0;
}

} // namespace linedoc
