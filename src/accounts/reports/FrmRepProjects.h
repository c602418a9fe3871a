#pragma once

// The report windows of the projects: the progress of every project as a tree (plan,
// executed quantities and days per project and site) and the executed works of one
// project's sites in a period. Both read the level-by-level statements of the projects
// engine.

#include <QString>
#include <QtGlobal>
#include <memory>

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

class TAcc_FrmRepCCActionsTrans : public TAcc_FrmRepGrid
{
public:
    explicit TAcc_FrmRepCCActionsTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    QString GetSql() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    void RepGridColsChanged() override;
    QString RepReadTextField(int FieldCode) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;

    void TreeItemChanged(TCustomAccount *Item);
    // Show results: nothing until a cost centre is chosen.
    void BtnDisplayReportClick();
    QStringList FooterTexts() const { return FFooter; }

    TAccPanelTree *Tree = nullptr;
    quint32 SelectedAccount = 0, RepAccount = 0;
    QString sAccCode, sAccName, sAccCodeOrder, rAccCode, rAccName, rAccCodeOrder;
    int Fd = 0, Td = 0;

    report::TRepPeriodBox *Period = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr, *DetailsGrid = nullptr, *FooterGrid = nullptr;

protected:
    void FormCreate() override;
    bool event(QEvent *e) override;

private:
    QStringList FFooter;
};

void RegisterProjectReports();
