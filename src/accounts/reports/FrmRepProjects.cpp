#include "accounts/reports/FrmRepProjects.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "accounts/ProjectsEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"

using namespace report;

namespace {

QString pjTxt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

Money pjMoney(const QVariant &Value)
{
    return Money::fromString(Value.toString());
}

// The statement's rows, read by running it as a script, kept in memory.
std::unique_ptr<TAbstractRecordSet> pjRunReport(const QString &Sql, TAbstractDbEngine *Engine)
{
    TProjectsEngine e(Engine);
    std::unique_ptr<TAbstractRecordSet> rs = e.OpenReport(Sql);
    if (!rs)
        return nullptr;
    auto mem = std::make_unique<TMemoryRecordSet>();
    mem->Assign(rs.get());
    return mem;
}

} // namespace

// ---- the progress tree ----------------------------------------------------------------------

TAcc_FrmCCProgressTree::TAcc_FrmCCProgressTree(QWidget *AOwner) : TAcc_FrmRepTree(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmCCProgressTree"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    Period = new TRepPeriodBox(ClientArea());
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    row->addWidget(Period, 1);
    BtnDisplayReport = CostRepButton(ClientArea(), "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = CostRepButton(ClientArea(), "BtnPreview");
    BtnShowLevel = CostRepButton(ClientArea(), "BtnShowLevel");
    BtnHideLevel = CostRepButton(ClientArea(), "BtnHideLevel");
    BtnExpand = CostRepButton(ClientArea(), "BtnExpand");
    BtnCollapse = CostRepButton(ClientArea(), "BtnCollapse");
    for (QPushButton *b : {BtnDisplayReport, BtnPreview, BtnShowLevel, BtnHideLevel, BtnExpand, BtnCollapse})
        row->addWidget(b);
    outer->addLayout(row);
    HeaderGrid = CostRepBandGrid(ClientArea(), "HeaderGrid", 11);
    outer->addWidget(HeaderGrid);
    Tree = new QTreeWidget(ClientArea());
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setColumnCount(12);
    Tree->header()->hide();
    outer->addWidget(Tree, 1);
    resize(1000, 600);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    connect(BtnShowLevel, &QPushButton::clicked, this, [this] { ShowLevel(); });
    connect(BtnHideLevel, &QPushButton::clicked, this, [this] { HideLevel(); });
    connect(BtnExpand, &QPushButton::clicked, Tree, &QTreeWidget::expandAll);
    connect(BtnCollapse, &QPushButton::clicked, Tree, &QTreeWidget::collapseAll);
    connect(Tree->header(), &QHeaderView::sectionResized, this, [this] { HeaderWidths(); });
}

void TAcc_FrmCCProgressTree::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 149;
    ADesignLang = loLatin;
}

void TAcc_FrmCCProgressTree::FormCreate()
{
    SetRepTree(Tree, 0);
    for (TDateEdit *d : {Period->EdtFrom, Period->EdtTo}) {
        d->SetAllowNullDate(true);
        d->SetDate(0);
    }
    Period->ChkFrom->setChecked(true);
    Period->ChkTo->setChecked(true);
    HeaderWidths();
}

void TAcc_FrmCCProgressTree::LoadFormStrings()
{
    const TLangOption l = Lang();
    setWindowTitle(pjTxt(l, "Projects Progress", "شجرة الإنجاز"));
    Period->SetCaptions(pjTxt(l, "From", "من"), pjTxt(l, "To", "إلى"));
    BtnDisplayReport->setText(pjTxt(l, "Show", "عرض"));
    BtnPreview->setText(pjTxt(l, "Preview", "معاينة"));
    BtnShowLevel->setText(pjTxt(l, "Level +", "مستوى +"));
    BtnHideLevel->setText(pjTxt(l, "Level -", "مستوى -"));
    BtnExpand->setText(pjTxt(l, "Expand", "توسيع"));
    BtnCollapse->setText(pjTxt(l, "Collapse", "طي"));
    HeaderGrid->SetColsCaptions(
        l == loArabic ? QStringList{QStringLiteral("الحساب"), QStringLiteral("النسبة"), QStringLiteral("الكمية"),
                                    QStringLiteral("المنفذ"), QStringLiteral("نسبة التنفيذ"), QStringLiteral("البداية"),
                                    QStringLiteral("النهاية"), QStringLiteral("أول"), QStringLiteral("آخر"),
                                    QStringLiteral("السابق"), QStringLiteral("الحركة")}
                      : QStringList{QStringLiteral("Account"), QStringLiteral("Per cent"), QStringLiteral("Quantity"),
                                    QStringLiteral("Executed"), QStringLiteral("Executed %"), QStringLiteral("Start"),
                                    QStringLiteral("End"), QStringLiteral("First"), QStringLiteral("Last"),
                                    QStringLiteral("Previous"), QStringLiteral("Movement")});
    TAcc_FrmRepTree::LoadFormStrings();
}

