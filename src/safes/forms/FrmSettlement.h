#pragma once

// The settlement windows: the document header, the party (by code, drop-down or search
// window) with its balance on demand, and the amount; a discount allowed to a customer
// (320) or gained from a supplier (420). Also the opener that opens a stored settlement in
// the window of its type.

#include <memory>

#include "documents/forms/DocForm.h"
#include "documents/forms/FrmDocForm.h"

class QLabel;
class QPushButton;
class QToolButton;
class TBaseSearchResult;
class TBasicDataManager;
class TMultiColComboBoxFull;
class TMyEdit;
class TMyFloatEdit;
class TOwnerSearchGUI;
class TSettlDoc;
class TSettlement;
class TSettlModule;

class TSettl_FrmDocForm : public TFrm_DocForm
{
    Q_OBJECT
public:
    explicit TSettl_FrmDocForm(QWidget *AOwner = nullptr);
    ~TSettl_FrmDocForm() override;

    TSettlModule *SettlModule() const;
    TSettlDoc *SettlDoc() const;
    TSettlement *Settlement() const;

    QWidget *PanBack = nullptr, *PanOwner = nullptr, *PanTotal = nullptr;
    QLabel *LblOwner = nullptr, *LblTotal = nullptr, *LblFund = nullptr;
    TMyEdit *EdtOwnerCode = nullptr;
    TMultiColComboBoxFull *CmbOwnerName = nullptr;
    QToolButton *BtnFindCust = nullptr;
    TMyFloatEdit *EdtTotal = nullptr;
    QPushButton *BtnShowFund = nullptr;

    TDocModuleClass GetModuleClass() const override;
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }
};

class TSettl_FrmDocFormBase : public TSettl_FrmDocForm
{
    Q_OBJECT
public:
    explicit TSettl_FrmDocFormBase(QWidget *AOwner = nullptr);
    ~TSettl_FrmDocFormBase() override;

    TBasicDataManager *DataManager() const { return FDataManager.get(); }
    TOwnerSearchGUI *CustGui() const { return FCustGui.get(); }

    // The party search of the kind (customers or suppliers of the user's branch).
    virtual std::unique_ptr<TOwnerSearchGUI> CreateCustGui() = 0;

    void PutData();
    void SelectCustCallBack(TBaseSearchResult *Item, bool &Handled);
    void CodeNotFound();
    void EdtOwnerCodeKeyUp(int Key);
    void EdtTotalChange();
    void BtnShowFundClick();

    void AfterSetMoule() override;
    void OnDocLoad() override;
    bool CanSaveStrings(QObject *Control) const override;

protected:
    void MyCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    std::unique_ptr<TBasicDataManager> FDataManager;
    std::unique_ptr<TOwnerSearchGUI> FCustGui;
    bool FListening = false;
    bool FPutting = false;
};

class TSettl_FrmAllowed : public TSettl_FrmDocFormBase
{
    Q_OBJECT
public:
    using TSettl_FrmDocFormBase::TSettl_FrmDocFormBase;
    static int ClassDocTypeId() { return 320; }
    int GetDocTypeId() const override { return 320; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    std::unique_ptr<TOwnerSearchGUI> CreateCustGui() override;
};

class TSettl_FrmGained : public TSettl_FrmDocFormBase
{
    Q_OBJECT
public:
    using TSettl_FrmDocFormBase::TSettl_FrmDocFormBase;
    static int ClassDocTypeId() { return 420; }
    int GetDocTypeId() const override { return 420; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    std::unique_ptr<TOwnerSearchGUI> CreateCustGui() override;
};

// Opens a stored discount allowed (320) or gained (420) in the window of its type.
class TDocOpenerSettlments : public TDocOpenerBase
{
public:
    TDocOpenerSettlments() : TDocOpenerBase(QString()) {}
    QString GetFormClass() const override { return FormClassOfType(FDocTypeId); }
    static QString FormClassOfType(int DocTypeId);
};

// Registers the two windows as the openers of their types.
void RegisterSettlForms();
