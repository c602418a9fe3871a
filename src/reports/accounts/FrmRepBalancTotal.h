#pragma once

// The trial balance of the whole chart of accounts (or of the cost centres) as a tree: each
// account under the account whose order code begins its own, parents summing their branch.
// The user reveals or hides the tree level by level; the footer totals the top accounts.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "accounts/reports/FrmRepTree.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAbstractRecordSet;
class TCustomVStringGrid;

namespace report {
class TRepPeriodBox;
}

// Where a tree statement keeps its fields.
struct TBalanceTreeCols {
    int Id, Code, Name, Key, SubCount, CodeLen, Prev, Debit, Credit;
};
// The tree's rows: name, code, previous balance, movement, totals and balance (each debit
// then credit, as text), the tree key, then three whole numbers for the node images: the
// code length, the kind (0), and 1 for an account with lines in the period.
std::unique_ptr<TAbstractRecordSet> BalanceTreeRows(TAbstractRecordSet *Lines, const TBalanceTreeCols &C);

class TAcc_FrmRepBalancTotal : public TAcc_FrmRepTree
{
public:
    explicit TAcc_FrmRepBalancTotal(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    QString GetSql() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    QString RepReadTextField(int FieldCode) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    // The tree hides its header: the rows print as high as the caption grid's.
    int GetRowHeight(int ARow) override;
    // The group headings, printed over their pairs of columns.
    QList<report::TColSpanText> GetColSpans() override;

    void BtnDisplayReportClick();
    void Btn_ShowLevelClick();
    void Btn_HideLevelClick();
    void BtnExpandClick();
    void BtnCollapseClick();
    void BtnPreviewClick();
    // The deepest level over every node, or over the visible nodes only.
    unsigned GetMaxLevel(bool VisibleOnly) const;
    // The footer: the sums of the top nodes' money columns.
    void DisplayTotals();
    // The image of a node (the selected kind is one more).
    int NodeImage(QTreeWidgetItem *Node) const;
    QStringList FooterTexts() const;

    int Fd = 0, Td = 0;
    unsigned TreeLevel = 0, MaxTreeLevel = 0;

    QTreeWidget *Tree1 = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr, *FooterGrid = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr, *Btn_ShowLevel = nullptr,
                *Btn_HideLevel = nullptr, *BtnExpand = nullptr, *BtnCollapse = nullptr;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    virtual QString ReportTitle() const;
    virtual TBalanceTreeCols StatementCols() const { return {0, 1, 2, 3, 4, 5, 6, 7, 8}; }
    void AdjustLevel();
    void PaintNodes();
    void FitHeader();
    // The height of a printed row (the table's row height) in millimetres.
    double PrintedRowMm() const;
};

// The same over the cost centres.
class TAcc_FrmRepCostBalancTree : public TAcc_FrmRepBalancTotal
{
public:
    using TAcc_FrmRepBalancTotal::TAcc_FrmRepBalancTotal;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;

protected:
    QString ReportTitle() const override;
    TBalanceTreeCols StatementCols() const override { return {0, 1, 2, 1, 3, 4, 5, 6, 7}; }
};

void RegisterBalanceTreeReports();
