#pragma once

// The wizard in which the unposted documents of one posting kind (sales, purchases,
// vouchers and the other kinds the areas register) become journal entries: the branch and
// the kind, the kind's filters and the end date, the documents, how entries are grouped and
// dated, then the posting. The kinds, their lists and the posting itself are the posting
// engine's; the wizard only drives them.

#include <QVariant>
#include <memory>

#include "appcore/forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TCustomVStringGrid;
class TDateEdit;
class TModulePostData;
class TModulePostDataList;
class TWizard;

class TJoin_FrmPost : public TBaseForm
{
public:
    // The pages, in the order of the steps.
    enum { pgIntro = 0, pgFilter, pgDocs, pgSettings, pgFinal };

    explicit TJoin_FrmPost(QWidget *AOwner = nullptr);
    ~TJoin_FrmPost() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    void GoNext();
    void GoBack();
    // Posts with the chosen kind; true when it posted (the wizard is then on the filter
    // step again).
    bool Post();
    // The page on screen.
    int Page() const;
    // The chosen kind (none before one is chosen).
    TModulePostData *PostData() const { return FPostData; }
    void TransTypeChanged();
    void FilterChanged(int Index);
    void EntryMethodChanged();
    void DocDateTypeChanged();
    void ToggleRow(int Row);
    void SelectDocs(int How);
    void OpenFocusedDoc();
    void ShowSelCount();

    QStackedWidget *Pages = nullptr;
    QLabel *ImgSide = nullptr, *LblStep = nullptr, *LblHeader = nullptr, *LblFilterHeader = nullptr,
           *LblNoDocs = nullptr, *LblSel = nullptr;
    QComboBox *CmbBranches = nullptr, *cmbTransType = nullptr;
    QComboBox *cmbFilter00 = nullptr, *cmbFilter01 = nullptr;
    QLabel *lblFilter00 = nullptr, *lblFilter01 = nullptr;
    TDateEdit *dpToDate = nullptr, *dpToDateH = nullptr;
    TCustomVStringGrid *GrdDocs = nullptr;
    QPushButton *BtnSelAll = nullptr, *BtnSelNone = nullptr, *BtnSelInvert = nullptr, *BtnOpenDoc = nullptr;
    QComboBox *cmbEntryMethode = nullptr, *cmbDocDateType = nullptr;
    TDateEdit *edtDocDate = nullptr;
    QCheckBox *ChkSimpleEntry = nullptr;
    QPushButton *BtnBack = nullptr, *BtnNext = nullptr, *BtnPost = nullptr, *BtnCancel = nullptr;
    QComboBox *CmbFilter[2] = {nullptr, nullptr};
    QLabel *LblFilter[2] = {nullptr, nullptr};

protected:
    void FormCreate() override;

private:
    void StepDone(int StepNo, int StepCount);
    void OnGoNext(int StepIndex, bool &Cancel);
    void LoadPicture();
    void ReloadFilterList(int Index, const QVariant &Value);
    void Detach();
    QString Text(const char *Key, const char *Latin, const char *Arabic);
    // The name of a listed document's object kind in the window's language (the number
    // itself for a kind without a name).
    QString ObjectTypeName(int ObjectType, const QString &Number);

    TModulePostDataList *FDataList = nullptr;
    std::unique_ptr<TWizard> Wizard;
    TModulePostData *FPostData = nullptr;
    bool FFilling = false;
};

void RegisterPostWizardForm();
