/*
 * Runs the dialog that edits the page layout and columns of a grid report. SetWorkData copies the
 * caller's style and the grid's column widths and visibility into working members, the control
 * handlers change only those copies, and ShowWorkStyle puts the page part of them into the
 * controls. OK writes the style back through the pointer kept by SetWorkData, while the column
 * list is fetched by RunGridPropDialog after the window closes. Inside the dialog the sheet is
 * kept in its portrait form whatever the orientation, so the two sizes are swapped on the way in
 * and again on the way out for landscape.
 */
#include "reportengine/forms/FrmBaseRepGridProp.h"

#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "reportengine/ReportUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace report {

namespace {

// Serves both as a pen to mark the custom entry's row in CmbPaperSize and as the index to skip
// when a size is matched, so the names from GetPaperSizeNames must have that entry at this
// position.
constexpr int customPaperIndex = vrpsCustom;

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

TMyFloatEdit *mmEdit(QWidget *parent, const char *name)
{
    auto *e = named(new TMyFloatEdit(parent), name);
    e->SetDecimals(2);
    e->setMaximumWidth(90);
    return e;
}

} // namespace

TGnrl_FrmBaseRepGridProp::TGnrl_FrmBaseRepGridProp(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Gnrl_FrmBaseRepGridProp"));
    // A tool window with a close button only, not sizeable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QWidget *client = ClientArea();
    auto *outer = new QVBoxLayout(client);

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    GrpOrient = named(new QGroupBox(client), "GrpOrient");
    auto *ol = new QHBoxLayout(GrpOrient);
    RadOrientPort = named(new QRadioButton(GrpOrient), "RadOrientPort");
    RadOrientLand = named(new QRadioButton(GrpOrient), "RadOrientLand");
    ol->addWidget(RadOrientPort);
    ol->addWidget(RadOrientLand);
    left->addWidget(GrpOrient);

    // The number is taken before the label is appended, so the first one is LblMm1. Collecting the
    // labels in FMmLabels lets LangChanged translate them without a member for each.
    const auto mmLabel = [this](QWidget *parent) {
        auto *l = new QLabel(parent);
        l->setObjectName(QStringLiteral("LblMm%1").arg(FMmLabels.size() + 1));
        FMmLabels.append(l);
        return l;
    };

    GrpPaper = named(new QGroupBox(client), "GrpPaper");
    auto *pl = new QGridLayout(GrpPaper);
    LblPaperSize = named(new QLabel(GrpPaper), "LblPaperSize");
    CmbPaperSize = named(new QComboBox(GrpPaper), "CmbPaperSize");
    QStringList papers;
    // The combo row is passed straight to GetPaperDim as the paper index, so these names must stay
    // in the order that function counts in; sorting or filtering them would select wrong sizes.
    GetPaperSizeNames(papers);
    CmbPaperSize->addItems(papers);
    LblPageWidth = named(new QLabel(GrpPaper), "LblPageWidth");
    EdtPageWidth = mmEdit(GrpPaper, "EdtPageWidth");
    LblPageHeight = named(new QLabel(GrpPaper), "LblPageHeight");
    EdtPageHeight = mmEdit(GrpPaper, "EdtPageHeight");
    pl->addWidget(LblPaperSize, 0, 0);
    pl->addWidget(CmbPaperSize, 0, 1, 1, 2);
    pl->addWidget(LblPageWidth, 1, 0);
    pl->addWidget(EdtPageWidth, 1, 1);
    pl->addWidget(mmLabel(GrpPaper), 1, 2);
    pl->addWidget(LblPageHeight, 2, 0);
    pl->addWidget(EdtPageHeight, 2, 1);
    pl->addWidget(mmLabel(GrpPaper), 2, 2);
    left->addWidget(GrpPaper);
    top->addLayout(left);

    GrpMargins = named(new QGroupBox(client), "GrpMargins");
    auto *ml = new QGridLayout(GrpMargins);
    // Addresses of the member pointers, so the loop below can fill the members themselves. The
    // order is that of the rows on screen and must match both name arrays; it differs from the
    // order in Marg.
    const std::pair<QLabel **, TMyFloatEdit **> margins[] = {
        {&LblTop, &EdtTop}, {&LblLeft, &EdtLeft}, {&LblBottom, &EdtBottom}, {&LblRight, &EdtRight}};
    const char *const labelNames[] = {"LblTop", "LblLeft", "LblBottom", "LblRight"};
    const char *const editNames[] = {"EdtTop", "EdtLeft", "EdtBottom", "EdtRight"};
    for (int i = 0; i < 4; ++i) {
        *margins[i].first = named(new QLabel(GrpMargins), labelNames[i]);
        *margins[i].second = mmEdit(GrpMargins, editNames[i]);
        ml->addWidget(*margins[i].first, i, 0);
        ml->addWidget(*margins[i].second, i, 1);
        ml->addWidget(mmLabel(GrpMargins), i, 2);
    }
    top->addWidget(GrpMargins, 0, Qt::AlignTop);
    outer->addLayout(top);

    auto *middle = new QHBoxLayout;
    auto *colsBox = new QVBoxLayout;
    LblCols = named(new QLabel(client), "LblCols");
    LstCols = named(new QListWidget(client), "LstCols");
    LstCols->setMinimumHeight(140);
    colsBox->addWidget(LblCols);
    colsBox->addWidget(LstCols);
    middle->addLayout(colsBox, 1);
    auto *colBox = new QVBoxLayout;
    LblColName = named(new QLabel(client), "LblColName");
    LblColName->setAlignment(Qt::AlignCenter);
    LblColName->setFrameShape(QFrame::StyledPanel);
    ChkHideColumn = named(new QCheckBox(client), "ChkHideColumn");
    auto *wl = new QHBoxLayout;
    LblColWidth = named(new QLabel(client), "LblColWidth");
    EdtColWidth = mmEdit(client, "EdtColWidth");
    wl->addWidget(LblColWidth);
    wl->addWidget(EdtColWidth);
    wl->addWidget(mmLabel(client));
    wl->addStretch(1);
    colBox->addWidget(LblColName);
    colBox->addWidget(ChkHideColumn);
    colBox->addLayout(wl);
    colBox->addStretch(1);
    middle->addLayout(colBox, 1);
    outer->addLayout(middle);

    auto *bottom = new QHBoxLayout;
    ChkDefault = named(new QCheckBox(client), "ChkDefault");
    BtnOk = named(new QPushButton(client), "BtnOk");
    BtnOk->setDefault(true);
    BtnCancel = named(new QPushButton(client), "BtnCancel");
    bottom->addWidget(ChkDefault);
    bottom->addStretch(1);
    bottom->addWidget(BtnOk);
    bottom->addWidget(BtnCancel);
    outer->addLayout(bottom);
    // The window follows the size its layout asks for, so captions of another length resize it
    // after a language change, and the user cannot drag it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The caller reads the settings after the window closed; closing only hides it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    connect(LstCols, &QListWidget::currentRowChanged, this, [this] { LstColsClick(); });
    // The box says "hide", the data says "visible", hence the negation. The clicked signal comes
    // from the user only, so setChecked in LstColsClick does not run this.
    connect(ChkHideColumn, &QCheckBox::clicked, this, [this](bool checked) {
        if (FCurrentCol >= 0 && FCurrentCol < int(FColsData.size()))
            FColsData[size_t(FCurrentCol)].Visible = !checked;
    });
    EdtColWidth->OnChange = [this](QObject *) {
        if (FCurrentCol >= 0 && FCurrentCol < int(FColsData.size()))
            FColsData[size_t(FCurrentCol)].mmWidth = float(EdtColWidth->GetValue());
    };
    // The activated signal is not sent by setCurrentIndex, so ShowWorkStyle can select a paper
    // without overwriting the size. The current size is the starting value: an index for which
    // GetPaperDim writes nothing keeps it.
    connect(CmbPaperSize, &QComboBox::activated, this, [this](int index) {
        double w = FRepStyle.PaperWidth, h = FRepStyle.PaperHeight;
        GetPaperDim(index, w, h);
        FRepStyle.PaperWidth = float(w);
        FRepStyle.PaperHeight = float(h);
        EdtPageWidth->SetValue(w);
        EdtPageHeight->SetValue(h);
    });
    EdtPageWidth->OnChange = [this](QObject *) { FRepStyle.PaperWidth = float(EdtPageWidth->GetValue()); };
    EdtPageHeight->OnChange = [this](QObject *) { FRepStyle.PaperHeight = float(EdtPageHeight->GetValue()); };
    // Marg holds left, top, right, bottom.
    EdtLeft->OnChange = [this](QObject *) { FRepStyle.Marg[0] = float(EdtLeft->GetValue()); };
    EdtTop->OnChange = [this](QObject *) { FRepStyle.Marg[1] = float(EdtTop->GetValue()); };
    EdtRight->OnChange = [this](QObject *) { FRepStyle.Marg[2] = float(EdtRight->GetValue()); };
    EdtBottom->OnChange = [this](QObject *) { FRepStyle.Marg[3] = float(EdtBottom->GetValue()); };
    // Only the flag changes here; the width and height edits keep the portrait form until
    // BtnOkClick swaps them. The 1 has to equal vrpoLandscape, which the other methods test for.
    const auto orient = [this] { FRepStyle.PaperOrient = RadOrientPort->isChecked() ? 0 : 1; };
    connect(RadOrientPort, &QRadioButton::clicked, this, orient);
    connect(RadOrientLand, &QRadioButton::clicked, this, orient);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Must come after all widgets exist, since it writes to each caption and to the collected unit
    // labels.
    LangChanged();
}

