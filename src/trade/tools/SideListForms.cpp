/*
 * Lets the user type the additions, deductions or payments of an invoice into a grid and writes
 * each amount straight into the list line it belongs to. Both dialogs share the grid helpers at
 * the top: bindValueColumn wires the callbacks, Line(Row) maps a grid row to a list line, and
 * GetEditorData(Row) takes the editor's value into that line and renews the totals. The list must
 * be set before the dialog runs, as the callbacks read it through a plain pointer. OK commits the
 * cell still being edited before it accepts. RegisterSideListForms installs the entry functions as
 * hooks for the invoice code.
 */
#include "trade/tools/SideListForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VInplaceEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocHelper.h"
#include "documents/PaymentData.h"
#include "foundation/DocDataHelpers.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/SalePurchDocList.h"
#include "trade/SalePurchModule.h"
#include "trade/TradeSql.h"
#include "trade/tools/ToolWidgets.h"

using tradetools::button;
using tradetools::named;

namespace {

// An edit for display only: it refuses the focus as well, so Tab and clicks do not take the user
// away from the grid's value column.
TMyEdit *readOnlyEdit(QWidget *Parent, const char *Name)
{
    auto *e = named<TMyEdit>(Parent, Name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// A negative Digits stands for the document helper's decimals, or 2 while there is no helper; the
// rate column passes 4 instead.
QString fmtMoney(Money Value, int Digits = -1)
{
    if (Digits < 0)
        Digits = FDocHelper ? FDocHelper->Decimals() : 2;
    return FDocHelper ? FDocHelper->MoneyFmt(Digits, Value) : MoneyFmt(Value.toDouble(), Digits);
}

// A typed amount to the nearest ten-thousandth.
Money typedMoney(double Value)
{
    // Rounds instead of truncating, halves going away from zero: 12.34567 scales to 123456.7 and
    // is kept as raw 123457, which is 12.3457.
    return Money::fromRaw(qint64(std::llround(Value * double(Money::Scale))));
}

QString tx(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return Lang == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

// A grid of one editable value column: fixed header row, no fixed column, the editor
// shown in every editable cell.
void setupGrid(TVStringGrid *Grid, int Cols, std::initializer_list<int> Widths)
{
    // Widths may not hold more entries than Cols, since each one addresses a column by its index.
    Grid->SetColCount(Cols);
    Grid->SetFixedCols(0);
    Grid->SetRowCount(2);
    Grid->SetFixedRows(1);
    int c = 0;
    for (int w : Widths)
        Grid->Columns()->Items(c++)->SetWidth(w);
    // All tab stops are cleared here and bindValueColumn sets the value column's again, so this
    // function has to run first.
    for (c = 0; c < Cols; ++c)
        Grid->Columns()->Items(c)->SetTabStop(false);
}

// The line of a grid row (row 1 is the first line); none for the header or an empty row.
TSalePurchDocListItem *listLine(TSalePurchDocList *List, int Row)
{
    // With three lines, rows 1 to 3 give items 0 to 2 and row 4 gives none. An empty list still
    // shows one blank row, and that row 1 also ends here because 1 > 0; callers must therefore
    // expect null.
    if (!List || Row < 1 || Row > List->Count())
        return nullptr;
    return List->Items(Row - 1);
}

// The editing both dialogs share: the value column alone takes the current cell and shows
// its editor over every line; leaving a row, Enter (which moves down the column) and OK
// take what was typed through Commit(Row). A click on another column is handed to
// OtherCell(Col, Row).
void bindValueColumn(TVStringGrid *Grid, int ValueCol, QWidget *Editor,
                     std::function<TSalePurchDocListItem *(int Row)> Line, std::function<void(int Row)> Commit,
                     std::function<void(int Col, int Row)> OtherCell = {})
{
    Grid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoAlwaysShowEditor});
    Grid->Columns()->Items(ValueCol)->SetEditor(Editor);
    Grid->Columns()->Items(ValueCol)->SetTabStop(true);
    Grid->OnResize = [Grid](QObject *) { FitGridCols(Grid); };
    // The editor appears only over a cell with a line behind it, which keeps the blank row of an
    // empty list from being typed into.
    Grid->OnShowEditor = [ValueCol, Line](QObject *, int ACol, int ARow, bool &CanShow) {
        CanShow = ACol == ValueCol && Line(ARow);
    };
    Grid->OnGetDataFromEditor = [Commit](QObject *, int, int ARow) { Commit(ARow); };
    Grid->OnSelectCell = [=](QObject *, int ACol, int ARow, bool &CanSelect) {
        // Refusing the other columns keeps the current cell in the value column, so CurrentRow
        // alone tells which line is being edited.
        CanSelect = ACol == ValueCol;
        if (!CanSelect && OtherCell)
            OtherCell(ACol, ARow);
        // During this event CurrentRow is still the row being left, so the typed value goes to the
        // old line and not to ARow. The visibility test matters: a hidden editor may hold the
        // value of some other line, which must not be written here.
        if (CanSelect && ARow != Grid->CurrentRow() && Grid->InplaceEdit()
            && Grid->InplaceEdit()->Editor() == Editor && Editor->isVisible())
            Commit(Grid->CurrentRow());
    };
    Grid->OnPerformTab = [Grid, ValueCol](QObject *, int, bool &Cancel) {
        // The grid's own tabbing is cancelled and replaced by a step down the column. With three
        // lines the row count is 4: from row 2 the focus goes to row 3, and from row 3 it stays,
        // as 3 + 1 is not below 4. The editor is shown again in both cases.
        Cancel = true;
        if (Grid->CurrentRow() + 1 < Grid->RowCount())
            Grid->FocusCell(ValueCol, Grid->CurrentRow() + 1, true);
        Grid->ShowEditor();
    };
}

// Takes what the editor holds when it is shown over a cell (OK pressed while typing).
void commitShown(TVStringGrid *Grid, QWidget *Editor, const std::function<void(int Row)> &Commit)
{
    // Does nothing unless this very editor is open, so pressing OK with no cell in edit leaves the
    // lines as they are.
    if (Grid->InplaceEdit() && Grid->InplaceEdit()->Editor() == Editor && Editor->isVisible())
        Commit(Grid->CurrentRow());
}

// One row per line (at least one), the first line's value cell current, its editor shown.
void showLines(TVStringGrid *Grid, int ValueCol, int Count)
{
    // One row is added for the header: no lines give 2 rows (header and a blank one), three lines
    // give 4. Row 1 therefore exists for the FocusCell call that follows.
    Grid->SetRowCount(std::max(1, Count) + 1);
    Grid->FocusCell(ValueCol, 1, true);
    Grid->InvalidateGrid();
    Grid->setFocus();
    Grid->ShowEditor();
}

} // namespace

// ---- additions and deductions ------------------------------------------------------------

TJoin_FrmDocAddsCuts::TJoin_FrmDocAddsCuts(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmDocAdds"));
    LblNote = named<QLabel>(ClientArea(), "LblNote");
    LblNote->setWordWrap(true);
    LblInvTotal = named<QLabel>(ClientArea(), "LblInvTotal");
    EdtInvTotal = named<TMyFloatEdit>(ClientArea(), "EdtInvTotal");
    EdtInvTotal->setReadOnly(true);
    EdtInvTotal->setFocusPolicy(Qt::NoFocus);
    Grid1 = named<TVStringGrid>(ClientArea(), "Grid1");
    LblTotal = named<QLabel>(ClientArea(), "LblTotal");
    EdtTotal = readOnlyEdit(ClientArea(), "EdtTotal");
    // Made without a parent because it is not part of the form's layout; bindValueColumn hands it
    // to the grid as the value column's editor. It has to exist before that call, which copies the
    // pointer into the callbacks.
    EdtValue = named<TMyFloatEdit>(nullptr, "EdtValue");
    BtnOk = button(ClientArea(), "BtnOk");
    BtnCancel = button(ClientArea(), "BtnCancel");

    // One width per column, in the order of the column enum: code, name, type, value, computed
    // amount.
    setupGrid(Grid1, ColCount, {70, 200, 130, 100, 100});
    bindValueColumn(
        Grid1, ColValue, EdtValue, [this](int Row) { return Line(Row); }, [this](int Row) { GetEditorData(Row); });
    EdtValue->SetDecimals(3);
    EdtInvTotal->SetDecimals(3);

    auto *top = new QHBoxLayout();
    top->addWidget(LblInvTotal);
    top->addWidget(EdtInvTotal);
    top->addStretch(1);
    auto *bottom = new QHBoxLayout();
    bottom->addWidget(LblTotal);
    bottom->addWidget(EdtTotal);
    bottom->addStretch(1);
    bottom->addWidget(BtnOk);
    bottom->addWidget(BtnCancel);
    auto *v = new QVBoxLayout(ClientArea());
    v->addWidget(LblNote);
    v->addLayout(top);
    v->addWidget(Grid1, 1);
    v->addLayout(bottom);
    resize(640, 360);

    // Cells are not stored in the grid; each text is read from the line when asked for, so a
    // changed line only needs its row invalidated. The blank row leaves Text untouched.
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TSalePurchDocListItem *l = Line(ARow);
        if (!l)
            return;
        switch (ACol) {
        case ColCode: Text = l->Code(); break;
        case ColName: Text = l->Name(FLang); break;
        case ColType: Text = GetCellText(l); break;
        case ColValue:
            // This column shows what was typed and the next one what it comes to; the two differ
            // for a percentage line. A line of another class has no typed value and its cell stays
            // empty.
            if (auto *t = dynamic_cast<TDocTaxAddCutItem *>(l))
                Text = fmtMoney(t->UserValue());
            break;
        case ColCalc: Text = fmtMoney(l->Value()); break;
        default: break;
        }
    };
    Grid1->OnPutDataToEditor = [this](QObject *, int, int ARow) {
        if (TSalePurchDocListItem *l = Line(ARow))
            PutDataToEditor(l);
    };
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        MyResult = false;
        reject();
    });
}

