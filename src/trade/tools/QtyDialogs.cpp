/*
 * Two modal windows edit the quantity of a document line, and two dialog objects drive them.
 * CreateQtyCalcDialog picks the dialog by the line's nature and gives it the line and its
 * calculator. Execute then builds the window, loads it from the calculator, runs it and, after OK,
 * writes the result back. The dimensions window edits count and sizes directly. The whole-pieces
 * window converts between quantities and counts of pieces through the calculator's factor, and
 * hands back a count.
 */
#include "trade/tools/QtyDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "appcore/forms/FormClasses.h"
#include "controls/MyEdit.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"
#include "trade/tools/ToolWidgets.h"

using tradetools::button;
using tradetools::named;

namespace {

// Picks one of two UTF-8 literals by the current language. Without an AppBaseHelper the global
// WorkLang decides, and any language other than Arabic gets the Latin text.
QString qtyTx(const char *Latin, const char *Arabic)
{
    const TLangOption l = AppBaseHelper ? AppBaseHelper->Lang() : WorkLang;
    return l == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

// Whole pieces of a quantity at a factor; the small allowance keeps a product that the
// binary fraction leaves at 13.999... from losing a piece.
int wholePieces(double Qty, double Factor) { return int(std::floor(Qty * Factor + 1e-6)); }

} // namespace

// ---- dimensions window -------------------------------------------------------------

TJoin_DlgItemQty::TJoin_DlgItemQty(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Join_DlgItemQty"));
    GrpQty = named<QGroupBox>(ClientArea(), "GrpQty");
    LblCount = named<QLabel>(GrpQty, "LblCount");
    LblLength = named<QLabel>(GrpQty, "LblLength");
    LblWidth = named<QLabel>(GrpQty, "LblWidth");
    LblHeight = named<QLabel>(GrpQty, "LblHeight");
    EdtCount = named<TMyIntEdit>(GrpQty, "EdtCount");
    EdtLength = named<TMyFloatEdit>(GrpQty, "EdtLength");
    EdtWidth = named<TMyFloatEdit>(GrpQty, "EdtWidth");
    EdtHeight = named<TMyFloatEdit>(GrpQty, "EdtHeight");
    ChkSingleSide = named<QCheckBox>(GrpQty, "ChkSingleSide");
    BtnOk = button(ClientArea(), "BtnOk");
    BtnCancel = button(ClientArea(), "BtnCancel");

    auto *g = new QGridLayout(GrpQty);
    g->addWidget(LblCount, 0, 0);
    g->addWidget(EdtCount, 0, 1);
    g->addWidget(LblLength, 1, 0);
    g->addWidget(EdtLength, 1, 1);
    g->addWidget(LblWidth, 2, 0);
    g->addWidget(EdtWidth, 2, 1);
    g->addWidget(LblHeight, 3, 0);
    // The single-side box takes the place of the height label (a calculator has one or
    // the other).
    g->addWidget(ChkSingleSide, 3, 0);
    g->addWidget(EdtHeight, 3, 1);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    auto *v = new QVBoxLayout(ClientArea());
    v->addWidget(GrpQty);
    v->addLayout(row);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        MyResult = false;
        reject();
    });
    // The sizes come first and the count after them, although the count is the top row of the
    // grid. This agrees with SetWorkObj, which puts the focus on the length.
    AddTabControls({EdtLength, EdtWidth, EdtHeight, EdtCount, ChkSingleSide});
    // Comes last because it sets texts on the widgets created above. Called from a constructor, it
    // runs this class's own version even if a descendant overrides it.
    LangChanged();
}

void TJoin_DlgItemQty::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 29;
    ADesignLang = loArabic;
}

bool TJoin_DlgItemQty::DoInitializeComponent(QObject *Component)
{
    // The sizes keep the decimals of the dimensions, not the program's.
    return Component != EdtLength && Component != EdtWidth && Component != EdtHeight;
}

void TJoin_DlgItemQty::LangChanged()
{
    setWindowTitle(qtyTx("Quantity details", "بيانات الكمية"));
    GrpQty->setTitle(QString());
    LblCount->setText(qtyTx("Count", "العدد"));
    LblLength->setText(qtyTx("Length", "الطول"));
    LblWidth->setText(qtyTx("Width", "العرض"));
    LblHeight->setText(qtyTx("Height", "الارتفاع"));
    ChkSingleSide->setText(qtyTx("Single side", "جانب واحد"));
    BtnOk->setText(qtyTx("OK", "موافق"));
    BtnCancel->setText(qtyTx("Cancel", "إلغاء"));
}

