#pragma once

// The financial statements report: the user picks one of the statements defined in the
// statement editors and gets one row per item with its detail and its total, negative
// amounts in brackets and red, and a line under the amounts of the items that ask for it,
// on screen and in print.

#include <QString>
#include <QVariant>

#include <memory>

#include "accounts/reports/FrmRepGrid.h"

class QComboBox;
class QGroupBox;
class QLabel;
class TCustomVStringGrid;

class TAcc_FrmRepFinanStatements : public TAcc_FrmRepGrid
{
public:
    explicit TAcc_FrmRepFinanStatements(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *CmbStatements = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;

    // The statement of the last display; 0 = none.
    quint32 StatementId = 0;

    void BtnDisplayReportClick() override;
    // An amount as shown: empty stays empty, a negative in brackets without its sign.
    static QString FormatNumber(const QVariant &Value);
    // Whether the amount of a report row's column (2 or 3) is negative, and whether the row
    // asks for a line under its amounts.
    bool IsNegative(int Row, int Col) const;
    bool IsUnderlined(int Row) const;

    QString GetSql() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    QString GetReportTitle() override;

protected:
    void FormCreate() override;
    void LoadFormStrings() override;
    void resizeEvent(QResizeEvent *e) override;
    void LoadStatements();
    // The line under a printed amount of a row that asks for it.
    void Report1AfterPrintField(report::TVR_Field *Field, report::TVR_Canvas *Canvas, double x1, double y1, double x2,
                                double y2);
};

void RegisterFinanStatementsReport();
