#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

#include "documents/CustomModule.h"
#include "documents/DocDetAdaptor.h"
#include "documents/forms/DocGridManager.h"

class TStoreDoc;
class TStoreDocDetails;
class TStoreDetItem;
class TStoreModule;

// The column editors of a store document's lines: typed access to the document, its lines
// and the line of the current row, over the grid editing of the document framework. It
// makes no editors itself; the line grid derives its editors from it.
class TStoreDocDetailsEditors : public TDocGridEditors
{
public:
    explicit TStoreDocDetailsEditors(TBaseDoc *Doc);

    TStoreDoc *Doc() const;
    TStoreDocDetails *DocComponent() const;
    // The line of the current row (the grid's, once a grid is attached); nullptr on the
    // empty row below the last line.
    TStoreDetItem *RowObj() const;

    TDocColEditorClass GetEditorClass(int DbIndex) override;
};

// Gives one field of one line of a store document as text (grid cells and printouts), as a
// typed value (the editors), or as a picture (the item picture column). Field ids are the
// line grid's; a row beyond the lines or a line without an item gives an empty text.
class TStoreDocReader : public TBaseDocDetReader
{
public:
    using TBaseDocDetReader::TBaseDocDetReader;

    TStoreDoc *Doc() const;
    // The lines of the document (nullptr once the document is gone).
    TStoreDocDetails *FDet() const;

    using TBaseDocDetReader::GetTableBitmap;
    using TBaseDocDetReader::GetTableData;
    using TBaseDocDetReader::GetTableText;
    void GetTableText(int Field, int Row, QString &Text) override;
    void GetTableData(int Field, int Row, QVariant &Data) override;
    QImage GetTableBitmap(int Field, int Row) override;

protected:
    // The line of a row that holds an item; nullptr otherwise.
    TStoreDetItem *RowLine(int Row) const;
};

// The printing object of store documents: the lines as report rows, the column captions,
// the document's stores and the totals of the lines.
class TStoreDocRep : public TCustomDocRep
{
public:
    using TCustomDocRep::TCustomDocRep;

    TStoreDoc *Doc() const;
    TStoreDocReader *Reader() const;

    int GetRowsCount() override;
    void ModifyReportDesign() override;
    void FixMemoReportFields() override;
    void RepReadTextField(int FieldCode, QString &Text) override;

protected:
    TStoreModule *StoreModule() const;
};

// The layout store documents print when their type has none stored.
void RegisterStoreLayouts();
