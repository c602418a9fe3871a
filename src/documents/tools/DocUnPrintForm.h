#pragma once

// Removing the printed mark of a stored document named by its type and number, so that it
// can be changed again. Opened from the main menu by class name, or for one document
// through FUnPrintDocFunc.

#include <vector>

#include "appcore/forms/BaseForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class TMyEdit;

class TJoin_FrmBaseDocUnPrint : public TBaseForm
{
    Q_OBJECT
public:
    explicit TJoin_FrmBaseDocUnPrint(QWidget *AOwner = nullptr);

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;
    // The types the window offers: those of FGetUnPrintDocTypesFunc, else the default list.
    virtual void RegisterDocTypes();
    // Presets the type (when above 0) and the number.
    void SetDocData(int DocTypeId, const QString &DocCode);
    // Refills the type list from the cached document types that are offered.
    void FillDocTypes();
    void BtnOkClick();

    const std::vector<quint16> &DocTypeIds() const { return FDocTypeIds; }

    QLabel *LblDocType = nullptr, *LblDocNo = nullptr;
    QComboBox *CmbDocType = nullptr;
    TMyEdit *EdtDocNo = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;

protected:
    void FormCreate() override;
    void showEvent(QShowEvent *Event) override;

    std::vector<quint16> FDocTypeIds;
    int FPresetType = 0;
};

class TJoin_FrmDocUnPrint : public TJoin_FrmBaseDocUnPrint
{
    Q_OBJECT
public:
    using TJoin_FrmBaseDocUnPrint::TJoin_FrmBaseDocUnPrint;
};

// Opens the window modally for that document when the user may use it.
void DoUnPrintDoc(int DocTypeId, const QString &DocCode);

// Registers the window class and installs DoUnPrintDoc into FUnPrintDocFunc.
void RegisterDocUnPrint();
