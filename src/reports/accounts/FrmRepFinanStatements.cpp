/*
 * Lets the user pick a financial statement, shows its items in a four-column grid and previews the
 * same rows as a report. The display button stores the chosen id in StatementId; GetSql turns that
 * id into a script and CreatRepData runs it into a record set. Grid and printout both go back to
 * that record set through GetData for the amounts, the sign and the underline flag, so the column
 * numbers must stay the same in all three. Negative amounts show in brackets, and in red on
 * screen.
 */
#include "reports/accounts/FrmRepFinanStatements.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "accounts/FinStatements.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/ComboValues.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportBase.h"
#include "reportengine/Renderer.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// The record set: number, name, detail, total, underline flag (then the item's id).
enum { fsDetail = 2, fsTotal = 3, fsUnderLine = 4 };

// One number serves as grid column, record set field and report field code here, so moving a
// column in one place breaks the other two. The underline flag is field 4 and has no column in the
// grid.
bool fsIsAmountCol(int Col)
{
    return Col == fsDetail || Col == fsTotal;
}

} // namespace

TAcc_FrmRepFinanStatements::TAcc_FrmRepFinanStatements(QWidget *AOwner) : TAcc_FrmRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepFinanStatements"));
    // Closing the window deletes the object, so no pointer to it may be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *c = ClientArea();
    auto *v = new QVBoxLayout(c);
    GroupBox1 = new QGroupBox(c);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g1 = new QHBoxLayout(GroupBox1);
    Label1 = new QLabel(GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    CmbStatements = new QComboBox(GroupBox1);
    CmbStatements->setObjectName(QStringLiteral("CmbStatements"));
    CmbStatements->setMinimumWidth(220);
    BtnDisplayReport = new QPushButton(GroupBox1);
    BtnDisplayReport->setObjectName(QStringLiteral("BtnDisplayReport"));
    BtnDisplayReport->setDefault(true);
    BtnPreview = new QPushButton(GroupBox1);
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    // Without this, Preview would take over the Enter key from the display button whenever it has
    // the focus.
    BtnPreview->setAutoDefault(false);
    g1->addWidget(Label1);
    g1->addWidget(CmbStatements, 1);
    g1->addWidget(BtnDisplayReport);
    g1->addWidget(BtnPreview);
    v->addWidget(GroupBox1);
    GroupBox2 = new QGroupBox(c);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g2 = new QVBoxLayout(GroupBox2);
    Grid1 = NewRepGrid(GroupBox2, QStringLiteral("Grid1"), {40, 260, 110, 110});
    g2->addWidget(Grid1);
    v->addWidget(GroupBox2, 1);
    for (int col : {fsDetail, fsTotal})
        Grid1->Columns()->Items(col)->SetAlignment(vcaRightJustify);
    resize(720, 480);

    // The grid counts its fixed rows in ARow, the record set does not: with one fixed row, grid
    // row 3 is record 2. A heading row comes out negative, which IsNegative and IsUnderlined
    // answer with false.
    Grid1->OnDrawCell = [this](QObject *, int ACol, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr,
                               bool &) {
        if (Attr && IsNegative(ARow - Grid1->FixedRows(), ACol))
            Attr->FontColor = QColor(255, 0, 0);
    };
    Grid1->AfterDrawCell = [this](QObject *, int ACol, int ARow, QPainter *Canvas, const QRect &Rect,
                                  TVGridDrawState) {
        const int row = ARow - Grid1->FixedRows();
        if (!Canvas || !fsIsAmountCol(ACol) || !IsUnderlined(row))
            return;
        // The painter is the grid's own, so its pen is put back afterwards; otherwise the black
        // pen would carry over into whatever is painted next.
        Canvas->save();
        Canvas->setPen(QPen(Qt::black, 1, Qt::SolidLine));
        // The line sits 3 pixels above the cell's bottom and 3 in from each side: a cell from 100
        // to 209 gets a line from 103 to 206.
        const int y = Rect.bottom() - 3;
        Canvas->drawLine(Rect.left() + 3, y, Rect.right() - 3, y);
        Canvas->restore();
    };
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

void TAcc_FrmRepFinanStatements::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 135;
    ADesignLang = loLatin;
}