bool TJoin_FrmDocAddsCuts::DoInitializeComponent(QObject *Component)
{
    // The value editor and the invoice total keep three decimals.
    return Component != EdtValue && Component != EdtInvTotal;
}

void TJoin_FrmDocAddsCuts::LoadFormStrings()
{
    // The keys are the object names given in the constructor, and Grid1.n is the header of column
    // n in enum order. Renaming a widget or moving a column needs the same change here.
    ApplyFormTexts(this, FLang,
                   {{"LblNote", "Values typed are in the invoice's currency, and so are the computed percentages",
                     "القيم المدخلة تحتسب بنفس عملة الفاتورة و كذلك النسب المحتسبة"},
                    {"LblInvTotal", "Invoice total", "إجمالي الفاتورة"},
                    {"LblTotal", "Total", "الإجمالي"},
                    {"BtnOk", "Ok", "موافق"},
                    {"BtnCancel", "Cancel", "إلغاء"},
                    {"Grid1.0", "Code", "الكود"},
                    {"Grid1.1", "Name", "الاسم"},
                    {"Grid1.2", "Type", "النوع"},
                    {"Grid1.3", "Value", "القيمة"},
                    {"Grid1.4", "Value", "القيمة"}});
    TBaseForm::LoadFormStrings();
}

