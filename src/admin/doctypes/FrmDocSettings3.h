#pragma once

// The document types editor: every module's document types with their code and names,
// print designs, numbering, source document, shown fields and columns, effects on stock
// and on the customer or supplier, initial additions and deductions, attachments, printer
// settings, item pictures and custom fields. One type is edited at a time; its changes
// are saved only on request or after the question when another type is chosen.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TDocTypeEdit;
class TFrmFieldsDesign;
class TMyEdit;

class TAdmin_FrmDocSettings3 : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_FrmDocSettings3(QWidget *AOwner = nullptr);
    ~TAdmin_FrmDocSettings3() override;

    // The option sets of a type as the editor numbers them.
    enum TOptionSetNo { osShow = 1, osMoney = 2, osGrid = 3, osOther = 4 };

    // --- user actions ---
    // Chooses the module of main type MainType (the entry of that module).
    void SelectModule(int MainType);
    // Chooses the type on a row of the list, as a click does; false when the changes of
    // the type edited could not be left.
    bool SelectTypeRow(int Row);
    void AddType();
    void DeleteType();
    // Saves the edited type when it changed; false when a save failed.
    bool SaveType();

    // The type being edited (nullptr when none).
    TDocTypeEdit *DocType() const { return FEditing ? FDocType.get() : nullptr; }
    // The check box of an option bit, or nullptr.
    QCheckBox *OptionBox(int Set, int Bit) const;
    // Copies every control into the type and answers whether it now differs from what was
    // loaded (false when nothing is edited).
    bool DetectChanges();
    // The question before the edited type is left; false keeps it.
    bool CanLeaveType();

    // Asks for a document type's code (the application's title, the code label's text).
    std::function<QString(const QString &Caption, const QString &Prompt, const QString &Default)> FInputBox;

    // --- components ---
    QComboBox *CmbModules = nullptr;
    QListWidget *LstDocTypes = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnClose = nullptr;
    QTabWidget *Pgc = nullptr;
    QWidget *TsBasic = nullptr;
    QWidget *TsNumbering = nullptr;
    QWidget *TsContents = nullptr;
    QWidget *TsGrid = nullptr;
    QWidget *TsOptions = nullptr;
    QWidget *TsEffects = nullptr;
    QWidget *TsCustomFlds = nullptr;
    // basic data
    QLabel *LblCode = nullptr;
    TMyEdit *EdtCode = nullptr;
    TMyEdit *EdtNameA = nullptr;
    TMyEdit *EdtNameL = nullptr;
    QComboBox *CmbRep = nullptr;
    QComboBox *CmbRep2 = nullptr;
    QCheckBox *ChkDocAttach = nullptr;
    QCheckBox *ChkPrinterSetting = nullptr;
    QLabel *LblItemImage = nullptr;
    QComboBox *CmbItemImage = nullptr;
    // numbering and source document
    QRadioButton *RbOwnNumbering = nullptr;
    QRadioButton *RbOtherNumbering = nullptr;
    TMyEdit *EdtNumDocName = nullptr;
    QFrame *PnlOwnNumbering = nullptr;
    QSpinBox *EdtNextNo = nullptr;
    TMyEdit *EdtDocFmt = nullptr;
    QLabel *LblSample = nullptr;
    QCheckBox *ChkDependent = nullptr;
    TMyEdit *EdtDependentName = nullptr;
    // contents
    QGroupBox *GrpShow = nullptr;
    QGroupBox *GrpMoney = nullptr;
    // effects
    QGroupBox *GrpStoreEffect = nullptr;
    QRadioButton *RbStoreNone = nullptr;
    QRadioButton *RbStoreOut = nullptr;
    QRadioButton *RbStoreIn = nullptr;
    QGroupBox *GrpCustEffect = nullptr;
    QRadioButton *RbCustNone = nullptr;
    QRadioButton *RbCustDebit = nullptr;
    QRadioButton *RbCustCredit = nullptr;
    QGroupBox *GrpCuts = nullptr;
    QListWidget *LstCuts = nullptr;
    QGroupBox *GrpAdds = nullptr;
    QListWidget *LstAdds = nullptr;
    TFrmFieldsDesign *FrmFieldsDesign = nullptr;

protected:
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void FormCreate() override;
    void LangChanged() override;
    void closeEvent(QCloseEvent *e) override;

private:
    struct TOptionBox
    {
        int Set;
        int Bit;
        QCheckBox *Box;
    };
    QCheckBox *AddOption(QWidget *Page, int Set, int Bit);
    void BuildBasicPage();
    void BuildNumberingPage();
    void BuildContentsPages();
    void BuildEffectsPage();
    void LoadLists();
    void FillReportLists(int MainType);
    void ApplyModuleVisibility(int MainType);
    void ClearEditor();
    void ShowType();
    void ShowSample();
    void UpdateNumberLock();
    void UpdateDependenceOptions();
    // Asks for another type's code until a known one or nothing is given; the type's id or 0.
    int AskOtherType();
    void OtherNumberingClicked();
    void OwnNumberingClicked();
    void DependentClicked();
    void StoreEffectClicked();
    void CustEffectClicked();
    QString MoreDataWithControls() const;
    QString Text(const char *Latin, const char *Arabic) const;

    std::unique_ptr<TDocTypeEdit> FDocType;
    bool FEditing = false;
    int FMainType = 0;
    int FRow = -1;
    // The designer's text right after the type's fields were put into it: the type keeps its
    // own text while the designer still shows that.
    QString FShownFlds;
    // The numbering choice as the type was shown.
    bool FOwnShown = true;
    std::vector<TOptionBox> FOptions;
};

void RegisterDocSettingsForms();