void TAcc_FrmRepFinanStatements::FormCreate()
{
    TAcc_FrmRepGrid::FormCreate();
    SetRepGrid(Grid1);
    LoadStatements();
    if (TVReport *rep = GetReport1())
        rep->AfterPrintField = [this](TVReportBase *, TVR_Field *F, TVR_Canvas *C, double x1, double y1, double x2,
                                      double y2) { Report1AfterPrintField(F, C, x1, y1, x2, y2); };
}

void TAcc_FrmRepFinanStatements::LoadFormStrings()
{
    ApplyFormTexts(this, Lang(),
                   {{"", "Financial Statement Reports", "تقارير القوائم المالية"},
                    {"GroupBox1", "Financial statement", "القائمة المالية"},
                    {"Label1", "Statement:", "القائمة :"},
                    {"BtnDisplayReport", "Display", "عرض النتائج"},
                    {"BtnPreview", "Preview", "معاينة"},
                    {"GroupBox2", "Items of the financial statement", "بنود القائمة المالية"}});
    const bool ar = Lang() == loArabic;
    Grid1->SetColsCaptions({QString::fromUtf8(ar ? "م" : "No."), QString::fromUtf8(ar ? "اسم البند" : "Item"),
                            QString::fromUtf8(ar ? "تفصيل" : "Detail"), QString::fromUtf8(ar ? "اجمالي" : "Total")});
    TAcc_FrmRepGrid::LoadFormStrings();
    // The statements' names follow the language; the chosen one stays chosen.
    if (CmbStatements && CmbStatements->count() > 0)
        LoadStatements();
}

void TAcc_FrmRepFinanStatements::resizeEvent(QResizeEvent *e)
{
    TAcc_FrmRepGrid::resizeEvent(e);
    FitGridCols();
}

void TAcc_FrmRepFinanStatements::LoadStatements()
{
    // The choice is kept by its value, not by its position, and must be read before the list is
    // refilled.
    const qint64 keep = GetComboValue(CmbStatements);
    TSimpleStringList list;
    TFinStatements().LoadList_FinancialStatements(list);
    FillComboValues(CmbStatements, list);
    SetComboValue(CmbStatements, keep);
}

void TAcc_FrmRepFinanStatements::BtnDisplayReportClick()
{
    const qint64 id = GetComboValue(CmbStatements);
    // No choice, or an id that is not positive, becomes 0 and displays nothing. The query and the
    // title read StatementId rather than the combo box, so a new choice has no effect on them
    // until this button is clicked.
    StatementId = id > 0 ? quint32(id) : 0;
    if (StatementId > 0)
        DisplayReport();
}

QString TAcc_FrmRepFinanStatements::GetSql()
{
    // With no statement chosen the text is empty, and CreatRepData answers that with a null record
    // set.
    return StatementId > 0 ? TFinStatements().GetSqlStatementDetails(StatementId) : QString();
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepFinanStatements::CreatRepData(const QString &Sql)
{
    // The statement is a script: its working tables are filled, then its last statement gives
    // the rows, all on the one connection that holds those temporary tables. The rows stay as
    // the server gives them: an amount the item does not show is NULL, not 0.
    if (Sql.isEmpty() || !AppBaseEngine)
        return nullptr;
    // The scope has to be a named local: it then lasts until the record set has been created and
    // ends only as the function returns.
    TScriptScope script(AppBaseEngine->DbEngine());
    return AppBaseEngine->CreateRecordSet(Sql);
}

// Null, blank or unreadable values give an empty text, so a missing amount differs from a zero,
// which is formatted like any other amount. A negative is turned positive first and bracketed:
// -1250 becomes the formatted 1250 between brackets, without a minus sign.
QString TAcc_FrmRepFinanStatements::FormatNumber(const QVariant &Value)
{
    if (!Value.isValid() || Value.toString().trimmed().isEmpty())
        return QString();
    bool ok = false;
    const Money v = Money::fromString(Value.toString().trimmed(), &ok);
    if (!ok)
        return QString();
    if (v < Money())
        return QStringLiteral("(%1)").arg(MoneyFmt(-v));
    return MoneyFmt(v);
}

QString TAcc_FrmRepFinanStatements::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (fsIsAmountCol(ACol)) {
        // The cell's own value: the report hands a NULL amount on as 0, and an amount the
        // item does not show must stay empty.
        TAbstractRecordSet *rs = GetData();
        // ARow is a record index here, without the grid's fixed rows. The value passed in is used
        // only when the record set has no such row.
        return FormatNumber(rs && ARow >= 0 && ARow < rs->RowCount() ? rs->GetValue(ARow, ACol) : Value);
    }
    return TAcc_FrmRepGrid::GetGridColText(ACol, ARow, Value);
}

