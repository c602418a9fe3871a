/*
 * Shows a dialog in which the user fills in the values of a quantity calculator and sees the
 * resulting quantity while typing. The constructor creates only the fields that the calculator's
 * runtime type calls for; the others stay null and are skipped when reading. Edits lead to
 * Refresh, which runs ReadInto on a preview calculator over a private copy of the properties, and
 * accept runs the same ReadInto on the real calculator. TQtyCalcDialogWin wraps the dialog for
 * ExecuteQtyCalcDialog, which sets the calculator and the line before it calls Execute.
 */
#include "stores/QtyCalcDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/BiRecords.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"

namespace {

QString Tx(const char *Latin, const char *Arabic)
{
    return WorkLang == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

QString QtyText(double V)
{
    // Three decimals match the precision to which Predict rounds the two quantities it offers.
    return QString::number(V, 'f', 3);
}

// A calculator of the same kind over another list, to try typed values on.
std::unique_ptr<TQtyBaseCalculator> SameKind(const TQtyBaseCalculator *Calc, TCustomProps *Props)
{
    if (!Calc)
        return nullptr;
    if (dynamic_cast<const TQtyCalculator_3D *>(Calc))
        return std::make_unique<TQtyCalculator_3D>(Props);
    if (dynamic_cast<const TQtyCalculator_2D_Area *>(Calc))
        return std::make_unique<TQtyCalculator_2D_Area>(Props);
    if (dynamic_cast<const TQtyCalculator_2D_Perimeter *>(Calc))
        return std::make_unique<TQtyCalculator_2D_Perimeter>(Props);
    // Tested before its base class TQtyCountCalculator: a cast to the base would match too, and
    // the preview would then ignore the carton factor.
    if (dynamic_cast<const TQtyCeramicCalculator *>(Calc))
        return std::make_unique<TQtyCeramicCalculator>(Props);
    // A TQtyRebarCalculator matches here as well. It inherits factor and quantity unchanged, so a
    // plain count calculator previews the same result.
    if (dynamic_cast<const TQtyCountCalculator *>(Calc))
        return std::make_unique<TQtyCountCalculator>(Props);
    // Another kind: the class registered for its nature, when there is one.
    if (const TQtyCalculatorClass *c = ClassByNature(Calc->Nature()))
        return c->Create(Props);
    return nullptr;
}

} // namespace

bool TQtyCalcDlg::ParseNumber(const QString &Text, double &Value)
{
    QString s;
    s.reserve(Text.size());
    for (QChar c : Text.trimmed()) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            s += QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9)
            s += QChar(u'0' + (u - 0x06F0));
        else if (u == 0x066B || u == u',')
            s += QLatin1Char('.');
        else
            s += c;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    Value = v;
    return true;
}

