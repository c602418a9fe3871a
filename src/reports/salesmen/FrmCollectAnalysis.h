#pragma once

// The collections (receipts from customers) of a period as a tree grouped by two or three of
// branch, salesman, period and customer, in one of eleven fixed layouts, with the count and
// the value of each group and, when asked, the receipts as the leaves. Rows are placed under
// the row whose order code begins their own; a period row shows its day, week or month.

#include <QString>
#include <QVariant>

#include "reportengine/forms/RepFormBases.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QResizeEvent;
class QTreeWidget;
class QTreeWidgetItem;
class TCustomVStringGrid;

namespace report {
class TRepPeriodBox;
}

class TSale_FrmCollectAnalysis : public report::TGnrl_FrmBaseRepTreeMem
{
public:
    explicit TSale_FrmCollectAnalysis(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    QString RepReadTextField(int FieldCode) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    void DisplayReport() override;

    void BtnDisplayReportClick();

    int Fd = 0, Td = 0, MaxTreeLevel = 0, BranchId = 0;
    quint8 PeriodType = 3, RepOrder = 0, ShowDet = 1;

    QTreeWidget *Tree1 = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    QLabel *LblRepTree = nullptr, *LblPeriod = nullptr, *LblBranch = nullptr;
    QComboBox *CmbRepTree = nullptr, *CmbPeriod = nullptr, *CmbBranches = nullptr;
    QCheckBox *chkShowDetails = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr, *BtnExpand = nullptr, *BtnCollapse = nullptr;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent *e) override;
    void PaintNodes();
    void FitCols();
    void FitHeader();
    void LoadLayouts();
};