void TJoin_FrmDocAddsCuts::SetWorkList(TSalePurchDocList *List, Money DocTotal, Money DocNet)
{
    // The pointer is stored before showLines, because focusing the first cell and showing its
    // editor already call Line. The list stays the caller's and must outlive the dialog's use of
    // it.
    WorkList = List;
    FDocTotal = DocTotal;
    FDocNet = DocNet;
    EdtInvTotal->SetValue(DocTotal.toDouble());
    ShowTotal();
    showLines(Grid1, ColValue, List ? List->Count() : 0);
}

TSalePurchDocListItem *TJoin_FrmDocAddsCuts::Line(int Row) const
{
    return listLine(WorkList, Row);
}

void TJoin_FrmDocAddsCuts::ShowTotal()
{
    // Without a list the total shown is zero.
    EdtTotal->setText(fmtMoney(WorkList ? WorkList->Sum() : Money()));
}

void TJoin_FrmDocAddsCuts::GetEditorData(int Row)
{
    // Called when the editor is left, when the row changes and on OK, possibly more than once for
    // the same value; this is harmless because the line is set to the value and not increased by
    // it. The row is redrawn since its computed amount may have changed with the typed one.
    TSalePurchDocListItem *l = Line(Row);
    if (!l)
        return;
    GetDataFromEditor(l);
    ShowTotal();
    Grid1->InvalidateRow(Row);
}