void TGnrl_FrmBaseRepGridProp::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 13;
    ADesignLang = loLatin;
}

// The number edits keep their own look and behaviour.
bool TGnrl_FrmBaseRepGridProp::DoInitializeComponent(QObject *Component)
{
    return !qobject_cast<TMyFloatEdit *>(Component);
}

// The widgets are created without captions and get them only here, so a new control needs a line
// in this method. Any language other than Arabic shows the Latin text.
void TGnrl_FrmBaseRepGridProp::LangChanged()
{
    const bool ar = Lang() == loArabic;
    const auto t = [ar](const char *latin, const char *arabic) {
        return ar ? QString::fromUtf8(arabic) : QString::fromUtf8(latin);
    };
    setWindowTitle(t("Report Format", "تنسيق التقرير"));
    GrpOrient->setTitle(t("Printining Orientation", "اتجاه الطباعة"));
    RadOrientPort->setText(t("Portrait", "طولي"));
    RadOrientLand->setText(t("Landscape", "عرضي"));
    GrpPaper->setTitle(t("Paper", "الورق"));
    LblPaperSize->setText(t("Size:", "المقاس:"));
    LblPageWidth->setText(t("Width :", "العرض :"));
    LblPageHeight->setText(t("Height :", "الارتفاع :"));
    GrpMargins->setTitle(t("Margins", "الهوامش"));
    LblTop->setText(t("Top:", "أعلى:"));
    LblLeft->setText(t("Left:", "يسار:"));
    LblBottom->setText(t("Bottom:", "أسفل:"));
    LblRight->setText(t("Right:", "يمين:"));
    // The const view keeps the loop from detaching the shared Qt list.
    for (QLabel *l : std::as_const(FMmLabels))
        l->setText(t("mm", "مم"));
    LblCols->setText(t("Grid Columns", "أعمدة الجدول"));
    ChkHideColumn->setText(t("Hide this column", "إخفاء هذا العمود"));
    LblColWidth->setText(t("Width :", "العرض :"));
    ChkDefault->setText(t("Set as default", "اعتماد كافتراضي"));
    BtnOk->setText(t("OK", "موافق"));
    BtnCancel->setText(t("Cancel", "إلغاء"));
}

