#pragma once

// What one salesman (or, in the variant, one cashier) received for the sales documents of a
// period: cash, network (cards) and other payments of each document and their total, returns
// below zero drawn red and printed underlined. A user limited to certain salesmen (cashiers)
// chooses among those only.

#include <QString>
#include <QStringList>

#include "reports/common/RepGridWindow.h"

class TSale_FrmRepManSalesCash : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepManSalesCash(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int BId = 0, MId = 0;
    // The workers the user is limited to, as "id=name" (empty: not limited).
    QStringList FUserMenList;
    bool NeedFormats = false;

    QWidget *PanBranch = nullptr, *Panel1 = nullptr;
    QLabel *LblBranch = nullptr, *Label1 = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbMen = nullptr;

    // Salesmen here, cashiers in the variant.
    virtual int MenType() const;
    void CmbBranchesClick();
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void PrintField(report::TVR_Field *RepField, report::TVR_Canvas *Canvas, double &x1, double &x2, double &y1,
                    double &y2) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    void loadMen(bool FromBranch);
    bool FCreated = false;
};

class TSale_FrmRepCashierSalesCash : public TSale_FrmRepManSalesCash
{
    Q_OBJECT
public:
    using TSale_FrmRepManSalesCash::TSale_FrmRepManSalesCash;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    int MenType() const override;
};