// The casts decide which edits show, and each is tested by itself, so a calculator that passes
// several gets the edits of all of them. With a null Calc every cast fails: only the count stays
// visible and no value is loaded.
void TJoin_DlgItemQty::SetWorkObj(TQtyBaseCalculator *Calc)
{
    FWorkObj = Calc;
    auto *d2 = dynamic_cast<TQtyCalculator_2D *>(Calc);
    auto *d3 = dynamic_cast<TQtyCalculator_3D *>(Calc);
    auto *per = dynamic_cast<TQtyCalculator_2D_Perimeter *>(Calc);
    LblHeight->setVisible(d3);
    EdtHeight->setVisible(d3);
    ChkSingleSide->setVisible(per);
    for (QWidget *w : {static_cast<QWidget *>(LblLength), static_cast<QWidget *>(EdtLength),
                       static_cast<QWidget *>(LblWidth), static_cast<QWidget *>(EdtWidth)})
        w->setVisible(d2);
    const int dec = TQtyCalculator_2D::Length_Decimals();
    for (TMyFloatEdit *e : {EdtLength, EdtWidth, EdtHeight})
        e->SetDecimals(dec);
    if (Calc)
        EdtCount->SetValue(Calc->GetCount());
    if (d2) {
        EdtLength->SetValue(d2->GetLength());
        EdtWidth->SetValue(d2->GetWidth());
    }
    if (per)
        ChkSingleSide->setChecked(per->GetSingleSide());
    if (d3)
        EdtHeight->SetValue(d3->GetHeight());
    EdtLength->setFocus();
}

// Repeats the casts of SetWorkObj, so each value goes back to the kind of calculator it was read
// from. A new size needs its line in both methods. TQtyDialog::Execute calls this only after OK,
// while the window still exists.
void TJoin_DlgItemQty::WriteBack()
{
    if (!FWorkObj)
        return;
    FWorkObj->SetCount(EdtCount->GetValue());
    if (auto *d2 = dynamic_cast<TQtyCalculator_2D *>(FWorkObj)) {
        d2->SetLength(EdtLength->GetValue());
        d2->SetWidth(EdtWidth->GetValue());
    }
    if (auto *per = dynamic_cast<TQtyCalculator_2D_Perimeter *>(FWorkObj))
        per->SetSingleSide(ChkSingleSide->isChecked());
    if (auto *d3 = dynamic_cast<TQtyCalculator_3D *>(FWorkObj))
        d3->SetHeight(EdtHeight->GetValue());
}

// Checks length, width and height in that order and stops at the first one that is zero or
// negative, with the focus on it. The count is not checked. MyResult is set before accept()
// because Execute reads it once exec() returns.
void TJoin_DlgItemQty::BtnOkClick()
{
    // isHidden() tells whether the edit itself was hidden by SetWorkObj. isVisible() would also be
    // false while the window is not on screen, and the check would then be skipped.
    if (!EdtLength->isHidden() && EdtLength->GetValue() <= 0) {
        EdtLength->setFocus();
        return;
    }
    if (!EdtWidth->isHidden() && EdtWidth->GetValue() <= 0) {
        EdtWidth->setFocus();
        return;
    }
    if (!EdtHeight->isHidden() && EdtHeight->GetValue() <= 0) {
        EdtHeight->setFocus();
        return;
    }
    MyResult = true;
    accept();
}

// ---- whole-pieces window -----------------------------------------------------------

