#pragma once

// The collections (receipts from customers) of a period as a tree grouped by two or three of
// branch, salesman, period and customer, in one of eleven fixed layouts, with the count and
// the value of each group and, when asked, the receipts as the leaves. Rows are placed under
// the row whose order code begins their own; a period row shows its day, week or month.

#include <QImage>
#include <QList>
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
    // A printed row's texts: the size of its level, bold on the groups (and on the last
    // group level when the receipts are shown), the name indented by its level.
    void PrintField(report::TVR_Field *RepField, report::TVR_Canvas *Canvas, double &x1, double &x2, double &y1,
                    double &y2) override;
    void DisplayReport() override;

    // The printed text size of each level (deeper levels take the last).
    static constexpr double FSizes[6] = {10, 10, 9, 9, 8, 7};
    // The picture of a node in the program's tree pictures: only in column 0; 2k, or 2k + 1
    // when selected, with k 0 on level 0, 1 on level 1, 3 for a deeper node with children
    // (4 expanded) and 5 for a leaf. -1: none.
    static int NodeImageIndex(const QTreeWidgetItem *Node, int Column, bool Selected);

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
    void PaintNodeImage(QTreeWidgetItem *Node);
    void FitCols();
    void FitHeader();
    void LoadLayouts();

private:
    QList<QImage> FTreeImages;
};