TQtyCalcDlg::TQtyCalcDlg(TQtyBaseCalculator *Calculator, double Qty, QWidget *Parent)
    : QDialog(Parent), FCalculator(Calculator)
{
    setObjectName(QStringLiteral("Frm_QtyCalc"));
    setModal(true);
    if (WorkLang == loArabic)
        setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(Tx("Quantity", "الكمية"));
    if (FCalculator && FCalculator->Props())
        FScratch.SetText(FCalculator->Props()->Text());
    // The preview keeps a pointer to FScratch, so the copy must live as long as the preview does.
    FPreview = SameKind(FCalculator, &FScratch);

    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout();
    auto addEdit = [&](QLineEdit *&Edit, const char *Name, const QString &Caption, const QString &Text) {
        Edit = new QLineEdit(this);
        Edit->setObjectName(QLatin1String(Name));
        // The text is set before the signal is connected, so filling in the start values does not
        // call Refresh.
        Edit->setText(Text);
        form->addRow(Caption, Edit);
        connect(Edit, &QLineEdit::textChanged, this, [this] { Refresh(); });
    };
    addEdit(EdtCount, "EdtCount", Tx("Pieces", "عدد القطع"),
            FCalculator ? QString::number(FCalculator->GetCount()) : QStringLiteral("1"));
    auto *d2 = dynamic_cast<TQtyCalculator_2D *>(FCalculator);
    if (d2) {
        addEdit(EdtLength, "EdtLength", Tx("Length", "الطول"), TQtyCalculator_2D::Length_Format(d2->GetLength()));
        addEdit(EdtWidth, "EdtWidth", Tx("Width", "العرض"), TQtyCalculator_2D::Length_Format(d2->GetWidth()));
    }
    if (auto *d3 = dynamic_cast<TQtyCalculator_3D *>(FCalculator))
        addEdit(EdtHeight, "EdtHeight", Tx("Height", "الارتفاع"), TQtyCalculator_2D::Length_Format(d3->GetHeight()));
    if (auto *p = dynamic_cast<TQtyCalculator_2D_Perimeter *>(FCalculator)) {
        ChkSingleSide = new QCheckBox(Tx("Single side", "جهة واحدة"), this);
        ChkSingleSide->setObjectName(QStringLiteral("ChkSingleSide"));
        ChkSingleSide->setChecked(p->GetSingleSide());
        form->addRow(ChkSingleSide);
        connect(ChkSingleSide, &QCheckBox::toggled, this, [this] { Refresh(); });
    }
    v->addLayout(form);

    // A typed quantity that is no whole number of pieces: the two nearest that are.
    auto *count = dynamic_cast<TQtyCountCalculator *>(FCalculator);
    // Predict fills FLower and FUpper; the choice is built only when it reports that the typed
    // quantity cannot be met exactly.
    if (count && Qty > 0 && !count->Predict(Qty, FLower, FUpper)) {
        const double f = count->GetFactor();
        // The offered quantities are already rounded to three decimals, so the count is rounded
        // back, not cut: with 3 pieces per unit, 2.333 * 3 = 6.999 has to give 7.
        const int lowerN = int(std::llround(FLower * f));
        const int upperN = int(std::llround(FUpper * f));
        RbLower = new QRadioButton(
            Tx("%1 (%2 pieces)", "%1 (%2 قطعة)").arg(QtyText(FLower)).arg(lowerN), this);
        RbLower->setObjectName(QStringLiteral("RbLower"));
        RbUpper = new QRadioButton(
            Tx("%1 (%2 pieces)", "%1 (%2 قطعة)").arg(QtyText(FUpper)).arg(upperN), this);
        RbUpper->setObjectName(QStringLiteral("RbUpper"));
        v->addWidget(RbLower);
        v->addWidget(RbUpper);
        connect(RbLower, &QRadioButton::toggled, this, [this, lowerN](bool On) {
            if (On)
                EdtCount->setText(QString::number(lowerN));
        });
        connect(RbUpper, &QRadioButton::toggled, this, [this, upperN](bool On) {
            if (On)
                EdtCount->setText(QString::number(upperN));
        });
        // Checked after the handlers are connected, so that this also writes the upper count into
        // EdtCount. The Refresh it sets off returns early, as the label and the button do not
        // exist yet.
        RbUpper->setChecked(true);
    }

    LblQty = new QLabel(this);
    LblQty->setObjectName(QStringLiteral("LblQty"));
    v->addWidget(LblQty);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    BtnOk = new QPushButton(Tx("Ok", "موافق"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(Tx("Cancel", "الغاء الأمر"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    v->addLayout(row);
    // accept is virtual, so the click ends up in TQtyCalcDlg::accept, which stores the values
    // before closing.
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Refresh();
}

TQtyCalcDlg::~TQtyCalcDlg() = default;

// Parses and checks each field that exists before it writes the first value, so a false result
// leaves the calculator's list untouched. The count must fit the later cast to int, hence its
// upper limit of 1e9. Sizes may be 0 but not negative.
bool TQtyCalcDlg::ReadInto(TQtyBaseCalculator *Calc) const
{
    if (!Calc)
        return false;
    double n = 0;
    // Whole pieces, at least one.
    if (!ParseNumber(EdtCount->text(), n) || n < 1 || n != std::floor(n) || n > 1e9)
        return false;
    double l = 0, w = 0, h = 0;
    if (EdtLength && (!ParseNumber(EdtLength->text(), l) || l < 0))
        return false;
    if (EdtWidth && (!ParseNumber(EdtWidth->text(), w) || w < 0))
        return false;
    if (EdtHeight && (!ParseNumber(EdtHeight->text(), h) || h < 0))
        return false;
    Calc->SetCount(int(n));
    // The casts go by the type of Calc, not by the fields shown, so a size without a field is
    // written as 0.
    if (auto *d2 = dynamic_cast<TQtyCalculator_2D *>(Calc)) {
        d2->SetLength(l);
        d2->SetWidth(w);
    }
    if (auto *d3 = dynamic_cast<TQtyCalculator_3D *>(Calc))
        d3->SetHeight(h);
    if (auto *p = dynamic_cast<TQtyCalculator_2D_Perimeter *>(Calc))
        p->SetSingleSide(ChkSingleSide && ChkSingleSide->isChecked());
    return true;
}

void TQtyCalcDlg::Refresh()
{
    if (!BtnOk || !LblQty)
        return; // still being built
    // Without a calculator to try the values on, they are checked on a throw-away one.
    TCustomProps scratch;
    // The volume calculator accepts a count and all three sizes, which makes it fit for checking
    // the fields of an unknown kind.
    TQtyCalculator_3D check(&scratch);
    const bool ok = FCalculator && ReadInto(FPreview ? FPreview.get() : &check);
    BtnOk->setEnabled(ok);
    if (!ok || !FPreview) {
        LblQty->setText(QString());
        return;
    }
    // The preview reads the sizes back from its list, where they were stored with limited
    // decimals, so the quantity shown reflects that rounding and not the raw text.
    const double q = FPreview->GetQty();
    LblQty->setText(Tx("Quantity: %1", "الكمية: %1").arg(QString::number(ToMoney4(q).toDouble(), 'f', 4)));
}

// Also checks the input itself: if a field cannot be read, the dialog stays open and nothing is
// stored. Cancel goes to reject and never gets here.
void TQtyCalcDlg::accept()
{
    // The line's values change only here.
    if (!ReadInto(FCalculator))
        return;
    QDialog::accept();
}

bool TQtyCalcDialogWin::Execute()
{
    if (!FCalculator)
        return false;
    const double typed = FWorkObject ? FWorkObject->TempQty().toDouble() : 0;
    TQtyCalcDlg dlg(FCalculator, typed);
    return dlg.exec() == QDialog::Accepted;
}

std::unique_ptr<TQtyCalculatorDialog> MakeQtyCalcDialog(TStoreDetItem *Line)
{
    (void)Line;
    // The line is not needed yet; ExecuteQtyCalcDialog hands it over through FWorkObject after
    // this returns.
    return std::make_unique<TQtyCalcDialogWin>();
}
