#pragma once

// The transactions of one customer (or one supplier) in a period: its documents, returns and
// vouchers with their debit and credit, of a kind and a monitoring centre, under a row of
// group captions. A double click opens the document.

#include "reports/parties/FrmRepCustStatement.h"

class TSale_FrmRepCustTrans : public TCustRepWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCustTrans(QWidget *AOwner = nullptr);
    ~TSale_FrmRepCustTrans() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The kind of transaction and the monitoring centre of the last display (0 = all).
    int TransType = 0, CCId = 0;

    QWidget *PanCondTrans = nullptr;
    QLabel *LblTransType = nullptr, *lblCostCenter = nullptr;
    QComboBox *CmbTransType = nullptr, *cmbFlags = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr;

    void ReadFilters() override;
    QString GetSql() override;
    void RepGridColsChanged() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QString GroupCaption(int Group) const;
    void loadTransTypes();
};

// The same for a supplier, chosen among all suppliers.
class TPurch_FrmRepSuppTrans : public TSale_FrmRepCustTrans
{
    Q_OBJECT
public:
    using TSale_FrmRepCustTrans::TSale_FrmRepCustTrans;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    std::unique_ptr<TOwnerSearchGUI> CreateSearchGui() override;
};
