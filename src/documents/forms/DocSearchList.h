#pragma once

// Rows of stored documents for search boxes: by number within a document type, or one
// document by id.

#include <memory>

#include <QComboBox>

#include "controls/ComboBoxSearch.h"
#include "foundation/BiRecords.h"

// One found document: its id (also as the record's id while it fits), number, the two
// names of its customer, safe or store, and its date.
class TDocSearchRecord : public TBiRecord
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TDocSearchRecord>(); }
    qint64 DocId() const { return FDocId; }
    int DocDate() const { return FDocDate; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    qint64 FDocId = 0;
    int FDocDate = 0;
};

// A search list whose rows come from the document helper's engine.
class TCustomSearchList : public TBiRecordSearchList
{
protected:
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &Sql) override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TDocSearchRecord>(); }
};

class TDocSearchList : public TCustomSearchList
{
public:
    int DocType() const { return FDocType; }
    void SetDocType(int Value) { FDocType = Value; }
    qint64 DocId() const { return FDocId; }
    void SetDocId(qint64 Value) { FDocId = Value; }
    bool LoadByDocId = false;

    // The statement of a search text (public for the tests of what it reads).
    QString GetSql(const QString &SearchValue) override;

protected:
    int FDocType = 2;
    qint64 FDocId = 0;
};

// A combo box searching documents as the user types.
class TDocComboSearchList : public TComboBoxSearch_List
{
public:
    TDocComboSearchList() : TComboBoxSearch_List(std::make_unique<TDocSearchList>()) {}
    TDocSearchList *SearchList() const { return static_cast<TDocSearchList *>(TComboBoxSearch_List::SearchList()); }

protected:
    void FillComboList() override { TComboBoxSearch_List::FillComboList(); }
};