bool TAcc_FrmRepFinanStatements::IsNegative(int Row, int Col) const
{
    TAbstractRecordSet *rs = GetData();
    if (!rs || !fsIsAmountCol(Col) || Row < 0 || Row >= rs->RowCount() || rs->FieldsCount() <= Col)
        return false;
    const QVariant v = rs->GetValue(Row, Col);
    bool ok = false;
    // A null amount leaves ok false and so never counts as negative; the same goes for text that
    // does not parse.
    const Money m = v.isValid() ? Money::fromString(v.toString().trimmed(), &ok) : Money();
    return ok && m < Money();
}

bool TAcc_FrmRepFinanStatements::IsUnderlined(int Row) const
{
    TAbstractRecordSet *rs = GetData();
    // The flag is the fifth field, so a record set with fewer fields has no underlined rows.
    if (!rs || Row < 0 || Row >= rs->RowCount() || rs->FieldsCount() <= fsUnderLine)
        return false;
    return rs->GetValue(Row, fsUnderLine).toInt() != 0;
}

void TAcc_FrmRepFinanStatements::Report1AfterPrintField(TVR_Field *Field, TVR_Canvas *Canvas, double x1, double y1,
                                                        double x2, double y2)
{
    Q_UNUSED(y1)
    if (!Field || !Canvas || !Field->GetIsDbField() || !fsIsAmountCol(Field->GetFieldCode()))
        return;
    TVR_Section *sec = Field->ParentSec();
    // The row comes from the section being printed, since the field itself only knows its column.
    // Without a section it is -1 and nothing is drawn.
    const int row = sec ? sec->GetCurrentRow() : -1;
    TAbstractRecordSet *rs = GetData();
    if (!rs || row < 0 || row >= rs->RowCount() || rs->FieldsCount() <= fsUnderLine
        || rs->GetValue(row, fsUnderLine).toInt() != 1)
        return;
    // The edges may arrive in either order, so they are sorted first. With x1 = 200, x2 = 100 and
    // y2 = 50 the line runs from 100.5 to 199.5 at height 49.5, just inside the field.
    const double l = std::min(x1, x2);
    const double r = std::max(x1, x2);
    Canvas->SetPenStyle(Qt::SolidLine);
    Canvas->SetPenColor(Qt::black);
    Canvas->SetPenWidth(1);
    Canvas->MoveTo(l + 0.5, y2 - 0.5);
    Canvas->LineTo(r - 0.5, y2 - 0.5);
}

void TAcc_FrmRepFinanStatements::SetRepStyle(TRepStyle &RepStyle)
{
    // The inherited style is filled in first, so that the line style set below is the one that
    // stays.
    TAcc_FrmRepGrid::SetRepStyle(RepStyle);
    // No line between the rows: the lines are the statement's own underlines.
    RepStyle.DetLineStyle = 5;
}

QString TAcc_FrmRepFinanStatements::GetReportTitle()
{
    // The title is looked up by the displayed id, so it keeps matching the rows when another
    // statement is picked but not yet displayed.
    return GetComboName(CmbStatements, StatementId, false);
}

void RegisterFinanStatementsReport()
{
    RegisterFormClass<TAcc_FrmRepFinanStatements>(QStringLiteral("TAcc_FrmRepFinanStatements"), true);
}