void TAcc_FrmCCProgressTree::LangChanged()
{
    TAcc_FrmRepTree::LangChanged();
    Tree->setLayoutDirection(Lang() == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
    if (GetData())
        DisplayReport();
}

void TAcc_FrmCCProgressTree::HeaderWidths()
{
    // The first header cell over the code and the name.
    if (Tree->columnCount() < 12 || HeaderGrid->ColCount() < 11)
        return;
    HeaderGrid->Columns()->Items(0)->SetWidth(Tree->columnWidth(0) + Tree->columnWidth(1) + 9);
    for (int c = 1; c <= 10; ++c)
        HeaderGrid->Columns()->Items(c)->SetWidth(qMax(1, Tree->columnWidth(c + 1) - 1));
}

QString TAcc_FrmCCProgressTree::GetSql()
{
    QString sql;
    TProjectsEngine::GetRepCCActionHistoryTree(Fd, Td, sql);
    return sql;
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmCCProgressTree::CreatRepData(const QString &Sql)
{
    return pjRunReport(Sql, nullptr);
}

QString TAcc_FrmCCProgressTree::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    if (ACol <= 1)
        return Value.toString();
    if (ACol >= 6 && ACol <= 9) {
        const int day = Value.toInt();
        return day > 0 ? DateToStr(day) : QString();
    }
    return MoneyFmt(pjMoney(Value));
}

void TAcc_FrmCCProgressTree::BtnDisplayReportClick()
{
    Period->GetRange(Fd, Td);
    DisplayReport();
}

void TAcc_FrmCCProgressTree::DisplayReport()
{
    TAcc_FrmRepTree::DisplayReport();
    TreeLevel = 1;
    MaxTreeLevel = 0;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        unsigned level = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++level;
        MaxTreeLevel = qMax(MaxTreeLevel, level);
    }
    TreeLevel = qMin(TreeLevel, MaxTreeLevel);
    PaintNodes();
    AdjustLevel();
}

int TAcc_FrmCCProgressTree::NodeImage(QTreeWidgetItem *Node) const
{
    TAbstractRecordSet *d = GetData();
    const int row = Node ? Node->data(0, Qt::UserRole).toInt() : -1;
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 3)
        return 0;
    const int c = d->FieldsCount();
    int level = 0;
    for (QTreeWidgetItem *p = Node->parent(); p; p = p->parent())
        ++level;
    const bool children = Node->childCount() > 0;
    int image = 0;
    if (level == 0)
        image = 0;
    else if (level == 1)
        image = (d->GetValue(row, c - 3).toLongLong() - 2) % 3 != 0 ? 1 : 2;
    else if (d->GetValue(row, c - 2).toLongLong() < 0)
        image = children ? (Node->isExpanded() ? 9 : 8) : 6;
    else
        image = children ? (Node->isExpanded() ? 4 : 3) : (d->GetValue(row, c - 1).toLongLong() > 0 ? 7 : 5);
    return image * 2;
}

void TAcc_FrmCCProgressTree::PaintNodes()
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        QTreeWidgetItem *n = *it;
        int level = 0;
        for (QTreeWidgetItem *p = n->parent(); p; p = p->parent())
            ++level;
        // Colours written as blue, green and red bytes: FED0CD, DEFEFC, E1FFE2.
        QColor back;
        if (level == 0)
            back = QColor(0xCD, 0xD0, 0xFE);
        else if (level == 1)
            back = QColor(0xFC, 0xFE, 0xDE);
        else if (n->childCount() > 0)
            back = QColor(0xE2, 0xFF, 0xE1);
        for (int c = 0; c < Tree->columnCount(); ++c) {
            if (back.isValid())
                n->setBackground(c, back);
            n->setForeground(c, level == 0 ? QColor(Qt::blue) : QColor(Qt::black));
        }
    }
}