TJoin_DlgIntItemQty::TJoin_DlgIntItemQty(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Join_DlgIntItemQty"));
    LblReqQty = named<QLabel>(ClientArea(), "LblReqQty");
    EdtReqQty = named<TMyFloatEdit>(ClientArea(), "EdtReqQty");
    LblUnit = named<QLabel>(ClientArea(), "LblUnit");
    GrpProposed = named<QGroupBox>(ClientArea(), "GrpProposed");
    LblCount1 = named<QLabel>(GrpProposed, "LblCount1");
    LblCount2 = named<QLabel>(GrpProposed, "LblCount2");
    EdtCount1 = named<TMyIntEdit>(GrpProposed, "EdtCount1");
    EdtCount2 = named<TMyIntEdit>(GrpProposed, "EdtCount2");
    EdtQty1 = named<TMyFloatEdit>(GrpProposed, "EdtQty1");
    EdtQty2 = named<TMyFloatEdit>(GrpProposed, "EdtQty2");
    RbQty1 = named<QRadioButton>(GrpProposed, "RbQty1");
    RbQty2 = named<QRadioButton>(GrpProposed, "RbQty2");
    RbReqQty = named<QRadioButton>(GrpProposed, "RbReqQty");
    BtnOk = button(ClientArea(), "BtnOk");
    BtnCancel = button(ClientArea(), "BtnCancel");
    for (TMyFloatEdit *e : {EdtReqQty, EdtQty1, EdtQty2})
        e->SetDecimals(3);
    // Both quantities are derived, from the requested quantity or from a typed count, so the user
    // cannot type into them.
    EdtQty1->setReadOnly(true);
    EdtQty2->setReadOnly(true);
    // The three radio buttons share GrpProposed as their parent, so Qt keeps only one of them
    // checked. Starting on the first row makes ChosenCount return the first count unless another
    // choice is made.
    RbQty1->setChecked(true);

    auto *top = new QHBoxLayout();
    top->addWidget(LblReqQty);
    top->addWidget(EdtReqQty);
    top->addWidget(LblUnit);
    auto *g = new QGridLayout(GrpProposed);
    int r = 0;
    // Lays out one row per proposal as "count = quantity" with its radio button. After the loop r
    // is 2, the row where the requested-quantity choice spans all five columns.
    for (auto [lbl, cnt, qty, rb] : {std::tuple{LblCount1, EdtCount1, EdtQty1, RbQty1},
                                     std::tuple{LblCount2, EdtCount2, EdtQty2, RbQty2}}) {
        g->addWidget(lbl, r, 0);
        g->addWidget(cnt, r, 1);
        g->addWidget(new QLabel(QStringLiteral("="), GrpProposed), r, 2);
        g->addWidget(qty, r, 3);
        g->addWidget(rb, r, 4);
        ++r;
    }
    g->addWidget(RbReqQty, r, 0, 1, 5);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    auto *v = new QVBoxLayout(ClientArea());
    v->addLayout(top);
    v->addWidget(GrpProposed);
    v->addLayout(row);

    EdtReqQty->OnChange = [this](QObject *) { ComputeProposal(); };
    EdtCount1->OnChange = [this](QObject *) { CountChanged(0); };
    EdtCount2->OnChange = [this](QObject *) { CountChanged(1); };
    // A count can reach CountChanged both by OnChange and when editing ends. Handling the same
    // count twice does no harm, as the quantity is computed afresh from it each time.
    connect(EdtCount1, &QLineEdit::editingFinished, this, [this] { CountChanged(0); });
    connect(EdtCount2, &QLineEdit::editingFinished, this, [this] { CountChanged(1); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        MyResult = false;
        reject();
    });
    LangChanged();
}

void TJoin_DlgIntItemQty::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 30;
    ADesignLang = loArabic;
}

bool TJoin_DlgIntItemQty::DoInitializeComponent(QObject *Component)
{
    // The requested quantity keeps its three decimals.
    return Component != EdtReqQty;
}

void TJoin_DlgIntItemQty::LangChanged()
{
    setWindowTitle(qtyTx("Whole quantity", "صرف الكمية الصحيحة"));
    LblReqQty->setText(qtyTx("Requested quantity", "الكمية المطلوبة"));
    GrpProposed->setTitle(qtyTx("Proposed quantity", "الكمية المقترحة"));
    LblCount1->setText(qtyTx("Count", "العدد"));
    LblCount2->setText(qtyTx("Count", "العدد"));
    RbReqQty->setText(qtyTx("Requested quantity", "الكمية المطلوبة"));
    BtnOk->setText(qtyTx("OK", "موافق"));
    BtnCancel->setText(qtyTx("Cancel", "إلغاء"));
}

// The number of pieces in one unit. A missing calculator or a factor of zero or less gives 1, so
// the division in CountChanged never meets a zero.
double TJoin_DlgIntItemQty::Factor() const
{
    const double f = FWorkObj ? FWorkObj->GetFactor() : 1;
    return f > 0 ? f : 1;
}

// The factor must be set before ComputeProposal runs, since the counts are computed with it. A
// sale unit factor of zero or less leaves the calculator's own factor in place.
void TJoin_DlgIntItemQty::SetWork(TQtyCountCalculator *Calc, TStoreDetItem *Item)
{
    FWorkObj = Calc;
    FItem = Item;
    // The proposals show three decimals whatever the program's money decimals.
    EdtQty1->SetDecimals(3);
    EdtQty2->SetDecimals(3);
    if (Calc && Item && Item->SaleUntFactor() > 0)
        Calc->SetFactor(Item->SaleUntFactor());
    // A quantity held in TempQty goes before the line's UnitQty, which is used only when TempQty
    // is zero. Without an item the window starts from a default Money.
    Money start;
    if (Item)
        start = Item->TempQty() == Money() ? Item->UnitQty() : Item->TempQty();
    LblUnit->setText(Item ? Item->UnitName() : QString());
    // Only rebar lines let the user type a count of pieces. For other items the counts just follow
    // the requested quantity.
    const bool rebar = Item && Item->IsRebar();
    EdtCount1->setReadOnly(!rebar);
    EdtCount2->setReadOnly(!rebar);
    EdtReqQty->SetValue(start.toDouble());
    ComputeProposal();
}

