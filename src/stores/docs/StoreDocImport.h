#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TStoreDetItem;
class TStoreDocDetails;

// One row delivered by an import window: the item code or barcode, the quantity in the
// line's unit, the price (-1 when the data gives none), the expiry day number (-1 for an
// empty cell, 0 for a date that does not decode) and the batch number (empty when the data
// gives none); ExpireText the expiry cell as the file gives it where its date does not
// decode (empty otherwise). One record is reused for every row.
class TImportFieldsData
{
public:
    virtual ~TImportFieldsData() = default;

    QString Code;
    float Qty = 0;
    double Price = -1;
    int Expire = -1;
    QString ExpireText;
    QString BatchNo;
};

// A medicine pack: its GTIN, serial number and batch number, cut to the lengths the
// lines keep.
class TImportDrugFieldsData : public TImportFieldsData
{
public:
    static constexpr int GTINLength = 14;
    static constexpr int SrLength = 20;
    static constexpr int PnLength = 27;

    QString GTIN() const { return FGTIN; }
    QString Sr() const { return FSr; }
    QString Pn() const { return FPn; }
    void SetGTIN(const QString &Value) { FGTIN = Value.left(GTINLength); }
    void SetSr(const QString &Value) { FSr = Value.left(SrLength); }
    void SetPn(const QString &Value) { FPn = Value.left(PnLength); }

private:
    QString FGTIN;
    QString FSr;
    QString FPn;
};

// The importer's handler of one row: Continue comes back false when the row was not taken.
using TImportRowCallback = std::function<void(TImportFieldsData &Row, bool &Continue)>;
// An import window: shown modally with the price flag and the row handler, which it calls
// once per row; 1 when the user asked to add the quantities missing from the data.
using TItemsImportDlgFunc = std::function<int(bool UsePrice, const TImportRowCallback &Callback)>;

namespace StoreHooks {
// The line import window (file or data terminal); empty until that window is installed.
extern TItemsImportDlgFunc DoItemsImportDlg2;
// The medicine list import window of the pharmacy trade; empty until installed.
extern TItemsImportDlgFunc DoPharmaImportDlg;
// The window that lists the errors of an import run; empty until installed.
extern std::function<void(const QStringList &Errors)> ShowImportErrors;
} // namespace StoreHooks

// Turns the rows an import window delivers into lines of a store document and collects
// the errors (unknown codes, quantities beyond the stock of an out document). The module
// hands it the document's lines before each run.
class TStoreItemsDetImport
{
public:
    // Takes the line import window installed now.
    TStoreItemsDetImport();
    virtual ~TStoreItemsDetImport() = default;
    TStoreItemsDetImport(const TStoreItemsDetImport &) = delete;
    TStoreItemsDetImport &operator=(const TStoreItemsDetImport &) = delete;

    TStoreDocDetails *Items() const { return FItems; }
    void SetItems(TStoreDocDetails *Value) { FItems = Value; }
    const QStringList &Errors() const { return FErrorList; }
    // The user asked to add the quantities missing from the data.
    bool NeedMoreProcessing() const { return FNeedMoreProcessing; }
    // The number of rows received in the last run.
    int Line() const { return FLine; }

    // Starts a run: false at once, with "Error initializing dialog", without a window;
    // else the window's run, true exactly when no error was collected.
    bool Execute();

    // --- overridable steps ---
    // One row: a line for its code with its quantity (tested against the stock in out
    // documents), its price in in documents, and its batch and expiry date where the line
    // keeps them; a row giving them for a line that keeps none is refused.
    virtual void Callback(TImportFieldsData &Row, bool &Continue);
    virtual bool DoExecute();

    // Appends one text with the row number: kind 0 a repeated item merged, 1 an unknown
    // code, 2 a quantity that cannot be taken, 3 a medicine without its batch number, 4 a
    // batch or expiry date given for an item that keeps none; any other kind an empty line.
    void LogError(int Kind, const QString &Code, double Qty = 0);

protected:
    explicit TStoreItemsDetImport(TItemsImportDlgFunc Window);
    // Whether the line keeps the batch and expiry date a row gives it (empty and 0 or less:
    // none given): an expiry date on a line of an item of expiry dates, a batch where the
    // document shows batches, on a line of an item kept by expiry date or by batch.
    static bool LineKeeps(const TStoreDetItem *Line, const QString &Batch, int Expire);
    // A row giving what its line cannot keep is refused, naming its row (kind 4), and the
    // line goes when the row made it (Added); true when refused.
    bool RefuseUnkept(TStoreDetItem *Line, bool Added, const QString &Code, const QString &Batch, int Expire,
                      bool &Continue);
    // A row whose expiry date does not decode is refused, naming its row, its item and the
    // text, where its line keeps expiry dates or the row names a batch (a line without the
    // date its file gave would be stored as if the file gave none), and its line goes when the
    // row made it (Added); elsewhere the text ("-", "N/A") is read as no date. True when
    // refused.
    bool RefuseUnreadExpiry(const TImportFieldsData &Row, TStoreDetItem *Line, bool Added, bool &Continue);

    int FLine = 0;
    TStoreDocDetails *FItems = nullptr;
    QStringList FErrorList;
    bool FNeedMoreProcessing = false;
    TItemsImportDlgFunc FSHowItemsImpor;
};

// The import of medicine packs: one line of quantity 1 per pack, with its serial number,
// batch number and expiry date.
class TStoreDrugsDetImport : public TStoreItemsDetImport
{
public:
    // Takes the medicine import window installed now.
    TStoreDrugsDetImport();
    void Callback(TImportFieldsData &Row, bool &Continue) override;
};