void TAcc_FrmCCProgressTree::AdjustLevel()
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        unsigned level = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++level;
        (*it)->setHidden(level > TreeLevel);
    }
    Tree->expandAll();
}

void TAcc_FrmCCProgressTree::ShowLevel()
{
    if (TreeLevel < MaxTreeLevel)
        ++TreeLevel;
    AdjustLevel();
}

void TAcc_FrmCCProgressTree::HideLevel()
{
    if (TreeLevel > 0)
        --TreeLevel;
    AdjustLevel();
}

QString TAcc_FrmCCProgressTree::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10)
        return GetDateInfo(Fd, Td);
    if (FieldCode >= 1000 && FieldCode <= 1999) {
        const QStringList captions = HeaderGrid->ColsCaptions();
        return captions.value(FieldCode - 1000);
    }
    return TAcc_FrmRepTree::RepReadTextField(FieldCode);
}

void TAcc_FrmCCProgressTree::SetRepStyle(TRepStyle &RepStyle)
{
    TAcc_FrmRepTree::SetRepStyle(RepStyle);
    if (!RepStyle.SetupForm && !RepStyle.LoadFromDb) {
        // A4 turned: the page keeps its upright size and the orientation turns it.
        RepStyle.PaperWidth = 210;
        RepStyle.PaperHeight = 297;
        RepStyle.PaperOrient = vrpoLandscape;
    }
}

// ---- the works of a project's sites ---------------------------------------------------------

TAcc_FrmRepCCActionsTrans::TAcc_FrmRepCCActionsTrans(QWidget *AOwner) : TAccCostRepWindow(AOwner, 7, 5, 5)
{
    setObjectName(QStringLiteral("Acc_FrmRepCCActionsTrans"));
}

void TAcc_FrmRepCCActionsTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 152;
    ADesignLang = loLatin;
}

QString TAcc_FrmRepCCActionsTrans::ReportTitle() const
{
    return pjTxt(Lang(), "Works Movement", "حركة الأعمال");
}

QStringList TAcc_FrmRepCCActionsTrans::HeaderCaptions() const
{
    const TLangOption l = Lang();
    return {pjTxt(l, "Project", "المشروع"), pjTxt(l, "Works", "الأعمال"), pjTxt(l, "Works", "الأعمال"),
            pjTxt(l, "Executed quantity", "الكمية المنفذة"), pjTxt(l, "Percentage", "النسبة")};
}

QStringList TAcc_FrmRepCCActionsTrans::DetailCaptions() const
{
    const TLangOption l = Lang();
    return {pjTxt(l, "Code", "الرقم"),       pjTxt(l, "Name", "الاسم"),   pjTxt(l, "Quantity", "الكمية"),
            pjTxt(l, "Previous", "السابق"), pjTxt(l, "Executed", "المنفذ"), pjTxt(l, "After the movement", "بعد الحركة"),
            pjTxt(l, "Execution", "التنفيذ")};
}

QString TAcc_FrmRepCCActionsTrans::GetSql()
{
    QString sql;
    TProjectsEngine::GetRepCostProjectsTrans(Fd, Td, rAccCodeOrder, sql);
    return sql;
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepCCActionsTrans::CreatRepData(const QString &Sql)
{
    return pjRunReport(Sql, nullptr);
}

QString TAcc_FrmRepCCActionsTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    if (ACol <= 2)
        return Value.toString();
    if (ACol == 6)
        return MoneyFmt(pjMoney(Value)) + QStringLiteral(" %");
    return MoneyFmt(pjMoney(Value));
}

void TAcc_FrmRepCCActionsTrans::OnGetDataComplete()
{
    TAccCostRepWindow::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    QStringList footer{pjTxt(Lang(), "Total", "الإجمالي")};
    for (int c = 3; c <= 6; ++c) {
        Money sum;
        for (qint64 r = 0; d && r < d->RowCount(); ++r)
            sum = sum + pjMoney(d->GetValue(r, c));
        footer << MoneyFmt(sum);
    }
    // A sum of percentages means nothing.
    footer[4] = QStringLiteral("-");
    SetFooter(footer);
}

void RegisterProjectReports()
{
    RegisterFormClass<TAcc_FrmCCProgressTree>(QStringLiteral("TAcc_FrmCCProgressTree"), true);
    RegisterFormClass<TAcc_FrmRepCCActionsTrans>(QStringLiteral("TAcc_FrmRepCCActionsTrans"), true);
}
