#pragma once

// The bases of the ledger's grid report windows and what the account report windows share:
//
// - the account chosen in a tree panel and the account of the last display (TAccRepAccount:
//   choosing another account changes nothing until the display button is pressed again, so
//   a preview or print always names the account whose rows it shows);
// - the tree panel itself, read again when the chart of accounts was saved (message 1055);
// - the cost-centre filter panel (TAccCostPanel, hidden unless a window shows it);
// - the opening of a row's journal entry (document type 101) from the pop-up menu or a
//   double click;
// - the special values of the text columns ("<-10>" several other accounts, "<-0>" opening
//   balances, "<-1>" previous balance);
// - three grids: a caption row over groups of detail columns, the report rows, and a row of
//   totals under them, with their printed form (header cells 1000 + i, footer cells
//   5000 + i, the account line and the period line as fields 10 and 11).
//
// A window calls CreateAccRepControls in its constructor, gives HeaderSpans and FooterSpans
// (the first and last detail column of each header and footer cell), sets its captions in
// LoadFormStrings, and answers GetSql, GetGridColText and OnGetDataComplete. The
// print right of the window is the test of every printed page.

#include "reportengine/forms/RepFormBases.h"

#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <memory>

class QAction;
class QEvent;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QResizeEvent;
class TAbstractRecordSet;
class TAccPanelTree;
class TCustomAccount;
class TCustomVStringGrid;
class TSimpleBaseForm;

namespace report {
class TRepPeriodBox;
}

// The chosen account (s...) and the account of the last display (r..., RepAccount).
struct TAccRepAccount
{
    quint32 SelectedAccount = 0;
    quint32 RepAccount = 0;
    QString sAccCode, sAccName, sAccCodeOrder;
    QString rAccCode, rAccName, rAccCodeOrder;

    // Takes the account's id, code, order code (its code when it has none) and name in
    // Lang; nothing changes for no account.
    void SelectAccount(const TCustomAccount *Item, TLangOption Lang);
    void ClearSelection();
    // Copies the chosen account into the reported one; false (nothing copied) when none is
    // chosen.
    bool TakeReportedAccount();
};

// The cost-centre filter: a label, the chosen centre's name and the buttons that pick a
// centre in the cost-centre dialog or clear it. WorkCostCenter is 0 while none is chosen.
class TAccCostPanel : public QFrame
{
public:
    explicit TAccCostPanel(QWidget *Parent);

    quint32 WorkCostCenter = 0;
    QLabel *LblCost = nullptr;
    QLineEdit *EdtCostName = nullptr;
    QPushButton *BtnTree = nullptr;
    QPushButton *BtnClear = nullptr;

    void SetCaptions(TLangOption Lang);
    void BtnTreeClick();
    // The dialog's answer: the centre is taken and the dialog closes.
    void SelectCost(quint32 Id, const QString &Code, const QString &Name, bool &KeepOpen);
    void BtnClearClick();
};

// The special values of a text column and the text shown for each.
enum class TAccSpecials {
    OtherAccounts, // "<-10>": several other accounts (the ledger)
    Funds          // "<-0>" opening balances, "<-1>" previous balance (review and statements)
};
QString AccSpecialText(TSimpleBaseForm *Form, const QString &Value, TAccSpecials Kind);

// The four-decimal money text of an amount (footer totals).
QString AccMoneyText(double Value);

class TAcc_FrmRepGrid : public report::TGnrl_FrmBaseRepGrid, public TAccRepAccount
{
public:
    explicit TAcc_FrmRepGrid(QWidget *AOwner = nullptr);
    ~TAcc_FrmRepGrid() override;

    // The name of a currency of the cached currencies list in the window's language; an
    // unknown id (or no such list) gives an empty text.
    QString GetCurrencyName(quint32 CurrencyId) const;
    // A page prints only for a user who holds the window's print right.
    void RepPrintPage(int Page, bool &Cancel) override;

