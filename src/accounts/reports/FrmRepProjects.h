#pragma once

// The report windows of the projects: the progress of every project as a tree (plan,
// executed quantities and days per project and site) and the executed works of one
// project's sites in a period. Both read the level-by-level statements of the projects
// engine.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "accounts/reports/FrmRepCost.h"
#include "accounts/reports/FrmRepGrid.h"
#include "accounts/reports/FrmRepTree.h"

class QEvent;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAbstractRecordSet;
class TAccPanelTree;
class TCustomAccount;
class TCustomVStringGrid;

namespace report {
class TRepPeriodBox;
}

class TAcc_FrmCCProgressTree : public TAcc_FrmRepTree
{
public:
    explicit TAcc_FrmCCProgressTree(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    QString GetSql() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    QString RepReadTextField(int FieldCode) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void DisplayReport() override;

    // Show results: the dates, the rows, the tree at its first level.
    void BtnDisplayReportClick();
    void ShowLevel();
    void HideLevel();
    // The image a node takes by the last three columns of its row (normal kind; the
    // selected kind is one more).
    int NodeImage(QTreeWidgetItem *Node) const;

    int Fd = 0, Td = 0;
    unsigned TreeLevel = 0, MaxTreeLevel = 0;

    QTreeWidget *Tree = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr, *BtnShowLevel = nullptr, *BtnHideLevel = nullptr,
                *BtnExpand = nullptr, *BtnCollapse = nullptr;

protected:
    void FormCreate() override;

private:
    void AdjustLevel();
    void PaintNodes();
    void HeaderWidths();
};

// The executed works of the sites of the project chosen in the cost-centre tree.
class TAcc_FrmRepCCActionsTrans : public TAccCostRepWindow
{
public:
    explicit TAcc_FrmRepCCActionsTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QString GetSql() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;

protected:
    QList<int> HeaderFirsts() const override { return {0, 3, 4, 5, 6}; }
    QList<int> FooterFirsts() const override { return {0, 3, 4, 5, 6}; }
    QStringList HeaderCaptions() const override;
    QStringList DetailCaptions() const override;
    QString ReportTitle() const override;
};

void RegisterProjectReports();
