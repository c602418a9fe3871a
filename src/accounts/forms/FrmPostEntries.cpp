/*
 * Lists unposted journal entries in a report grid and hands the chosen ones to
 * TCustomDoc::PostDocs. FormCreate fills the type list and ties FRep to Grid1 through the
 * callbacks in FProps, so GetSql reads the controls afresh when the report asks for its statement.
 * The selection lives in the grid as row numbers, while the entry ids stay in the report's record
 * set; posting pairs the two by subtracting the fixed rows. A change in the order or number of the
 * query's columns therefore affects both the display and the posting.
 */
#include "accounts/forms/FrmPostEntries.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "accounts/LedgerQueries.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppUser.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CustomDoc.h"
#include "foundation/SimpleStringList.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportGrid.h"
#include "stores/forms/StoreFormTexts.h"

using report::TGnrlBaseRepGrid;
using report::TReportCore;

TAcc_FrmPost::TAcc_FrmPost(QWidget *AOwner) : TBaseForm(AOwner), FTypes(std::make_unique<TSimpleStringList>())
{
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(6, 6, 6, 6);
    auto *top = new QHBoxLayout;
    // No member keeps these labels, so the object name is the handle by which their texts can be
    // found later.
    auto label = [this](const char *Name, const char *Text) {
        auto *l = new QLabel(QString::fromLatin1(Text), ClientArea());
        l->setObjectName(QLatin1String(Name));
        return l;
    };
    CmbEntryTypes = new QComboBox(ClientArea());
    CmbEntryTypes->setObjectName(QStringLiteral("CmbEntryTypes"));
    CmbEntryTypes->setMinimumWidth(170);
    dpFromDate = new TDateEdit(ClientArea());
    dpFromDate->setObjectName(QStringLiteral("dpFromDate"));
    dpToDate = new TDateEdit(ClientArea());
    dpToDate->setObjectName(QStringLiteral("dpToDate"));
    CheckBox1 = new QCheckBox(QStringLiteral("All unposted entries"), ClientArea());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    BtnShow = new QPushButton(QStringLiteral("Show"), ClientArea());
    BtnShow->setObjectName(QStringLiteral("BtnShow"));
    top->addWidget(label("LblEntryType", "Entry type"));
    top->addWidget(CmbEntryTypes);
    top->addWidget(label("LblFromDate", "From"));
    top->addWidget(dpFromDate);
    top->addWidget(label("LblToDate", "To"));
    top->addWidget(dpToDate);
    top->addWidget(CheckBox1);
    top->addStretch(1);
    top->addWidget(BtnShow);
    outer->addLayout(top);

    Grid1 = new TVStringGrid(ClientArea());
    Grid1->setObjectName(QStringLiteral("Grid1"));
    outer->addWidget(Grid1, 1);

    auto *bottom = new QHBoxLayout;
    BtnSelectAll = new QPushButton(QStringLiteral("Select all"), ClientArea());
    BtnSelectAll->setObjectName(QStringLiteral("BtnSelectAll"));
    BtnSelectAll->setProperty("tag", 0);
    BtnSelectNone = new QPushButton(QStringLiteral("Select none"), ClientArea());
    BtnSelectNone->setObjectName(QStringLiteral("BtnSelectNone"));
    BtnSelectNone->setProperty("tag", 1);
    BtnPost = new QPushButton(QStringLiteral("Post"), ClientArea());
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    bottom->addWidget(BtnSelectAll);
    bottom->addWidget(BtnSelectNone);
    bottom->addStretch(1);
    bottom->addWidget(BtnPost);
    bottom->addWidget(BtnCancel);
    outer->addLayout(bottom);

    connect(BtnShow, &QPushButton::clicked, this, [this] { BtnShowClick(); });
    connect(BtnPost, &QPushButton::clicked, this, [this] { BtnPostClick(); });
    // The tag property set above travels to SelectRows as its argument, which lets both buttons
    // share one handler.
    for (QPushButton *b : {BtnSelectAll, BtnSelectNone})
        connect(b, &QPushButton::clicked, this, [this, b] { SelectRows(b->property("tag").toInt()); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    resize(640, 460);
}

TAcc_FrmPost::~TAcc_FrmPost()
{
    // FRep was made from Grid1 and the address of FProps, so this form lets go of it while both
    // still exist.
    FRep.reset();
}

void TAcc_FrmPost::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 104;
    ADesignLang = loLatin;
}

void TAcc_FrmPost::LoadFormStrings()
{
    // The keys repeat the object names given in the constructor, and the grid's keys add the
    // column index after a dot. Renaming a control means changing both places.
    ApplyFormTexts(this, FLang,
                   {{"", "Post Entries", "ترحيل القيود"},
                    {"LblEntryType", "Entry type", "نوع القيد"},
                    {"LblFromDate", "From", "من"},
                    {"LblToDate", "To", "إلى"},
                    {"CheckBox1", "All unposted entries", "كل القيود غير المرحلة"},
                    {"BtnShow", "Show", "عرض"},
                    {"BtnSelectAll", "Select all", "تحديد الكل"},
                    {"BtnSelectNone", "Select none", "إلغاء التحديد"},
                    {"BtnPost", "Post", "ترحيل"},
                    {"BtnCancel", "Cancel", "إلغاء"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Entry no.", "رقم القيد"},
                    {"Grid1.2", "Date", "التاريخ"},
                    {"Grid1.3", "Description", "البيان"}});
    TBaseForm::LoadFormStrings();
}

void TAcc_FrmPost::FormCreate()
{
    // Both dates start at the work day, but GetSql ignores them until the box ticked below is
    // cleared.
    dpFromDate->SetMyDate(WorkDayNumber());
    dpToDate->SetMyDate(WorkDayNumber());
    CheckBox1->setChecked(true);
    // The first type (the opening entry) is never posted here.
    auto fillTypes = [this] {
        // The list is loaded anew on each call, so the opening entry has to be removed each time
        // as well. The id is stored as the data of its combo item, where EntryTypeId reads it, so
        // removing an entry does not shift the ids.
        LoadList_EntryTypes(*FTypes);
        if (FTypes->Count() > 0)
            FTypes->Delete(0);
        CmbEntryTypes->clear();
        for (int i = 0; i < FTypes->Count(); ++i)
            CmbEntryTypes->addItem(FTypes->Strings(i), FTypes->GetData64(i));
        if (CmbEntryTypes->count() > 0)
            CmbEntryTypes->setCurrentIndex(0);
    };
    fillTypes();
    RefillOnLangChange(CmbEntryTypes, fillTypes);

    FProps.POnGetSql = [this] { return GetSql(); };
    // Column 0 ignores the query's value and counts rows from 1, so data row 0 reads 1. Column 2
    // arrives as a day number and is turned into a date text.
    FProps.POnGetGridColText = [](int ACol, int ARow, const QVariant &Value) {
        switch (ACol) {
        case 0: return QString::number(ARow + 1);
        case 2: return DateToStr(Value.toInt());
        default: return Value.toString();
        }
    };
    // Columns from 4 on are hidden, yet still needed: BtnPostClick reads the entry's id from
    // column 4 of the record set.
    FProps.POnIsColVisible = [](int ACol) { return ACol < 4; };
    FRep = TReportCore::Make<TGnrlBaseRepGrid>(Grid1, &FProps);
    // Selected rows read white on maroon.
    auto previous = Grid1->OnDrawCell;
    // The handler that was in place after the report was made runs first, so the selection colours
    // set afterwards win over its own. Fixed rows keep their look.
    Grid1->OnDrawCell = [this, previous](QObject *Sender, int ACol, int ARow, TVGridDrawState State, QString &Text,
                                         PDrawCellAttribute Attr, bool &Cancel) {
        if (previous)
            previous(Sender, ACol, ARow, State, Text, Attr, Cancel);
        if (ARow >= Grid1->FixedRows() && Grid1->IsRowSelected(ARow)) {
            Attr->Color = QColor(128, 0, 0);
            Attr->FontColor = QColor(Qt::white);
        }
    };
    Grid1->OnDblClick = [this](QObject *) { ToggleRow(Grid1->CurrentRow()); };
}

int TAcc_FrmPost::EntryTypeId() const
{
    return CmbEntryTypes->currentIndex() >= 0 ? CmbEntryTypes->currentData().toInt() : 0;
}

QString TAcc_FrmPost::GetSql() const
{
    // With the box ticked, zeros go in place of the two dates; the entry type still applies.
    if (CheckBox1->isChecked())
        return GetSqlEntriesToPost(0, 0, EntryTypeId());
    return GetSqlEntriesToPost(dpFromDate->GetMyDate(), dpToDate->GetMyDate(), EntryTypeId());
}

void TAcc_FrmPost::BtnShowClick()
{
    // Selection goes by row number, so a mark left over from the old list would fall on a
    // different entry in the new one.
    Grid1->ClearSelectedRows();
    if (FRep)
        FRep->DisplayReport();
    Grid1->InvalidateGrid();
}

int TAcc_FrmPost::RowCount() const
{
    // Counts the record set's rows, not the grid's, and gives 0 while there is no report or no
    // data. ToggleRow and SelectRows then select nothing.
    TAbstractRecordSet *d = FRep ? FRep->GetData() : nullptr;
    return d ? int(d->RowCount()) : 0;
}

void TAcc_FrmPost::ToggleRow(int Row)
{
    const int line = Row - Grid1->FixedRows();
    if (line < 0 || line >= RowCount())
        return;
    Grid1->TogalRowSelection(Row);
    Grid1->InvalidateRow(Row);
}

void TAcc_FrmPost::SelectRows(int Tag)
{
    // The loop below flips rows instead of setting them, so it needs an empty selection to start
    // from; otherwise rows already selected would be switched off.
    Grid1->ClearSelectedRows();
    if (Tag == 0)
        for (int i = 0; i < RowCount(); ++i)
            Grid1->TogalRowSelection(i + Grid1->FixedRows());
    Grid1->InvalidateGrid();
}

int TAcc_FrmPost::BtnPostClick()
{
    if (!AppBaseHelper)
        return 0;
    if (AppBaseHelper->Closed()) {
        AppBaseHelper->PremissionMsg(32);
        return 0;
    }
    if (!IsPremModify())
        return 0;
    TAbstractRecordSet *d = FRep ? FRep->GetData() : nullptr;
    if (!d)
        return 0;
    // An entry dated after the financial year's end stays unposted.
    const int endDate = AppHelper ? AppHelper->EndDate() : 0;
    QStringList ids;
    // Column 2 is compared as a day number and the end date itself still passes. With an end date
    // of 100, selected entries dated 90, 100 and 101 give two ids. Without AppHelper the limit is
    // 0.
    for (int i = 0; i < int(d->RowCount()); ++i)
        if (Grid1->IsRowSelected(i + Grid1->FixedRows()) && d->GetValue(i, 2).toInt() <= endDate)
            ids << QString::number(d->GetValue(i, 4).toLongLong());
    // An empty list never reaches PostDocs. When posting fails, the list and the selection stay as
    // they were.
    if (ids.isEmpty() || !TCustomDoc::PostDocs(ids.join(QLatin1Char(','))))
        return 0;
    // Reading the list again also clears the selection, so the answer is taken from ids and not
    // from the grid.
    BtnShowClick();
    return int(ids.size());
}

void RegisterPostEntriesForm()
{
    RegisterFormClass<TAcc_FrmPost>(QStringLiteral("TAcc_FrmPost"), true);
}
