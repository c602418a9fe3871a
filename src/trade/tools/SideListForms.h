#pragma once

// The dialogs of an invoice's side lists: the additions or the deductions (one row per
// kind, the value typed as an amount or a percentage and the amount it comes to), and the
// payments (how much is paid by each method, with the paper details of non-cash methods).
// Each edits the lines of the list it is given in place; the invoice hands it a working
// copy and takes the copy back only when the user confirms.

#include "appcore/forms/BaseForm.h"
#include "foundation/Money.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDocAdditions;
class TDocDeductions;
class TDocPayments;
class TMyEdit;
class TMyFloatEdit;
class TSalePurchDocList;
class TSalePurchDocListItem;
class TVStringGrid;

// Base of the additions and deductions dialog: the invoice total, the lines with their
// typed and computed values, and the total of the list.
class TJoin_FrmDocAddsCuts : public TBaseForm
{
    Q_OBJECT
public:
    // Grid columns.
    enum { ColCode, ColName, ColType, ColValue, ColCalc, ColCount };

    explicit TJoin_FrmDocAddsCuts(QWidget *AOwner = nullptr);

    bool DoInitializeComponent(QObject *Component) override;
    void LoadFormStrings() override;
    // Shows the list (not owned) with the invoice's total and net.
    void SetWorkList(TSalePurchDocList *List, Money DocTotal, Money DocNet);
    // The list total again.
    void ShowTotal();
    // The line of a grid row; none for the header or an empty row.
    TSalePurchDocListItem *Line(int Row) const;
    // The value in the editor goes into the line it sits on (the editor was left).
    void CommitEditor();
    void BtnOkClick();

    // A line's value into the editor, the editor's value into a line, the text of the type
    // column.
    virtual void PutDataToEditor(TSalePurchDocListItem *Line) = 0;
    virtual void GetDataFromEditor(TSalePurchDocListItem *Line) = 0;
    virtual QString GetCellText(TSalePurchDocListItem *Line) = 0;

    TSalePurchDocList *WorkList = nullptr;
    Money FDocTotal;
    Money FDocNet;
    bool MyResult = false;

    QLabel *LblNote = nullptr, *LblInvTotal = nullptr, *LblTotal = nullptr;
    TVStringGrid *Grid1 = nullptr;
    TMyFloatEdit *EdtInvTotal = nullptr, *EdtValue = nullptr;
    TMyEdit *EdtTotal = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;

private:
    void GetEditorData(int Row);
};

// The dialog on a list of additions or of deductions.
class TJoin_FrmDocAdds : public TJoin_FrmDocAddsCuts
{
    Q_OBJECT
public:
    using TJoin_FrmDocAddsCuts::TJoin_FrmDocAddsCuts;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;
    void PutDataToEditor(TSalePurchDocListItem *Line) override;
    void GetDataFromEditor(TSalePurchDocListItem *Line) override;
    QString GetCellText(TSalePurchDocListItem *Line) override;
};

// The payments dialog.
class TJoin_FrmDocPayments : public TBaseForm
{
    Q_OBJECT
public:
    enum { ColPayment, ColCurrency, ColValue, ColRate, ColLocal, ColExplain, ColCount };

    explicit TJoin_FrmDocPayments(QWidget *AOwner = nullptr);

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoInitializeComponent(QObject *Component) override;
    void LoadFormStrings() override;
    void DoFunctionKey(int Key) override;
    // Shows the payments (not owned) of an invoice of that net.
    void SetPayments(TDocPayments *Payments, Money DocTotal);
    // Paid and remaining again.
    void CalcTotals();
    TSalePurchDocListItem *Line(int Row) const;
    // The value in the editor goes into the line it sits on (the editor was left).
    void CommitEditor();
    // The paper details of a non-cash line: the paper data dialog on its explain text.
    void EditPaperData(int Row);
    // The whole net in cash (F5) or by network card (F6).
    void PayAllCash();
    void PayAllNet();
    void BtnOkClick();

    Money FTotal;
    Money FDocTotal;
    TDocPayments *FPayments = nullptr;
    bool IsOk = false;

    QLabel *LblTotal = nullptr, *LblPaied = nullptr, *LblCredit = nullptr, *lblMsg = nullptr;
    TMyEdit *EdTotal = nullptr, *EdtPaied = nullptr, *EdtCredit = nullptr;
    TVStringGrid *Grid1 = nullptr;
    QComboBox *CmbCurrency = nullptr;
    TMyFloatEdit *EdtValue = nullptr, *EdtRate = nullptr;
    QLineEdit *EdtExplain = nullptr;
    QPushButton *BtnCash = nullptr, *BtnNet = nullptr, *BtnOk = nullptr, *BtnCancel = nullptr;

private:
    void GetEditorData(int Row);
    // The paper details of a row, asked as soon as the grid is done with its event.
    void AskPaperLater(int Row);
    // The grid shows the list's lines again (F5 and F6 may add a line).
    void RefreshGrid();
    int FPaperRow = -1; // a paper question waiting to be asked
};

// The dialogs on the lines of an invoice's additions, deductions or payments; true when
// the user confirmed. The lines are changed in place either way.
bool ShowDialogAdditions(TDocAdditions *Additions, Money ItemsTotal, Money DocNet);
bool ShowDialogDeductions(TDocDeductions *Deductions, Money ItemsTotal, Money DocNet);
bool ShowPaymentsDialog(TDocPayments *Payments, Money DocNet);

// Registers the window classes and installs the three dialogs into the sales hooks.
void RegisterSideListForms();