    // ---- the shared parts (each window uses those it builds) ----
    TAccPanelTree *Tree = nullptr;
    int Fd = 0, Td = 0;
    QWidget *Panel6 = nullptr;                   // holds the tree
    QHBoxLayout *FilterLayout = nullptr;         // the window's own filters go here
    report::TRepPeriodBox *Period = nullptr;     // ChkFrom, dpFromDate, ChkTo, dpToDate
    TAccCostPanel *PanCost = nullptr;            // hidden unless the window shows it
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr, *DetailsGrid = nullptr, *FooterGrid = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr;                       // view the entry of the row
    // The first and the last detail column under each header and each footer cell.
    QList<QPair<int, int>> HeaderSpans, FooterSpans;

    quint32 WorkCostCenter() const;

    // Builds the window's controls: the tree panel at the side (WithTree), the period, the
    // hidden cost panel and the two buttons on the filter row, and the three grids.
    void CreateAccRepControls(int DetailCols, const QList<QPair<int, int>> &Header,
                              const QList<QPair<int, int>> &Footer, bool WithTree = true);
    // The tree's choice: the account is kept as the chosen one.
    virtual void TreeItemChanged(TCustomAccount *Item);
    // Nothing without a chosen account; otherwise the account and the period of the display
    // are taken and the report shown.
    virtual void BtnDisplayReportClick();
    // The period of the switched dates into Fd and Td.
    void ReadPeriod();
    // The chart of accounts was saved: the tree reads it again (the report stays).
    virtual void DalilChange();
    // Opens the journal entry of the grid's current row; its document id is the record
    // set's field EntryDocField() (-1: the last field).
    virtual void N1Click();
    virtual int EntryDocField() const { return -1; }
    // Opens the journal entry whose document id is field Field (-1: last) of data row
    // Row; false when the row is outside the data or nothing opened.
    bool OpenRowEntry(int Row, int Field);

    // The sum of a field over the rows of the last display (every numeric field, whether
    // or not the report totals it).
    double DataColSum(int Field);
    // The caption of a footer cell; the footer keeps its texts for the printout.
    void SetFooterText(int Cell, const QString &Text);
    QString FooterText(int Cell) const;
    QString HeaderText(int Cell) const;
    // "Account: <name>" of the reported account and the period line.
    QString AccountLine();

    // A display whose rows could not be read (the server gone) leaves the footer and the
    // columns as for an empty result, not those of the display before.
    void DisplayReport() override;
    void RepGridColsChanged() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    // The group headings and the totals, printed over their detail columns.
    QList<report::TColSpanText> GetColSpans() override;
    // A column under a footer cell or a heading of its own is as wide as that cell's text.
    int GetColMinWidth(int ACol) override;
    void LoadFormStrings() override;

protected:
    void FormCreate() override;
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // The printed header is HeaderRows() rows of the detail grid plus HeaderExtraMm().
    virtual int HeaderRows() const { return 3; }
    virtual double HeaderExtraMm() const { return 1; }
    // Landscape A4 unless a style was set or loaded.
    virtual bool LandscapeByDefault() const { return false; }
    // Fields 10 and 11: the account line first (else the period line first), each TitleHeightMm
    // high (H: the height of a grid row).
    virtual bool AccountLineFirst() const { return true; }
    virtual double TitleHeightMm(double H) const { return H; }
    // The row of cells of the footer band (windows that print the caption cell themselves
    // override the band).
    virtual void CreateFooterBand(report::TVR_Section *Sec, double H);
    void CreateHeaderBand(report::TVR_Section *Sec, double H);
    // Widths in millimetres of the detail columns of each span.
    std::vector<float> SpanWidthsMm(const QList<QPair<int, int>> &Spans);

    QStringList FFooter;
    // The shared controls were built (CreateAccRepControls); windows that build their
    // own keep the plain report behaviour.
    bool FAccControls = false;
};

// Its rows are read into memory, so that a window may drop rows after the display.
class TAcc_FrmRepGridMem : public TAcc_FrmRepGrid
{
public:
    using TAcc_FrmRepGrid::TAcc_FrmRepGrid;

    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
};