void TJoin_FrmDocAddsCuts::CommitEditor()
{
    commitShown(Grid1, EdtValue, [this](int Row) { GetEditorData(Row); });
}

void TJoin_FrmDocAddsCuts::BtnOkClick()
{
    // Must come before accept: clicking OK need not have left the cell, so the last typed value
    // may still be only in the editor.
    CommitEditor();
    MyResult = true;
    accept();
}

void TJoin_FrmDocAdds::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3010;
    ADesignLang = loArabic;
}

void TJoin_FrmDocAdds::LangChanged()
{
    // The title follows the class of the list, and a null WorkList counts as additions. Hence
    // showAddsCuts calls this again once the list is set.
    const bool cuts = dynamic_cast<TDocDeductions *>(WorkList) != nullptr;
    setWindowTitle(cuts ? tx(FLang, "Invoice deductions", "خصومات الفاتورة")
                        : tx(FLang, "Invoice additions", "إضافات الفاتورة"));
}

void TJoin_FrmDocAdds::PutDataToEditor(TSalePurchDocListItem *Line)
{
    // Loads the typed value and not the computed amount; otherwise leaving a percentage line
    // unchanged would store its amount as the new percentage.
    if (auto *t = dynamic_cast<TDocTaxAddCutItem *>(Line))
        EdtValue->SetValue(t->UserValue().toDouble());
}

void TJoin_FrmDocAdds::GetDataFromEditor(TSalePurchDocListItem *Line)
{
    // Setting the value makes a percentage line compute its amount again.
    Line->SetValue(typedMoney(EdtValue->GetValue()));
}

QString TJoin_FrmDocAdds::GetCellText(TSalePurchDocListItem *Line)
{
    // The text is empty for a line that is no TDocBaseItem or has no calculation type.
    auto *b = dynamic_cast<TDocBaseItem *>(Line);
    TBiRecord *t = b ? b->GetCalcType() : nullptr;
    return t ? t->GetAL(FLang) : QString();
}

// ---- payments -------------------------------------------------------------------------------

