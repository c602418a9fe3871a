#pragma once

// The windows of transfers between stores: the transfer-out and transfer-in document
// windows with the other store, the review of the transfers between two stores with its
// row commands, and the differences of one transfer with their notes.

#include <memory>

#include "reportengine/forms/RepFormBases.h"
#include "stores/forms/StoreDocForms.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TMemoryRecordSet;
class TMyEdit;
class TTransStoreDoc;
class TVStringGrid;

// The window of a transfer document: the stock document window with the other store.
class TStore_FrmTransfare : public TStore_FrmDoc
{
    Q_OBJECT
public:
    explicit TStore_FrmTransfare(QWidget *AOwner = nullptr);

    QWidget *PanOtherStore = nullptr;
    QLabel *LblOtherStore = nullptr;
    TMyEdit *EdtOtherStoreCode = nullptr;
    TMyEdit *EdtOtherStoreName = nullptr;
    QComboBox *cmbOtherStore = nullptr;

    TTransStoreDoc *TransDoc() const;
    TDocModuleClass GetModuleClass() const override;
    void OnNotify(void *Comp, TDocCompAction Action) override;
    void OnDocLoad() override;
    void DoSaveDoc() override;
    // A transfer-in made from a document shows the transfer it took, as a pick in its list does.
    void DoNewFromDoc() override;
    void LangChanged() override;
    // The entry picked in the list: the other store of a transfer-out, the pending
    // transfer-out a transfer-in takes.
    void cmbOtherStoreClick();
    // A store code typed into the code box and left with Enter or Tab: the list's entry of
    // that store is taken as a pick (a transfer-in takes the one transfer pending from it);
    // a code no entry has is refused in words and the box shows the store it had.
    void OtherStoreCodeTyped();

    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

protected:
    void MyCreate() override;
    bool IsTransIn() const { return GetDocTypeId() == 203; }
    void FillOtherStores();
    void ShowOtherStore();
    void SetOwnTexts();

private:
    bool FCodeTyping = false;
};

class TStore_FrmDocTransOut : public TStore_FrmTransfare
{
    Q_OBJECT
public:
    using TStore_FrmTransfare::TStore_FrmTransfare;
    static int ClassDocTypeId() { return 205; }
    int GetDocTypeId() const override { return 205; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

class TStore_FrmDocTransIn : public TStore_FrmTransfare
{
    Q_OBJECT
public:
    using TStore_FrmTransfare::TStore_FrmTransfare;
    static int ClassDocTypeId() { return 203; }
    int GetDocTypeId() const override { return 203; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

// Opens a transfer in the window of its type (any other store document in the stock
// document window).
class TStoresTransDocOpener : public TDocOpenerStores
{
public:
    using TDocOpenerStores::TDocOpenerStores;
    QString GetFormClass() const override;
};

// The transfers from one store to another, by state, with the commands of a row: review
// the differences (received), settled and done (not received, with differences), show the
// differences (with differences, settled).
class TStore_FrmStoreTransReview : public report::TGnrl_FrmBaseRepGrid
{
public:
    explicit TStore_FrmStoreTransReview(QWidget *AOwner = nullptr);
    ~TStore_FrmStoreTransReview() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    QString RepReadTextField(int FieldCode) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    void LangChanged() override;

    void Display();
    // The row commands for the data row: what the menu offers for its state.
    void PreparePopup(int DataRow);
    void MnuReviewClick();
    void MnuSettledClick();
    void MnuShowDiffClick();

    QComboBox *CmbState = nullptr, *CmbStore = nullptr, *CmbStore2 = nullptr;
    QLabel *LblState = nullptr, *LblStore = nullptr, *LblStore2 = nullptr;
    QPushButton *BtnDisplay = nullptr, *BtnPreview = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MnuReview = nullptr, *MnuShowDiff = nullptr, *MnuSettled = nullptr, *MnuCancel = nullptr;

    int StoreId = 0, StoreId2 = 0, DivanceId = 0;
    qint64 gDocId1 = 0, gDocId2 = 0;
    int gStateId = 0;

protected:
    void FormCreate() override;

private:
    void FillLists();
    QStringList FStateNames;
};

// The differences of one transfer, with a note for each.
class TStore_FrmTransDif : public TBaseForm
{
public:
    explicit TStore_FrmTransDif(QWidget *AOwner = nullptr);
    ~TStore_FrmTransDif() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LoadData(qint64 DocId, bool CanSave);
    bool Save();
    TMemoryRecordSet *Data() const { return data.get(); }
    bool CanSaveNotes() const { return cs; }

    QGroupBox *GrpDiff = nullptr;
    TVStringGrid *Grid1 = nullptr;
    QPushButton *BtnSave = nullptr, *BtnCancel = nullptr;

private:
    std::unique_ptr<TMemoryRecordSet> data;
    bool cs = false;
    QLineEdit *FEditor = nullptr;
};

// Registers the transfer windows by name and the document windows as the openers of
// their types.
void RegisterTransferForms();
