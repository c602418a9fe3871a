#pragma once

// The item lines sold by one salesman, or by everyone in a branch, in a period: each line's
// cost, amount, discount, amount after the discount, VAT and profit. A double click on a
// column title sorts the rows by that column, ascending, then descending on the next click
// of the same title; a double click on a row opens its document.
//
// A trade may show its own item sales in this window's place: it derives from this class,
// passes its own columns to the protected constructor and overrides the branch list, the
// statement, the footer and the printed header.

#include <QList>
#include <QString>
#include <QStringList>

#include "reports/common/RepGridWindow.h"

class TSale_FrmRepManItems : public TRepGridWindow
{
    Q_OBJECT
public:
    // The columns of a window of the family: widths, captions of the design language, the
    // first money column, the columns under the footer and the column whose footer cell stays empty
    // (a column of percentages).
    struct TItemsColumns
    {
        QList<int> Widths;
        QStringList Captions;
        int FirstMoney, FootFirst, FootLast, NoTotal;
    };

    explicit TSale_FrmRepManItems(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The branch and the salesman chosen (0: none), and those of the last statement.
    int BId = 0, RepBId = 0, MId = 0, RepMId = 0;
    // The column the rows are sorted by, the column of the last title click (-1: none) and
    // whether the order is descending.
    int OrderId = 0, LastOrderId = -1;
    bool InverseOrder = false;

    QWidget *PanBranch = nullptr, *Panel1 = nullptr;
    QLabel *LblBranch = nullptr, *LblMan = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbMen = nullptr;

    // The branch list: one unnamed entry of the user's branch (branch 1 for a user bound to
    // none), not chosen.
    virtual void LoadBranches();
    // The salesmen of the branch a user bound to one works in, else of BId (0: every branch).
    virtual void LoadMen();
    virtual void CmbBranchesClick();
    // A title clicked: sorts by its column (the same column again turns the order round)
    // and shows the report again.
    virtual void TitleClick(int Col);
    // The branch the report covers: the chosen one; a user bound to a branch sees that
    // branch whatever is chosen.
    int ReportBranch() const;

    void BtnDisplayReportClick() override;
    QString GetSql() override;
    void Grid1DblClick() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    void LangChanged() override;

protected:
    TSale_FrmRepManItems(QWidget *AOwner, const TItemsColumns &Columns);

    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    // The sort field of a grid column for the statement builder.
    virtual int OrderFieldOf(int Col) const;
    // Opens the document of the current row: its id is the last field (the opener finds
    // its type).
    virtual void OpenRowDocument();

    int FNoTotal = -1, FFootFirst = 0, FFootLast = 0;
    bool FCreated = false;
};
