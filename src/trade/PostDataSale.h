#pragma once

// The sales and purchases post types of the posting wizard: the semi-posted documents of a
// branch's salesman or cashier (post type 2) and the branch's purchases (1) become journal
// entries. Their preparation scripts only write the rows of the entries; the posting engine
// locks the documents and marks them posted. Payments are left out: they reach the ledger
// through the day's vouchers.

#include "documents/posting/ModulePostData.h"

class TAbstractDbEngine;

class TPostDataSale : public TModulePostData
{
public:
    TPostDataSale();
    quint32 GetPostTypeId() const override { return 2; }
    std::unique_ptr<TDbObject> CreateDbe() override;
    void GetPrepareSql(QString &Sql) override;
    void GetRepSql(QString &Sql) override;
    // Filter 0 the kind of men (1 salesmen, else cashiers), 1 the man.
    bool CheckFilterValue(int Index, const QVariant &Value) override;
    void DoLoadFilter(int Index, const QVariant &Value) override;
    void RefreshFilters(int Index) override;
    // Nothing is listed before a man is chosen.
    bool CanLoadReport() override { return FManId > 0; }
    void GetPostMsg(QString &Msg) override;
    int ManType() const { return FManType; }
    int ManId() const { return FManId; }

    // The engine the posting runs on (tests); none: the program's.
    static TAbstractDbEngine *FEngine;

protected:
    int FManType = 0;
    int FManId = 0;
    TSimpleStringList *FMenList = nullptr;
};

class TPostDataPurch : public TModulePostData
{
public:
    quint32 GetPostTypeId() const override { return 1; }
    std::unique_ptr<TDbObject> CreateDbe() override;
    void GetPrepareSql(QString &Sql) override;
    void GetRepSql(QString &Sql) override;
    bool CheckFilterValue(int Index, const QVariant &Value) override;
    void GetPostMsg(QString &Msg) override;
};

// The two post types, the branch activity summary's statement, and the start-up step
// "TSaleModule.UpgradeDayEnd" (the post types' rows and the texts of the end of day).
void RegisterDayPosting();