TJoin_FrmDocPayments::TJoin_FrmDocPayments(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmDocPayments"));
    LblTotal = named<QLabel>(ClientArea(), "LblTotal");
    LblPaied = named<QLabel>(ClientArea(), "LblPaied");
    LblCredit = named<QLabel>(ClientArea(), "LblCredit");
    EdTotal = readOnlyEdit(ClientArea(), "EdTotal");
    EdtPaied = readOnlyEdit(ClientArea(), "EdtPaied");
    EdtCredit = readOnlyEdit(ClientArea(), "EdtCredit");
    Grid1 = named<TVStringGrid>(ClientArea(), "Grid1");
    lblMsg = named<QLabel>(ClientArea(), "lblMsg");
    lblMsg->setStyleSheet(QStringLiteral("color: #c00000;"));
    // Stays hidden in this dialog; it only carries the translated message that BtnOkClick shows in
    // a message box.
    lblMsg->hide();
    BtnCash = button(ClientArea(), "BtnCash");
    BtnNet = button(ClientArea(), "BtnNet");
    BtnOk = button(ClientArea(), "BtnOk");
    BtnCancel = button(ClientArea(), "BtnCancel");
    CmbCurrency = named<QComboBox>(ClientArea(), "CmbCurrency");
    // Never shown to the user: it serves as the table from currency id to name that the currency
    // column looks its texts up in.
    CmbCurrency->hide();
    EdtValue = named<TMyFloatEdit>(nullptr, "EdtValue");
    EdtRate = named<TMyFloatEdit>(ClientArea(), "EdtRate");
    EdtRate->SetDecimals(4);
    EdtRate->hide();
    EdtExplain = named<QLineEdit>(nullptr, "EdtExplain");

    setupGrid(Grid1, ColCount, {130, 90, 110, 70, 110, 220});
    // Only the value is typed in the grid; the explanation is the paper details' text and
    // is edited in their dialog, which a click on it opens (the grid keeps the focus).
    bindValueColumn(
        Grid1, ColValue, EdtValue, [this](int Row) { return Line(Row); }, [this](int Row) { GetEditorData(Row); },
        [this](int Col, int Row) {
            // The explanation cell never becomes current, so the click itself is the request. A
            // click on a cash line gets this far too, but EditPaperData then returns without
            // asking.
            if (Col == ColExplain && Line(Row))
                AskPaperLater(Row);
        });
    Grid1->Columns()->Items(ColExplain)->SetEditor(EdtExplain);
    // Hidden columns keep their enum positions, so the widths, the header keys and the cell texts
    // still have to count them.
    for (int c : {ColCurrency, ColRate, ColLocal})
        Grid1->Columns()->Items(c)->SetVisible(false);

    auto *totals = new QGridLayout();
    totals->addWidget(LblTotal, 0, 0);
    totals->addWidget(EdTotal, 0, 1);
    totals->addWidget(LblPaied, 0, 2);
    totals->addWidget(EdtPaied, 0, 3);
    totals->addWidget(LblCredit, 0, 4);
    totals->addWidget(EdtCredit, 0, 5);
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(BtnCash);
    buttons->addWidget(BtnNet);
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto *v = new QVBoxLayout(ClientArea());
    v->addLayout(totals);
    v->addWidget(Grid1, 1);
    v->addWidget(lblMsg);
    v->addLayout(buttons);
    resize(600, 300);

    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TSalePurchDocListItem *l = Line(ARow);
        if (!l)
            return;
        switch (ACol) {
        case ColPayment: Text = l->Name(FLang); break;
        case ColCurrency: {
            // A line with no currency, or with one missing from the list, shows the first entry.
            // If the list is empty too, itemText(0) gives an empty string.
            int i = CmbCurrency->findData(l->CurrencyId());
            if (i < 0 || l->CurrencyId() == 0)
                i = 0;
            Text = CmbCurrency->itemText(i);
            break;
        }
        case ColValue: Text = fmtMoney(l->Value()); break;
        case ColRate: Text = fmtMoney(l->Factor(), 4); break;
        case ColLocal: Text = fmtMoney(l->ValueLocal()); break;
        case ColExplain:
            // The stored explanation holds the paper details in coded form, so it is turned into
            // readable text for display only.
            if (auto *p = dynamic_cast<TDocPaymentItem *>(l))
                Text = PaymentStringToStr(p->Explain());
            break;
        default: break;
        }
    };
    Grid1->OnPutDataToEditor = [this](QObject *, int, int ARow) {
        if (TSalePurchDocListItem *l = Line(ARow))
            EdtValue->SetValue(l->Value().toDouble());
    };
    connect(BtnCash, &QPushButton::clicked, this, [this] { PayAllCash(); });
    connect(BtnNet, &QPushButton::clicked, this, [this] { PayAllNet(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        IsOk = false;
        reject();
    });
}

void TJoin_FrmDocPayments::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3023;
    ADesignLang = loArabic;
}

bool TJoin_FrmDocPayments::DoInitializeComponent(QObject *Component)
{
    // The rate keeps its four decimals.
    return Component != EdtRate;
}

void TJoin_FrmDocPayments::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Invoice payment", "سداد فاتورة"},
                    {"LblTotal", "Net value", "صافي القيمة"},
                    {"LblPaied", "Paid", "المسدد"},
                    {"LblCredit", "Remaining", "الباقي"},
                    {"lblMsg", "Paying more than the invoice value is not allowed", "غير مسموح بتجاوز قيمة الفاتورة"},
                    {"BtnCash", "Cash F5", "نقدي F5"},
                    {"BtnNet", "Net. F6 ", "شبكة F6 "},
                    {"BtnOk", "Ok", "موافق"},
                    {"BtnCancel", "Cancel", "إلغاء"},
                    {"Grid1.0", "Payment", "طريقة السداد"},
                    {"Grid1.1", "Currency", "العملة"},
                    {"Grid1.2", "Value", "القيمة"},
                    {"Grid1.3", "Rate", "المعامل"},
                    {"Grid1.4", "Local", "القيمة المحلية"},
                    {"Grid1.5", "Explain", "البيان"}});
    TBaseForm::LoadFormStrings();
}

