#pragma once

// The chooser of another stored document that the current one is made from or linked to:
// module, document type, and the document by its number (offered while typing) or through
// the type's own search window.

#include <memory>

#include "appcore/forms/BaseForm.h"
#include "documents/CustomModule.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDocComboSearchList;
class TDocSearchRecord;
class TMultiColComboBoxFull;
class TModule;

using TGetOtherDocParamType = TGetOtherDocMode;

// The main type of each module button by its tag: 1 stores, 2 purchases, 3 sales.
int OtherDocMainType(int Tag);

class TJoin_FrmOtherDocOption : public TBaseForm
{
    Q_OBJECT
public:
    explicit TJoin_FrmOtherDocOption(QWidget *AOwner = nullptr);
    ~TJoin_FrmOtherDocOption() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;
    // Prepares the window for the calling module and the mode with its value (a main type
    // or a document type id).
    void SetParams(TModule *Module, TGetOtherDocParamType Mode, int Value);
    // Loads the document types of a module button's main type and takes the first.
    void ChooseModule(int Tag);
    // Takes the type at that position of the type list.
    void ChooseDocType(int Index);
    // Opens the chosen type's search window and takes the document found there.
    void BtnSearchClick();
    void BtnOkClick();

    qint64 SelectedDocId() const { return FSelDocId; }
    int MainType() const { return FMainType; }
    int DocType() const { return FDocType; }
    bool Confirmed() const { return ExecValue; }

    QGroupBox *GrpModule = nullptr, *GrpDocType = nullptr;
    QRadioButton *RbStores = nullptr, *RbPurchase = nullptr, *RbSales = nullptr;
    QLabel *LblDocType = nullptr, *LblDocCode = nullptr;
    QComboBox *CmbDocType = nullptr;
    TMultiColComboBoxFull *CmbDocCode = nullptr;
    QPushButton *BtnSearch = nullptr, *BtnOk = nullptr, *BtnCancel = nullptr;

protected:
    void FormCreate() override;

private:
    void SetMainType(int MainType);
    void TakeDocument(qint64 Id, const QString &Code);

    std::unique_ptr<TDocComboSearchList> FDocSrchList;
    int FMainType = 0;
    int FDocType = 0;
    bool ExecValue = false;
    qint64 FSelDocId = 0;
    TModule *FModule = nullptr;
    std::unique_ptr<TDocSearchRecord> FModuleSrchRet;
    bool FLoadingTypes = false;
};

// Asks the user for another document; true and its id when one was chosen, else false
// and 0.
bool GetOtherDocId(TModule *Module, int Mode, int Value, qint64 &DocId);

// Registers the window and installs GetOtherDocId into FGetOtherDocId.
void RegisterOtherDocOption();