// Fills both rows from the requested quantity. FUpdating is held while the edits are set, so a
// change handler fired by SetValue returns at once. Otherwise CountChanged could recompute a row
// and move the user's choice to it.
void TJoin_DlgIntItemQty::ComputeProposal()
{
    if (!FWorkObj || FUpdating)
        return;
    FUpdating = true;
    double lower = 0, upper = 0;
    FWorkObj->Predict(EdtReqQty->GetValue(), lower, upper);
    const double f = Factor();
    EdtQty1->SetValue(lower);
    EdtQty2->SetValue(upper);
    // Rounding is needed because a product can fall just under the whole number: 0.29 at factor
    // 100 gives 28.999..., which a plain cast would turn into 28 and llround turns into 29.
    EdtCount1->SetValue(int(std::llround(lower * f)));
    EdtCount2->SetValue(int(std::llround(upper * f)));
    FUpdating = false;
}

// The reverse of ComputeProposal for one row: 10 pieces at factor 4 give a quantity of 2.5. The
// other row and the requested quantity stay as they are. Read-only counts are skipped, so leaving
// such an edit does not change the chosen row.
void TJoin_DlgIntItemQty::CountChanged(int Row)
{
    if (!FWorkObj || FUpdating)
        return;
    TMyIntEdit *count = Row == 0 ? EdtCount1 : EdtCount2;
    if (count->isReadOnly())
        return;
    FUpdating = true;
    (Row == 0 ? EdtQty1 : EdtQty2)->SetValue(count->GetValue() / Factor());
    (Row == 0 ? RbQty1 : RbQty2)->setChecked(true);
    FUpdating = false;
}

int TJoin_DlgIntItemQty::ChosenCount() const
{
    // The requested quantity is cut down to whole pieces: 2.3 at factor 4 is 9.2 pieces and gives
    // 9.
    if (RbReqQty->isChecked())
        return wholePieces(EdtReqQty->Value(), Factor());
    return RbQty2->isChecked() ? EdtCount2->Value() : EdtCount1->Value();
}

// Both counts must be above zero whichever choice is checked, so a lower proposal of 0 pieces
// keeps the window open even when the second row is chosen.
void TJoin_DlgIntItemQty::BtnOkClick()
{
    if (EdtCount1->GetValue() <= 0 || EdtCount2->GetValue() <= 0)
        return;
    // The returned number is not used here. ChosenCount reads the same edit through Value() after
    // the window has closed.
    EdtReqQty->GetValue();
    MyResult = true;
    accept();
}

// ---- dialog objects ----------------------------------------------------------------

bool TQtyDialog::Execute()
{
    // A line without a calculator shows no window and reports false, as a cancel does.
    if (!FCalculator)
        return false;
    std::unique_ptr<TJoin_DlgItemQty> f(MakeForm<TJoin_DlgItemQty>(nullptr));
    f->SetWorkObj(FCalculator);
    f->exec();
    // MyResult starts as false and only OK sets it, so closing the window in any other way counts
    // as a cancel.
    if (!f->MyResult)
        return false;
    f->WriteBack();
    return true;
}

bool TIntQtyDialog::Execute()
{
    // Only a TQtyCountCalculator can be used here; any other kind, or none, ends the call before a
    // window is built.
    auto *calc = dynamic_cast<TQtyCountCalculator *>(FCalculator);
    if (!calc)
        return false;
    std::unique_ptr<TJoin_DlgIntItemQty> f(MakeForm<TJoin_DlgIntItemQty>(nullptr));
    f->SetWork(calc, FWorkObject);
    f->exec();
    if (!f->MyResult)
        return false;
    calc->SetCount(f->ChosenCount());
    return true;
}

// A null Line still gets a dialog object, with no calculator, and its Execute returns false. The
// dialog keeps plain pointers to the line and the calculator, so both must live as long as it is
// used.
std::unique_ptr<TQtyCalculatorDialog> CreateQtyCalcDialog(TStoreDetItem *Line)
{
    std::unique_ptr<TQtyCalculatorDialog> d;
    if (Line && (Line->Nature() == inCeramic || Line->Nature() == inRebar))
        d = std::make_unique<TIntQtyDialog>();
    else
        d = std::make_unique<TQtyDialog>();
    d->FWorkObject = Line;
    d->FCalculator = Line ? Line->GetQtyCalculator() : nullptr;
    return d;
}

void RegisterQtyDialogs()
{
    RegisterFormClass<TJoin_DlgItemQty>(QStringLiteral("TJoin_DlgItemQty"), false);
    RegisterFormClass<TJoin_DlgIntItemQty>(QStringLiteral("TJoin_DlgIntItemQty"), false);
    FCreateQtyCalcDialog = CreateQtyCalcDialog;
}
