#pragma once

// The windows of compound vouchers: several receipts or payments of one safe or bank
// account entered in a grid, one row per sub-voucher (date, kind, counter-party, amount,
// explanation and, in the VAT window, the supplier's tax number with the VAT), saved together
// under one number, with the number of lines and their total below.

#include <memory>

#include "documents/forms/DocForm.h"
#include "documents/forms/FrmDocForm.h"
#include "safes/forms/FrmSafeDoc.h"

class QComboBox;
class QWidget;
class TBasicDataManager;
class TBiRecord;
class TComboBoxSearch_ListGrid;
class TCustomVStringGrid;
class TDateEdit;
class TMultiColComboBoxFull;
class TMyEdit;
class TMyFloatEdit;
class TMyIntEdit;
class TSafeCollectionDoc;
class TSafeCollectionDocItem;
class TSafeCollectionDocItems;
class TSafesModule;

class TSaf_FrmCompDocForm : public TFrm_DocForm
{
    Q_OBJECT
public:
    // The grid's columns.
    enum : int {
        gcNo = 0,
        gcDate = 1,
        gcKind = 2,
        gcCode = 3,
        gcName = 4,
        gcValue = 5,
        gcExplain = 6,
        gcTaxNo = 7,
        gcVatPrc = 8,
        gcVatValue = 9,
        gcCount = 10
    };

    explicit TSaf_FrmCompDocForm(QWidget *AOwner = nullptr);
    ~TSaf_FrmCompDocForm() override;

    TSafesModule *SafesModule() const;
    TSafeCollectionDoc *CollDoc() const;
    TSafeCollectionDocItems *SubDocs() const;
    // The line a grid row shows (row 1 the first); none past the last.
    TSafeCollectionDocItem *RowItem(int ARow) const;
    virtual bool IsVatForm() const { return false; }

    QWidget *PanBack = nullptr, *PanFooter = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    TDateEdit *EdtPayDate = nullptr;
    QComboBox *CmbPartyType = nullptr;
    TMyEdit *EdtOwnerCode = nullptr, *EdtExplain = nullptr, *EdtTaxNo = nullptr;
    TMultiColComboBoxFull *CmbOwnerName = nullptr;
    TMyFloatEdit *EdtValue = nullptr, *EdtTotal = nullptr;
    TMyIntEdit *edtCount = nullptr;

    void AddChild() override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // Columns 7 to 9 shown and the window widened.
    void DoUseVAT();

    std::unique_ptr<TComboBoxSearch_ListGrid> FComboList;
    // The counter-party the name editor's search chose; none.
    TBiRecord *FChosenName = nullptr;
    bool FInsideCreate = false;
};

class TSafe_FrmCompDocFormBase : public TSaf_FrmCompDocForm
{
    Q_OBJECT
public:
    explicit TSafe_FrmCompDocFormBase(QWidget *AOwner = nullptr);
    ~TSafe_FrmCompDocFormBase() override;

    TBasicDataManager *DataManager() const { return FDataManager.get(); }
    virtual bool IsBankForm() const { return false; }

    // The footer and the grid again.
    void PutData();
    // Whether a line has what a next line needs first: an amount, a kind and a party.
    static bool LineComplete(TSafeCollectionDocItem *Item);

    TDocModuleClass GetModuleClass() const override;
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }
    void DoSaveDoc() override;
    void AfterSetMoule() override;
    void AfterCreateMoule() override;
    QString GetFormCaption() override;
    void OnDocLoad() override;
    void NotifyModuleForExternalDoc() override;
    bool CanSaveStrings(QObject *Control) const override;

protected:
    void MyCreate() override;
    void LangChanged() override;
    // The lines' column captions in the window's language.
    void PutGridCaptions();
    void GridShowEditor(int ACol, int ARow, bool &CanShow);
    void GridPutDataToEditor(QObject *Editor, int ACol, int ARow);
    void GridGetDataFromEditor(QObject *Editor, int ACol, int ARow);
    void GridValidateEditor(int ACol, int ARow, bool &Done);
    void GridEditorKeyDown(quint16 &Key);

    std::unique_ptr<TBasicDataManager> FDataManager;
    bool FListening = false;
};

class TBank_FrmCompDocFormBase : public TSafe_FrmCompDocFormBase
{
    Q_OBJECT
public:
    using TSafe_FrmCompDocFormBase::TSafe_FrmCompDocFormBase;
    bool IsBankForm() const override { return true; }
};

class TSafe_FrmCompDocRecive : public TSafe_FrmDocTyped<TSafe_FrmCompDocFormBase, 503, 503>
{
    Q_OBJECT
public:
    using TSafe_FrmDocTyped::TSafe_FrmDocTyped;
};

class TSafe_FrmCompDocPay : public TSafe_FrmDocTyped<TSafe_FrmCompDocFormBase, 504, 504>
{
    Q_OBJECT
public:
    using TSafe_FrmDocTyped::TSafe_FrmDocTyped;
};

class TSafe_FrmCompDocPayVat : public TSafe_FrmCompDocPay
{
    Q_OBJECT
public:
    using TSafe_FrmCompDocPay::TSafe_FrmCompDocPay;
    bool IsVatForm() const override { return true; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

class TBank_FrmCompDocRecive : public TSafe_FrmDocTyped<TBank_FrmCompDocFormBase, 503, 635>
{
    Q_OBJECT
public:
    using TSafe_FrmDocTyped::TSafe_FrmDocTyped;
};

class TBank_FrmCompDocPay : public TSafe_FrmDocTyped<TBank_FrmCompDocFormBase, 504, 636>
{
    Q_OBJECT
public:
    using TSafe_FrmDocTyped::TSafe_FrmDocTyped;
};

// Registers the five compound voucher windows by name.
void RegisterCompDocForms();
