#pragma once

// The editor of a national address (the JSON text kept by the company, its branches and
// customers): a small window of eight edits run as a dialog.

#include <functional>
#include <memory>

#include "appcore/forms/BaseForm.h"
#include "appcore/masterdata/Dialogs.h"
#include "foundation/JsonObjects.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TMyEdit;
class TAddressEditDlg;

// The JSON text of an empty address.
QString EmptyAddress();

class TFrm_AddressEdit : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFrm_AddressEdit(QWidget *AOwner = nullptr);
    ~TFrm_AddressEdit() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    // Closing with OK asks the dialog first.
    void done(int r) override;

    TMyEdit *EdtStreetName = nullptr;
    TMyEdit *EdtCitySubdivisionName = nullptr;
    TMyEdit *EdtCityName = nullptr;
    TMyEdit *EdtCountrySubentity = nullptr;
    TMyEdit *EdtCountryId = nullptr;
    // Number edits that keep the text as typed: a postal code keeps its leading zeros and
    // an empty member stays empty.
    TMyEdit *edtPostalZone = nullptr;
    TMyEdit *EdtBuildingNumber = nullptr;
    TMyEdit *EdtPlotIdentification = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    // The class of the address object (TAddress unless a caller needs another kind).
    std::function<std::unique_ptr<TAddress>()> FAc;
    TAddress *A() const { return FA.get(); }
    void MakeAddress();
    // The address members into the edits, and back.
    void PutData();
    void GetData();
    void SetDlg(TAddressEditDlg *Dlg) { FDlg = Dlg; }

protected:
    void LangChanged() override;
    void FormCreate() override;

private:
    void ApplyTexts();
    std::unique_ptr<TAddress> FA;
    TAddressEditDlg *FDlg = nullptr;
    QList<QLabel *> FLabels;
};

class TAddressEditDlg : public TDlgBase
{
public:
    TAddressEditDlg();
    ~TAddressEditDlg() override;

    void SetAddress(const QString &Json) { FAddress = Json; }
    QString GetAddress() const { return FAddress; }
    QString AddressJSON() const { return FAddress; }
    TFrm_AddressEdit *MyForm() const { return FMyForm; }
    bool CanCloseForm() override;

protected:
    void SetDlgData() override;
    void GetDlgData() override;
    QDialog *CreateForm() override;

private:
    TFrm_AddressEdit *FMyForm = nullptr;
    QString FAddress;
};