// Prepares the dialog and must run before it is shown. A null Grid gives an empty column list. The
// address of ORepStyle is kept for BtnOkClick, so that object must outlive the dialog's run.
void TGnrl_FrmBaseRepGridProp::SetWorkData(TCustomVStringGrid *Grid, TRepStyle &ORepStyle)
{
    LstCols->clear();
    FColsData.clear();
    FCurrentCol = -1;
    const int count = Grid ? Grid->ColCount() : 0;
    for (int i = 0; i < count; ++i) {
        const TVGridColumn *c = Grid->Columns()->Items(i);
        TGridCol col;
        col.Visible = c->Visible();
        col.mmWidth = float(Pix2mm(c->Width()));
        // Added in step with the list item, hidden columns included, so list row i and
        // FColsData[i] are the same column; the handlers rely on this.
        FColsData.push_back(col);
        LstCols->addItem(c->Caption());
    }
    if (LstCols->count() > 0)
        LstCols->setCurrentRow(0);
    // With no columns this returns at once and FCurrentCol stays -1, which makes the hide and
    // width handlers ignore input.
    LstColsClick();

    RepStyle = &ORepStyle;
    // Edits go to this copy, so cancelling leaves the caller's style as it was. A landscape sheet
    // arriving as 297 by 210 is held as 210 by 297 after the swap.
    FRepStyle = ORepStyle;
    // The edits hold the sheet with its narrow side as the width.
    if (FRepStyle.PaperOrient == vrpoLandscape)
        std::swap(FRepStyle.PaperWidth, FRepStyle.PaperHeight);
    ShowWorkStyle();
}

