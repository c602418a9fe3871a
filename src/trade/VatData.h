#pragma once

// The VAT categories as the categories window edits them: an editable list of its own over
// glob_vat_slices (everywhere else the categories are read through the cached list). A
// category has a percent, whether sales and purchases may use it, its code as e-invoices
// name it (standard rated "S", zero rated "Z", exempt "E", not subject to VAT "O") and the
// exemption reason (code and text) that e-invoices carry for its 0 % categories. The list
// changes stored rows only; it never adds or deletes a category.

#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/BiRecords.h"
#include "foundation/Money.h"

class TAbstractRecordSet;

class TVatData : public TBiRecordEdit
{
public:
    // Id, code and names from columns 0 to 3, then the percent (cut, not rounded, to two
    // decimals), used in sales, used in purchases, reason code and reason text.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TVatData>(); }
    // Writes the code, the percent, the two flags and the reason; the names stay as stored.
    bool DoSave() override;
    // The record's update statement (what DoSave runs).
    QString UpdateSql() const;

    Money Percent() const { return FPercent; }
    bool UsedInSales() const { return FUsedInSales; }
    bool UsedInPurchases() const { return FUsedInPurchases; }
    QString ReasonCode() const { return FReasonCode; }
    QString ReasonText() const { return FReasonText; }
    void SetPercent(Money Value);
    void SetUsedInSales(bool Value);
    void SetUsedInPurchases(bool Value);
    void SetReasonCode(const QString &Value);
    void SetReasonText(const QString &Value);

    // The e-invoice codes a category of that percent may have: "S" for a positive percent,
    // "Z", "E" and "O" for 0 %.
    static QStringList CodesForPercent(Money Percent);

    // The code and reason columns' lengths: longer texts are refused, never cut.
    static constexpr int CodeLen = 10;
    static constexpr int ReasonCodeLen = 50;
    static constexpr int ReasonTextLen = 80;

protected:
    // Between two VAT records also the flags and the percent (the reason stays).
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    bool FUsedInPurchases = false;
    bool FUsedInSales = false;
    Money FPercent;
    QString FReasonCode;
    QString FReasonText;
};

class TVatDataList : public TEditableRecordList
{
public:
    // The categories in use; a list that holds records answers their count without reading
    // again.
    int Load() override { return Load(false); }
    // LoadAll: every category but the mixed row 2, used or not.
    int Load(bool LoadAll);
    TVatData *GetItems(int Index) override { return static_cast<TVatData *>(MyGetItems(Index)); }
    TVatData *Items(int Index) { return GetItems(Index); }
    TVatData *Selected() const { return FSelected; }
    void SetSelected(TVatData *Value) { FSelected = Value; }
    bool LoadAll() const { return FLoadAll; }
    // Saves every changed category in one transaction: all or none. A failed save leaves
    // every changed record marked changed.
    bool DoSave() override;
    std::unique_ptr<TBiRecordList> NewList() const override { return std::make_unique<TVatDataList>(); }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TVatData>(); }

private:
    bool FLoadAll = false;
    TVatData *FSelected = nullptr;
};