void TJoin_FrmDocPayments::SetPayments(TDocPayments *Payments, Money DocTotal)
{
    FPayments = Payments;
    FDocTotal = DocTotal;
    // The dialog may be given payments again, so old entries are cleared first. The names are
    // filled in before showLines makes the grid draw; a missing cached list simply leaves the box
    // empty.
    CmbCurrency->clear();
    if (TCacheList *cur = TradeCachedList(10, true))
        for (int i = 0; i < cur->Count(); ++i)
            if (TBiRecord *r = cur->GetItems(i))
                CmbCurrency->addItem(r->GetAL(FLang), r->GetId());
    EdTotal->setText(fmtMoney(DocTotal));
    CalcTotals();
    showLines(Grid1, ColValue, FPayments ? FPayments->Count() : 0);
}

void TJoin_FrmDocPayments::RefreshGrid()
{
    // The row count is taken anew because the quick payments may have changed the number of lines.
    // The editor is refreshed along with the grid: OK commits what it holds, and an outdated
    // amount there would overwrite the new one.
    Grid1->SetRowCount(std::max(1, FPayments ? FPayments->Count() : 0) + 1);
    CalcTotals();
    Grid1->InvalidateGrid();
    Grid1->InvalidateEditor();
}

TSalePurchDocListItem *TJoin_FrmDocPayments::Line(int Row) const
{
    return listLine(FPayments, Row);
}

void TJoin_FrmDocPayments::CalcTotals()
{
    // FTotal is kept for the check in BtnOkClick, so this must run after every change of a line.
    // The remainder goes negative on overpayment: a net of 100 with 120 paid shows -20.
    FTotal = FPayments ? FPayments->Sum() : Money();
    EdtPaied->setText(fmtMoney(FTotal));
    EdtCredit->setText(fmtMoney(FDocTotal - FTotal));
}

void TJoin_FrmDocPayments::GetEditorData(int Row)
{
    TSalePurchDocListItem *l = Line(Row);
    if (!l)
        return;
    // Remembered because the same cell can be committed repeatedly. Typing 50 over 0 on a card
    // line asks for the paper details; a second commit of 50 finds no change and does not ask
    // again. Clearing the amount to 0 does not ask either.
    const Money before = l->Value();
    l->SetValue(typedMoney(EdtValue->GetValue()));
    // A new amount of a non-cash method asks for its paper details.
    if (l->Value() != before && l->Value() != Money() && l->Id() != pmtCash)
        AskPaperLater(Row);
    CalcTotals();
    Grid1->InvalidateRow(Row);
}

void TJoin_FrmDocPayments::CommitEditor()
{
    commitShown(Grid1, EdtValue, [this](int Row) { GetEditorData(Row); });
}

void TJoin_FrmDocPayments::AskPaperLater(int Row)
{
    // Asked once the grid is done with the key or click that led here; one question at a
    // time.
    if (FPaperRow >= 0)
        return;
    // Here -1 means that no question is waiting. While one is, further requests are dropped, and
    // the row first asked for is kept.
    FPaperRow = Row;
    // A zero delay runs the lambda once control is back in the event loop, after the grid's
    // handler has returned. With this as the context object, Qt drops the call if the dialog is
    // destroyed before then.
    QTimer::singleShot(0, this, [this] {
        // The row is copied and the field reset before the paper dialog opens, so a new question
        // can be queued afterwards. If BtnOkClick has already taken the question, the value is -1
        // here and nothing is asked twice.
        const int row = FPaperRow;
        FPaperRow = -1;
        if (row >= 0 && isVisible())
            EditPaperData(row);
        Grid1->setFocus();
    });
}

void TJoin_FrmDocPayments::EditPaperData(int Row)
{
    auto *p = dynamic_cast<TDocPaymentItem *>(Line(Row));
    if (!p || p->Id() == pmtCash)
        return;
    // The dialog works on a copy, so cancelling it keeps the line's former details. The amount
    // typed stays in the line either way.
    QString text = p->Explain();
    if (GetPayPaperInfo2(this, int(p->Id()), text))
        p->SetExplain(text);
    CalcTotals();
    Grid1->InvalidateRow(Row);
}

void TJoin_FrmDocPayments::PayAllCash()
{
    if (!FPayments)
        return;
    // The list itself decides which lines carry the amount, so the whole grid is reloaded and not
    // just one row. PayAllNet works the same way with its own method.
    FPayments->DoSimplePaymentCash(FDocTotal);
    RefreshGrid();
}

