#pragma once

// The search of a voucher for the voucher windows: the vouchers of the work safe and of the
// window's document type filtered by number, paper number, control centre, dates,
// beneficiary, counter-party, payment method and value; the chosen voucher's id goes back
// to the window.

#include <memory>

#include "appcore/forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TAbstractRecordSet;
class TDateEdit;
class TMyEdit;
class TMyFloatEdit;
class TSafeOtherSideType;
class TSafesModule;
class TVStringGrid;

class TSaf_FrmDocSearch : public TBaseForm
{
public:
    explicit TSaf_FrmDocSearch(QWidget *AOwner = nullptr);
    ~TSaf_FrmDocSearch() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    void SetSearchData(int DocSafe, int DocTypeId);
    // The statement of the current conditions (typed text only as escaped literals).
    QString SearchSql();
    void DoSearch();
    void CmbPartyTypeClick();
    // The counter-party of the chosen type with the code typed into EdtOwnerCode, else the
    // type's search dialog; it then limits the search.
    void FindParty(bool ByCode);
    void BtnOkClick();
    void BtnCancelClick();
    bool DialogResult() const { return FDialogResult; }
    qint64 SearchDocId() const { return FSearchDocId; }
    int ResultCount() const;

    TMyEdit *EdtDocCode = nullptr, *EdtDocPaperNo = nullptr, *EdtBenefit = nullptr, *EdtOwnerCode = nullptr,
            *EdtOwnerName = nullptr;
    QComboBox *CmbFlags = nullptr, *CmbPartyType = nullptr, *CmbPayment = nullptr;
    QCheckBox *ChkFrom = nullptr, *ChkTo = nullptr;
    TDateEdit *EdtFromDate = nullptr, *EdtFromDateH = nullptr, *EdtToDate = nullptr, *EdtToDateH = nullptr;
    TMyFloatEdit *EdtTotal = nullptr;
    QToolButton *BtnFindCust = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnOk = nullptr, *BtnCancel = nullptr;
    TVStringGrid *Grid1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;

protected:
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
    void RowChosen(int Row);

private:
    std::unique_ptr<TAbstractRecordSet> RecordSet;
    int FDocSafe = 0;
    int FDocTypeId = 0;
    TSafeOtherSideType *FOtherSideType = nullptr;
    quint32 OtherSideId = 0;
    bool FDialogResult = false;
    qint64 FSearchDocId = 0;
};

// The search behind the safes module's find: the chosen voucher's id, 0 when cancelled.
qint64 FindSafeDoc(TSafesModule *Module, const QVariantList &Values);

// Registers the window and installs the search into the safes module.
void RegisterDocSearchForm();
