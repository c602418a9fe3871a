#pragma once

// The small modal windows that help fill one document line or one barcode label: the
// serial numbers of a line, the expiry date and quantity of an issued line, the unit or
// the batch of a label's item, and the cost of a line's item. The document lines reach the
// first two through their hooks; InstallLineDialogs puts them in at start.

#include "appcore/forms/BaseForm.h"
#include <QStringList>
#include <QVector>
#include <memory>

#include "foundation/Money.h"
#include "stores/StoreDetSerials.h"
#include "stores/docs/StoreDetItem.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TCustomMultiColCombo;

// The serials of one line: add one, add a numbered range, remove; the count follows.
class TStore_FrmAddSerialDlg : public TSimpleBaseForm
{
    Q_OBJECT
public:
    explicit TStore_FrmAddSerialDlg(QWidget *Parent = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    void SetSerials(TStoreDetItemSerials *List);
    TStoreDetItemSerials *Serials() const { return FSerials; }

    // The pattern with its first run of "#" replaced by N padded with zeros to the run's
    // length; a pattern without "#" gets the number appended.
    static QString FormatSerial(const QString &Pattern, int N);
    // Admits Latin letters, digits, the blank and # - / \ (what serial labels carry).
    static bool SerialCharAllowed(QChar C);

    QLineEdit *EdtSerial = nullptr;
    QSpinBox *FromSerial = nullptr;
    QSpinBox *ToSerial = nullptr;
    QPushButton *BtnAddSerial = nullptr;
    QPushButton *BtnAddSerials = nullptr;
    QPushButton *BtnRemoveSerial = nullptr;
    QListWidget *ListSerials = nullptr;
    QLineEdit *EdtQty = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    void AddOne();
    void AddRange();
    void RemoveSelected();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Refill();
    TStoreDetItemSerials *FSerials = nullptr;
};

// The serial entry dialog object the lines make through FSerialsAddDlgFunc.
class TMySerialsAddDlg : public TSerialsAddDlg
{
public:
    // OK: true. Anything else reloads the work list from the database, dropping the edits.
    bool Execute() override;
    int DlgResult() const { return FDlgResult; }

private:
    int FDlgResult = 0;
};
std::unique_ptr<TSerialsAddDlg> DoSerialsAddDlg();

// The expiry date (with its stock) and the quantity to take from it.
class TStore_DlgSelectExpire : public TBaseForm
{
    Q_OBJECT
public:
    explicit TStore_DlgSelectExpire(QWidget *Parent = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    void SetList(TStoreDetStockExpirList *List);
    TStoreDetStockExpirList *List() const { return FList; }
    // Clears the flags, the quantity 0, the first entry chosen, the focus on the dates.
    void Prepare();
    bool MyResult() const { return MyResultFlag; }
    int ClosedBy() const { return FClosedBy; }

    TCustomMultiColCombo *CmbDate = nullptr;
    QSpinBox *EdtQty = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    void done(int R) override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void DateChosen();
    TStoreDetStockExpirList *FList = nullptr;
    bool MyResultFlag = false;
    int FClosedBy = 0;
    bool FirstActive = false;
};

// The expiry-quantity dialog object of the lines (FSelectExpireQtyDlg): one for the
// program's life, its window made on first use and kept.
class TSelectExpireQtyListDlg : public TSelectExpireQtyDlg
{
public:
    ~TSelectExpireQtyListDlg() override;
    void SetData(TStoreDetStockExpirList *List) override;
    bool Execute() override;
    TStore_DlgSelectExpire *Window() const { return F; }

private:
    TStore_DlgSelectExpire *F = nullptr;
};

// Chooses one of a label item's units.
class TStore_DlgSelectItemUnit : public TBaseForm
{
    Q_OBJECT
public:
    explicit TStore_DlgSelectItemUnit(QWidget *Parent = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QListWidget *ListUnits = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
};
// Units: names with their unit ids. The id chosen after OK, the first unit's after
// Cancel (0 without units).
int SelectItemUnit(QWidget *Owner, const QStringList &Units, const QVector<int> &UnitIds);

// Asks a label's batch number.
class TStore_DlgSelectBatch : public TBaseForm
{
    Q_OBJECT
public:
    explicit TStore_DlgSelectBatch(QWidget *Parent = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QLineEdit *EdtBatch = nullptr;
    QPushButton *BtnOk = nullptr;
};
QString GetItemBatch(QWidget *Owner);

// The batches of a medicine that its store holds, to choose the one a line sells: batch,
// expiry and quantity a row, the first to expire first.
class TStore_DlgSelectBatchStock : public TBaseForm
{
    Q_OBJECT
public:
    explicit TStore_DlgSelectBatchStock(QWidget *Parent = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    // The rows: the quantities in the line's unit (Factor base units each). A batch whose
    // expiry is on or before Date (the document's day) is marked expired, in words and colour.
    void SetBatches(const std::vector<TStoreBatchStock> &Batches, int Factor, int Date = 0);
    QTableWidget *GridBatches = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
};
// The row chosen (Enter, a double click or OK), starting on row Current; -1 on Cancel.
int SelectBatchStock(QWidget *Owner, const std::vector<TStoreBatchStock> &Batches, int Factor, int Current,
                     int Date = 0);

// What became of a line offered the batches in stock.
enum class TBatchOffer
{
    Taken,     // the line took a batch
    Cancelled, // the user chose none
    NoneHeld,  // the store holds no batch of the item (beyond what the other lines take)
    Failed     // the stock could not be read
};
// Gives a line that takes its item out of the store by batch one of the batches its store
// holds, with that batch's expiry. Without Ask the only batch held is taken without a word;
// otherwise the batches are offered, the first not yet expired on the document's date
// chosen first. With nothing held and Ask, the line says so.
TBatchOffer OfferStockBatch(QWidget *Owner, TStoreDetItem *Line, bool Ask);

// Shows a line item's cost with and without VAT.
class TStore_FrmItemCostPreview : public TBaseForm
{
    Q_OBJECT
public:
    explicit TStore_FrmItemCostPreview(QWidget *Parent = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void SetCosts(Money CostVat, Money Cost);
    QLabel *lblItemCost = nullptr;
    QLabel *LblCostVatValue = nullptr;
    QPushButton *BtnOk = nullptr;
};
void ShowItemCost(QObject *Owner, Money CostVat, Money Cost);

// Puts the dialogs into the lines' hooks (each only where none is installed yet).
void InstallLineDialogs();