void TJoin_FrmDocPayments::PayAllNet()
{
    if (!FPayments)
        return;
    FPayments->DoSimplePaymentNet(FDocTotal);
    RefreshGrid();
}

void TJoin_FrmDocPayments::DoFunctionKey(int Key)
{
    // The keys act once, when released.
    if (KeyIsDown)
        return;
    // F5 + 1 is F6, in line with the button captions. Other keys go on to the base form, though
    // only on release, as the test above returns for every key while it is down.
    if (Key == VK::F5)
        PayAllCash();
    else if (Key == VK::F5 + 1)
        PayAllNet();
    else
        TBaseForm::DoFunctionKey(Key);
}

void TJoin_FrmDocPayments::BtnOkClick()
{
    // This commit may itself queue a paper question through GetEditorData, which is why FPaperRow
    // is examined only afterwards.
    CommitEditor();
    // A paper question still waiting is asked before the dialog closes.
    if (FPaperRow >= 0) {
        // Asked directly, because the queued call would run after accept, find the dialog no
        // longer visible and skip the question. Resetting the field first keeps that call from
        // asking again.
        const int row = FPaperRow;
        FPaperRow = -1;
        EditPaperData(row);
    }
    CalcTotals();
    // Applies only when the setting is 1, and paying the exact net is allowed: for a net of 100, a
    // total of 100 passes and 100.01 is refused. A refusal leaves the dialog open with IsOk still
    // false, so the user can correct the amounts.
    if (TradeSetting(QStringLiteral("SalesNoPaymentMore")).trimmed() == QLatin1String("1") && FTotal > FDocTotal) {
        MsgError(lblMsg->text());
        return;
    }
    IsOk = true;
    accept();
}

// ---- dialogs and hooks ----------------------------------------------------------------------

namespace {

// Both lists go through this one dialog, which tells them apart by class. False means cancelled,
// closed or no list at all; the caller must then discard its working copy, since the lines may
// already have been changed.
bool showAddsCuts(TSalePurchDocList *List, Money ItemsTotal, Money DocNet)
{
    if (!List)
        return false;
    std::unique_ptr<TJoin_FrmDocAdds> f(MakeForm<TJoin_FrmDocAdds>(nullptr));
    f->SetWorkList(List, ItemsTotal, DocNet);
    f->LangChanged();
    f->exec();
    // Read while the form still exists; exec only ends its display, and the unique_ptr destroys it
    // on return. MyResult starts as false, so closing the window by other means than OK counts as
    // a cancel.
    return f->MyResult;
}

} // namespace

bool ShowDialogAdditions(TDocAdditions *Additions, Money ItemsTotal, Money DocNet)
{
    return showAddsCuts(Additions, ItemsTotal, DocNet);
}

bool ShowDialogDeductions(TDocDeductions *Deductions, Money ItemsTotal, Money DocNet)
{
    return showAddsCuts(Deductions, ItemsTotal, DocNet);
}

bool ShowPaymentsDialog(TDocPayments *Payments, Money DocNet)
{
    // Without a list there is nothing to edit, and the answer is the same as for a cancel.
    if (!Payments)
        return false;
    std::unique_ptr<TJoin_FrmDocPayments> f(MakeForm<TJoin_FrmDocPayments>(nullptr));
    f->SetPayments(Payments, DocNet);
    f->exec();
    return f->IsOk;
}

// Must run before the invoice code calls its dialog hooks, as this is where they are pointed at
// the functions above.
void RegisterSideListForms()
{
    RegisterFormClass<TJoin_FrmDocAdds>(QStringLiteral("TJoin_FrmDocAdds"), false,
                                        QStringLiteral("TJoin_FrmDocAddsCuts"));
    RegisterFormClass<TJoin_FrmDocPayments>(QStringLiteral("TJoin_FrmDocPayments"), false);
    SalePurchHooks::DoShowDialogAdditions = ShowDialogAdditions;
    SalePurchHooks::DoShowDialogDeductions = ShowDialogDeductions;
    SalePurchHooks::DoShowDialogPayments = ShowPaymentsDialog;
}