void TGnrl_FrmBaseRepGridProp::ShowWorkStyle()
{
    EdtPageWidth->SetValue(FRepStyle.PaperWidth);
    EdtPageHeight->SetValue(FRepStyle.PaperHeight);
    EdtTop->SetValue(FRepStyle.Marg[1]);
    EdtLeft->SetValue(FRepStyle.Marg[0]);
    EdtBottom->SetValue(FRepStyle.Marg[3]);
    EdtRight->SetValue(FRepStyle.Marg[2]);
    // Stays in force when no listed paper has the size.
    int paper = customPaperIndex;
    for (int i = 0; i < CmbPaperSize->count(); ++i) {
        // Negative start values cannot equal a real sheet, so an index that GetPaperDim leaves
        // unanswered is not taken for a match.
        double w = -1, h = -1;
        GetPaperDim(i, w, h);
        if (i != customPaperIndex && w == double(FRepStyle.PaperWidth) && h == double(FRepStyle.PaperHeight)) {
            paper = i;
            break;
        }
    }
    CmbPaperSize->setCurrentIndex(paper);
    // Setting either button to true releases the other, and setChecked sends no clicked signal, so
    // the orientation handler does not run.
    RadOrientLand->setChecked(FRepStyle.PaperOrient == vrpoLandscape);
    RadOrientPort->setChecked(FRepStyle.PaperOrient != vrpoLandscape);
}

// An index outside the list gives a default column instead of failing.
TGridCol TGnrl_FrmBaseRepGridProp::ColsData(int Index) const
{
    return Index >= 0 && Index < int(FColsData.size()) ? FColsData[size_t(Index)] : TGridCol();
}

// Shows the selected column. It also runs when the list is cleared, with row -1, and then leaves
// the controls and FCurrentCol alone.
void TGnrl_FrmBaseRepGridProp::LstColsClick()
{
    const int row = LstCols->currentRow();
    if (row < 0 || row >= int(FColsData.size()))
        return;
    // Set before the edits are filled, so a change reported during filling lands in the column
    // being shown and not in the previous one.
    FCurrentCol = row;
    LblColName->setText(LstCols->item(row)->text());
    ChkHideColumn->setChecked(!FColsData[size_t(row)].Visible);
    EdtColWidth->SetValue(FColsData[size_t(row)].mmWidth);
}

// Replaces the caller's whole style, then turns the sheet to match the orientation chosen in the
// dialog, not the one it came with: 210 by 297 with landscape selected is stored as 297 by 210,
// with portrait it stays as it is.
void TGnrl_FrmBaseRepGridProp::BtnOkClick()
{
    if (RepStyle) {
        *RepStyle = FRepStyle;
        // The page now comes from here: the style's defaults no longer replace it.
        RepStyle->SetupForm = true;
        if (RepStyle->PaperOrient == vrpoLandscape)
            std::swap(RepStyle->PaperWidth, RepStyle->PaperHeight);
    }
    // Ends exec() in RunGridPropDialog, so the style must be complete by now.
    accept();
}

// Returns false on cancel with Rs, Cols and AsDefault unchanged. On OK, Rs has already been
// written by BtnOkClick, and Cols receives one entry for each grid column in grid order, widths in
// millimetres. The grid itself is not altered here.
bool RunGridPropDialog(QWidget *Owner, TCustomVStringGrid *Grid, TRepStyle &Rs, std::vector<TGridCol> &Cols,
                       bool &AsDefault)
{
    // Closing only hides the form, so this pointer is what destroys it; the results must be read
    // before it goes out of scope.
    std::unique_ptr<TGnrl_FrmBaseRepGridProp> f(MakeForm<TGnrl_FrmBaseRepGridProp>(Owner));
    f->SetWorkData(Grid, Rs);
    if (f->exec() != QDialog::Accepted)
        return false;
    Cols = f->GridCols();
    AsDefault = f->ChkDefault->isChecked();
    return true;
}

} // namespace report
