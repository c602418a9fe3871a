#pragma once

// The search windows of the "find" action of document windows: stored documents of the
// window's type (and work store) filtered by dates, numbers, notes, flag, item and, for
// invoices, the customer or supplier. The user picks one result and the caller loads it.
// Every typed text is searched for as text: its quotes, backslashes and LIKE wildcards
// never change the statement.

#include <QVariantList>
#include <memory>

#include "appcore/forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TAbstractRecordSet;
class TDateEdit;
class TModule;
class TMyEdit;
class TStoreModule;
class TSalePurchModule;

// What the two windows share: the filters, the result grid and the choice of a row.
class TDocSearchFormBase : public TBaseForm
{
    Q_OBJECT
public:
    explicit TDocSearchFormBase(QWidget *AOwner = nullptr);
    ~TDocSearchFormBase() override;

    void LangChanged() override;
    void DoFunctionKey(int Key) override;
    // The work store (0 for none) and the document type to search.
    virtual void SetBasicData(int StoreId, int DocTypeId);
    // The statement of the filters as they stand (trims the notes edit).
    virtual QString GetSearchSql() = 0;
    // Runs the search and fills the grid.
    void BtnDisplayClick();
    // Takes the document of a grid row (0-based result row); rows past the results change
    // nothing.
    void SelectRow(int Row);
    // Confirms when a document is selected.
    void BtnOkClick();

    qint64 SelectedDocId() const { return FSelDocId; }
    bool IsOk() const { return FIsOk; }
    int ResultCount() const;

    QGroupBox *GrpConds = nullptr;
    QLabel *LblNotes = nullptr, *LblItemCode = nullptr, *LblDocCode = nullptr, *LblPaperNo = nullptr,
           *LblFlag = nullptr, *LblItemNotes = nullptr;
    TMyEdit *EdtNotes = nullptr, *EdtItemCode = nullptr, *EdtDocCode = nullptr, *EdtPaperNo = nullptr,
            *EdtItemNotes = nullptr;
    QCheckBox *ChkFromDate = nullptr, *ChkToDate = nullptr;
    // Each date has a Gregorian edit and a second one in the Hijri calendar (when Hijri
    // dates are available); the one of the working calendar is typed into.
    TDateEdit *EdtFromDate = nullptr, *EdtFromDateH = nullptr, *EdtToDate = nullptr, *EdtToDateH = nullptr;
    QComboBox *CmbFlag = nullptr;
    QPushButton *BtnItemSearch = nullptr, *BtnDisplay = nullptr;
    QTableWidget *Grid1 = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;

protected:
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // The text of a result cell (the record set is on the row).
    virtual QString CellText(TAbstractRecordSet *Rs, int Col) = 0;
    virtual QStringList ColCaptions() const = 0;
    // The conditions every search has: type, store, numbers, notes, flag; the dates; the
    // item; the line notes.
    QString DocCond();
    QString DateCond();
    QString ItemCond();
    QString DetCond();
    // The joins of the line and item conditions.
    QString DetJoins(const QString &Det, const QString &Item) const;
    void SearchItem();
    // The conditions' group layout, for the rows a descendant adds.
    class QGridLayout *FCondsGrid = nullptr;

    std::unique_ptr<TAbstractRecordSet> FResult;
    int FStoreId = 0;
    int FDocTypeId = 0;
    qint64 FSelDocId = 0;
    bool FIsOk = false;

private:
    void FillGrid();
    void DateLeft(TDateEdit *Typed);
};

// The document search of stock documents.
class TJoin_FrmDocSearch : public TDocSearchFormBase
{
    Q_OBJECT
public:
    explicit TJoin_FrmDocSearch(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSearchSql() override;

protected:
    QString CellText(TAbstractRecordSet *Rs, int Col) override;
    QStringList ColCaptions() const override;
};

// The invoice search of sales and purchase documents.
class TJoin_FrmInvSearch : public TDocSearchFormBase
{
    Q_OBJECT
public:
    explicit TJoin_FrmInvSearch(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;
    void DoFunctionKey(int Key) override;
    void SetBasicData(int StoreId, int DocTypeId) override;
    QString GetSearchSql() override;
    // The customer (sales types) or supplier (purchase types) search; the choice fills
    // the id, code and name.
    void SearchCustomer();
    void ClearCustomer();
    quint32 CustId() const { return FCustId; }

    QLabel *LblCustCode = nullptr, *LblCustName = nullptr;
    TMyEdit *EdtCustCode = nullptr, *EdtCustName = nullptr;
    QPushButton *BtnCustSearch = nullptr, *BtnCustClear = nullptr;

protected:
    QString CellText(TAbstractRecordSet *Rs, int Col) override;
    QStringList ColCaptions() const override;

private:
    quint32 FCustId = 0;
};

// The "find" of a store module and of a sales or purchase module: the id of the document
// the user picked, 0 for none. The values are not used.
qint64 FindStoreDoc(TStoreModule *Module, const QVariantList &Values);
qint64 FindSalePurchDoc(TSalePurchModule *Module, const QVariantList &Values);

// Registers both windows and installs them as the finds of the two module kinds.
void RegisterDocSearchForms();
