#pragma once

// Analyses of an account's entries with one amount column per other account, made at each
// display: the entries of the chosen account spread over the accounts on their other side
// (others analysis), or the entries of a main account's children spread over the children
// (children analysis). Each side ends with its total column; a side without any amount has
// none, and the header names "Debit" and "Credit" only for the sides that are there.

#include <QString>
#include <QtGlobal>

#include <memory>

#include "accounts/reports/FrmRepGrid.h"

class TAbstractRecordSet;

// Rows by field: 0 entry date, 1 entry number, 2 up to the one before the last the amounts
// of the columns, the last the document id of the entry.
class TAcc_FrmRepAccOthersAnalytic : public TAcc_FrmRepGrid
{
public:
    explicit TAcc_FrmRepAccOthersAnalytic(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    QString GetSql() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    bool IsColHaveTotal(int ACol) override { return ACol > 1; }
    void RepGridColsChanged() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;

    // The statement of the column captions, made with the report's statement.
    QString NamesSql;
    // The detail columns of the debit total and of the credit total (0 before a display).
    int SumCol1 = 0, SumCol2 = 0;

protected:
    bool LandscapeByDefault() const override { return true; }
    double HeaderExtraMm() const override { return 2; }
    bool AccountLineFirst() const override { return false; }
    // Only the caption cell: the report prints the totals under the amount columns.
    void CreateFooterBand(report::TVR_Section *Sec, double H) override;
    virtual QString ReportTitle() const;
};

// Only a main account (one with sub-accounts) can be chosen.
class TAcc_FrmRepAccChildrenAnalytic : public TAcc_FrmRepAccOthersAnalytic
{
public:
    explicit TAcc_FrmRepAccChildrenAnalytic(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void TreeItemChanged(TCustomAccount *Item) override;
    QString GetSql() override;

protected:
    QString ReportTitle() const override;
    double TitleHeightMm(double H) const override { return H - 1; }
};

void RegisterAnalyticReportForms();
