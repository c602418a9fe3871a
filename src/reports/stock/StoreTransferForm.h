#pragma once

// The lines sent by transfer between two stores over a period: what a store sent out, or
// what it received, from one other store or from all of them.

#include <QString>
#include <QVariantList>

#include "reports/common/RepGridWindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class TStore_FrmRepTransfares : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmRepTransfares(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int FromStoreId = 0, ToStoreId = 0;
    bool IsFromStoreRep = true;

    QGroupBox *GrpKind = nullptr;
    QRadioButton *rbFromStore = nullptr, *rbToStore = nullptr;
    QLabel *LblStore1 = nullptr, *LblStore2 = nullptr, *LblMsg1 = nullptr, *LblMsg2 = nullptr;
    QComboBox *CmbStores = nullptr, *CmbStores2 = nullptr;

    // The direction ticked: the captions of the two stores and a fresh first list.
    void DirectionClick();
    // The stores that took part in transfers with the first store in the direction.
    void CmbStoresChange();
    // Refuses no store on either side and the same store on both; else shows the lines.
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    bool IsColHaveTotal(int ACol) override;
    int GetColAlignment(int ACol) override;
    QString RepReadTextField(int FieldCode) override;
    QVariantList DocOpenParams() const override;
    void LangChanged() override;
    void LoadFormStrings() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    void fillStores2(int KeepId);
    void storeCaptions();
    bool FCreated = false;
};

void RegisterStoreTransferForm();
