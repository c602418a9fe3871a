/*
 * Edits lists of consecutive number ranges ("slices") in a grid: commission by days or by amount,
 * debt ages, and discount by sales. One shared base owns the grid, its cell editors and the
 * buttons, and reaches the slices through virtual methods; the windows built on it supply loading,
 * saving and their own value columns. FormCreate fills the branches and loads the list, grid
 * callbacks then change only the slices in memory, and BtnSaveClick writes the whole list.
 * WorkBranch and FLoadFailed carry the result of the last load to the save, so each LoadData has
 * to end with AfterLoad.
 */
#include "trade/forms/SliceForms.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"
#include "stores/StoreDetSerials.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/forms/MasterFormUtils.h"

namespace {

// Grid columns, in the order of the "Grid1.N" headings. The first four exist in all the slice
// windows; columns from ColValue on belong to the derived window, and ColType is present only
// where two value columns are asked for.
constexpr int ColNameL = 0;
constexpr int ColNameA = 1;
constexpr int ColFrom = 2;
constexpr int ColTo = 3;
constexpr int ColValue = 4;
constexpr int ColType = 5;

// The commission as typed: the shortest text of the number.
QString moneyText(Money V)
{
    // Up to 15 significant digits and no trailing zeros, so 2.50 shows as "2.5".
    return QString::number(V.toDouble(), 'g', 15);
}

} // namespace

// ---------------------------------------------------------------- the shared editor

TSale_FrmBaseSlices::TSale_FrmBaseSlices(QWidget *AOwner, int ValueCols, bool WithBranches)
    : TBaseForm(AOwner), FValueCols(ValueCols)
{
    // The window deletes itself when closed, so a caller must not keep using its pointer after
    // that. The constructor only builds controls: the list is loaded later, in FormCreate, because
    // a virtual LoadData called from here would not reach the derived class.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *l = new QVBoxLayout(ClientArea());
    if (WithBranches) {
        auto *top = new QHBoxLayout;
        LblBranch = new QLabel(ClientArea());
        LblBranch->setObjectName(QStringLiteral("LblBranch"));
        CmbBranches = new QComboBox(ClientArea());
        CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
        CmbBranches->setMinimumWidth(220);
        LblBranch->setBuddy(CmbBranches);
        top->addWidget(LblBranch);
        top->addWidget(CmbBranches);
        top->addStretch(1);
        l->addLayout(top);
        // The activated signal comes only from a choice by the user, so refilling the combo in
        // code does not reload the list and drop unsaved edits.
        connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });
    }
    Grid1 = new TVStringGrid(ClientArea());
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // Names, start and end take four columns and the value columns follow: 4 for debt ages, 5 for
    // discounts, 6 for commissions.
    Grid1->SetColCount(4 + ValueCols);
    Grid1->SetFixedCols(0);
    Grid1->SetFixedRows(1);
    // The heading and one empty row, the one where the first slice is started.
    Grid1->SetRowCount(2);
    Grid1->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoTabs});
    // One width for each of columns 0 to 5; a column beyond them would take the last width.
    const int widths[] = {170, 170, 80, 80, 100, 90};
    for (int c = 0; c < Grid1->ColCount(); ++c)
        Grid1->Columns()->Items(c)->SetWidth(widths[qMin(c, 5)]);
    EdtNameL = new QLineEdit;
    EdtNameL->setObjectName(QStringLiteral("EdtNameL"));
    EdtNameL->setMaxLength(SalesEngine::SliceNameLen);
    EdtNameA = new QLineEdit;
    EdtNameA->setObjectName(QStringLiteral("EdtNameA"));
    EdtNameA->setMaxLength(SalesEngine::SliceNameLen);
    EdtTo = new TMyIntEdit;
    EdtTo->setObjectName(QStringLiteral("EdtTo"));
    Grid1->Columns()->Items(ColNameL)->SetEditor(EdtNameL);
    Grid1->Columns()->Items(ColNameA)->SetEditor(EdtNameA);
    Grid1->Columns()->Items(ColTo)->SetEditor(EdtTo);
    l->addWidget(Grid1, 1);
    auto *btns = new QHBoxLayout;
    BtnSave = NewNamedButton(ClientArea(), "BtnSave");
    BtnCancel = NewNamedButton(ClientArea(), "BtnCancel");
    btns->addStretch(1);
    btns->addWidget(BtnSave);
    btns->addWidget(BtnCancel);
    l->addLayout(btns);
    resize(760, 420);

    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { Text = GetGridText(ACol, ARow); };
    Grid1->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) { CanShow = Grid1ShowEditor(ACol, ARow); };
    Grid1->OnPutDataToEditor = [this](QObject *, int ACol, int ARow) {
        // Row 0 holds the headings, so grid row 1 is slice 0. The same shift is used in all the
        // callbacks, and a row without a slice is ignored.
        const int i = ARow - 1;
        if (i < 0 || i >= SliceCount())
            return;
        if (ACol == ColNameL || ACol == ColNameA)
            (ACol == ColNameL ? EdtNameL : EdtNameA)->setText(SliceName(i, ACol == ColNameA));
        else if (ACol == ColTo)
            EdtTo->SetValue(SliceTo(i));
        else
            PutValue(ACol, i);
    };
    Grid1->OnValidateEditor = [this](QObject *, QWidget *, int ACol, int ARow, bool &Done) {
        const int i = ARow - 1;
        // Input is accepted unless a check below refuses it. For a slice starting at 31, an end of
        // 20 is refused and 31 is accepted, giving a range of one unit; a MaxTo of 0 means no
        // upper limit.
        Done = true;
        if (i < 0 || i >= SliceCount())
            return;
        if (ACol == ColTo) {
            // An end below the start, or above the window's limit, is refused.
            const int to = EdtTo->GetValue();
            Done = to >= SliceFrom(i) && (MaxTo == 0 || to <= MaxTo);
        } else if (ACol >= ColValue) {
            Done = ValidateValue(ACol, i);
        }
    };
    Grid1->OnGetDataFromEditor = [this](QObject *, int ACol, int ARow) {
        const int i = ARow - 1;
        if (i < 0 || i >= SliceCount())
            return;
        if (ACol == ColNameL || ACol == ColNameA) {
            const QLineEdit *e = ACol == ColNameL ? EdtNameL : EdtNameA;
            SetSliceName(i, ACol == ColNameA, e->text().left(SalesEngine::SliceNameLen));
        } else if (ACol == ColTo) {
            const int to = EdtTo->GetValue();
            // Only a changed end moves the later slices. Leaving the cell with the same number
            // keeps their ranges, including a gap left by a removed slice.
            if (to != SliceTo(i)) {
                SetSliceRange(i, SliceFrom(i), to);
                MoveFollowing(i);
            }
        } else {
            GetValue(ACol, i);
        }
        Grid1->update();
    };
    Grid1->OnKeyUp = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) { GridKeyUp(Key, Shift); };
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

// The branches have to be in the combo before LoadData, which asks ChosenBranch which list to
// read.
void TSale_FrmBaseSlices::FormCreate()
{
    TBaseForm::FormCreate();
    AddLangControl(EdtNameL, loLatin);
    AddLangControl(EdtNameA, loArabic);
    FillBranches();
    LoadData();
}

// Does nothing in windows built without a branch combo. The choice is restored by its position in
// the list; if that position no longer exists the first branch is taken, and an empty list leaves
// nothing chosen.
void TSale_FrmBaseSlices::FillBranches()
{
    if (!CmbBranches || !AppBaseHelper)
        return;
    const int was = CmbBranches->currentIndex();
    AppBaseHelper->LoadUserBranches(CmbBranches, false);
    CmbBranches->setCurrentIndex(was >= 0 && was < CmbBranches->count() ? was : (CmbBranches->count() > 0 ? 0 : -1));
}

void TSale_FrmBaseSlices::LangChanged()
{
    TBaseForm::LangChanged();
    // The branch names in the new language, the chosen branch kept.
    if (BaseInitialized())
        FillBranches();
}

void TSale_FrmBaseSlices::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"LblBranch", "Branch", "الفرع"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnCancel", "Cancel", "إلغاء"},
                    {"Grid1.0", "Latin name", "الاسم اللاتيني"},
                    {"Grid1.1", "Arabic name", "الاسم العربي"},
                    {"Grid1.2", "From", "من"},
                    {"Grid1.3", "To", "إلى"}});
    // Comes after the shared texts so that a window can replace them: "From" set above becomes
    // "From (days)" in the collection window.
    LoadOwnStrings();
    TBaseForm::LoadFormStrings();
}

// The branch of the combo, else the working user's own branch. A result of 0 means no branch is
// known, and BtnSaveClick then refuses to write in the windows with branches; a negative user
// branch counts as 0.
int TSale_FrmBaseSlices::ChosenBranch() const
{
    const int chosen = CmbBranches && CmbBranches->currentIndex() >= 0 ? CmbBranches->currentData().toInt() : 0;
    if (chosen != 0)
        return chosen;
    return AppBaseHelper ? qMax(0, AppBaseHelper->WorkUser().UserBranch) : 0;
}

void TSale_FrmBaseSlices::Refresh()
{
    // The heading, one row for each slice, and the empty row that starts a new one. Three slices
    // give five rows.
    Grid1->SetRowCount(2 + SliceCount());
    Grid1->update();
}

// Has to run right after the list is read, because it judges the load by the engine's present
// error state; another query in between could hide the failure. A missing or disconnected engine
// counts as failed too, which keeps BtnSaveClick from writing a list that was not read.
void TSale_FrmBaseSlices::AfterLoad()
{
    TAbstractDbEngine *e = CurrentAppEngine() ? CurrentAppEngine()->DbEngine() : nullptr;
    FLoadFailed = !e || !e->Connected() || e->ErrorNo() != 0;
    Refresh();
}

void TSale_FrmBaseSlices::CmbBranchesClick()
{
    // What was not saved is dropped with the branch shown.
    Grid1->HideEditor();
    LoadData();
}

// One of the two names is enough; names of blanks only count as none.
bool TSale_FrmBaseSlices::HasName(int Index) const
{
    return !(SliceName(Index, true) + SliceName(Index, false)).trimmed().isEmpty();
}

// Decides whether a cell may be edited, and also creates slices. A slice is filled in steps: first
// a name, which opens the end, then the values as the derived window allows. The start is not
// typed, since it follows from the end before it.
bool TSale_FrmBaseSlices::Grid1ShowEditor(int ACol, int ARow)
{
    const int i = ARow - 1;
    const int n = SliceCount();
    if (i < 0 || i > n)
        return false;
    if (i == n) {
        // The row after the last slice: a name starts a new slice, once the last one has
        // its value.
        if (ACol != ColNameL && ACol != ColNameA)
            return false;
        if (n > 0 && !SliceComplete(n - 1))
            return false;
        // The first slice starts at 0, a later one just after the last: after 0 to 30 the next
        // starts at 31. It is added before the editor opens, so the callbacks that fill and read
        // the editor already find a slice for this row.
        AppendSlice(n == 0 ? 0 : SliceTo(n - 1) + 1);
        Refresh();
        return true;
    }
    if (ACol == ColNameL || ACol == ColNameA)
        return true;
    if (ACol == ColTo)
        return HasName(i);
    if (ACol >= ColValue)
        return ValueCanEdit(ACol, i);
    return false;
}

// The empty last row has no slice behind it and shows blank cells. Columns past the end go to the
// derived window's ValueText.
QString TSale_FrmBaseSlices::GetGridText(int ACol, int ARow) const
{
    const int i = ARow - 1;
    if (i < 0 || i >= SliceCount())
        return QString();
    switch (ACol) {
    case ColNameL: return SliceName(i, false);
    case ColNameA: return SliceName(i, true);
    case ColFrom: return QString::number(SliceFrom(i));
    case ColTo: return QString::number(SliceTo(i));
    default: return ValueText(ACol, i);
    }
}

// Closes up the slices after Index, each keeping its width. With 0-30, 31-60 and 61-90, changing
// the first end to 40 gives 41-70 and 71-100. The loop must run forwards, because each start is
// taken from the end just set before it.
void TSale_FrmBaseSlices::MoveFollowing(int Index)
{
    for (int i = Index + 1; i < SliceCount(); ++i) {
        const int width = SliceTo(i) - SliceFrom(i);
        const int from = SliceTo(i - 1) + 1;
        SetSliceRange(i, from, from + width);
    }
}

// Ctrl+Delete removes the slice of the current row, in memory only until the list is saved. The
// heading and the empty last row are ignored.
void TSale_FrmBaseSlices::GridKeyUp(quint16 &Key, Qt::KeyboardModifiers Shift)
{
    if (Key != VK::Delete || !(Shift & Qt::ControlModifier))
        return;
    const int i = Grid1->CurrentRow() - 1;
    if (i < 0 || i >= SliceCount())
        return;
    // The others keep their ranges: a gap stays until the end before it is edited.
    RemoveSlice(i);
    Key = 0;
    Refresh();
}

// Returns true only when the list was written. With no branch known it returns false without a
// message; the other failures are reported to the user.
bool TSale_FrmBaseSlices::BtnSaveClick()
{
    if (Grid1->EditorMode())
        Grid1->HideEditor();
    // Only a list that was loaded for a branch (windows with branches) is written; an
    // emptied list is written too, so that deleting every slice is kept.
    if (CmbBranches && WorkBranch == 0)
        return false;
    if (FLoadFailed) {
        // What is shown was never read from the database: read it now instead of writing it
        // over the stored slices.
        LoadData();
        if (FLoadFailed)
            ReportSaleNotSaved(this);
        else
            MsgWarn(FormMsg(this, QStringLiteral("MsgSlicesReread"),
                            "The slices have been read again from the database: check them and save again",
                            "تمت قراءة الشرائح من قاعدة البيانات مرة أخرى: راجعها ثم احفظ"));
        // Even a successful second read does not go on to save: the rows on screen have just been
        // replaced, and the user has to check them first.
        return false;
    }
    if (!SaveData()) {
        ReportSaleNotSaved(this);
        return false;
    }
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    return true;
}

// This and the four methods below are the defaults for a window without value columns, such as
// debt ages: empty text, no editing, nothing to move in or out of an editor.
QString TSale_FrmBaseSlices::ValueText(int ACol, int Index) const
{
    Q_UNUSED(ACol);
    Q_UNUSED(Index);
    return QString();
}

bool TSale_FrmBaseSlices::ValueCanEdit(int ACol, int Index)
{
    Q_UNUSED(ACol);
    Q_UNUSED(Index);
    return false;
}

void TSale_FrmBaseSlices::PutValue(int ACol, int Index)
{
    Q_UNUSED(ACol);
    Q_UNUSED(Index);
}

// Accepts every value; a window with a rule for its values overrides this.
bool TSale_FrmBaseSlices::ValidateValue(int ACol, int Index)
{
    Q_UNUSED(ACol);
    Q_UNUSED(Index);
    return true;
}

void TSale_FrmBaseSlices::GetValue(int ACol, int Index)
{
    Q_UNUSED(ACol);
    Q_UNUSED(Index);
}

// ---------------------------------------------------------------- commission slices

TSale_FrmCollectComSlices::TSale_FrmCollectComSlices(QWidget *AOwner) : TSale_FrmPeriodSlices(AOwner, 2, true)
{
    setObjectName(QStringLiteral("Sale_FrmCollectComSlices"));
    EdtValue = new TMyFloatEdit;
    EdtValue->setObjectName(QStringLiteral("EdtValue"));
    EdtValue->SetDecimals(2);
    Grid1->Columns()->Items(ColValue)->SetEditor(EdtValue);
    // The editor's limits and MaxTo, which the grid's validation checks, describe the same range
    // and have to be changed together.
    EdtTo->SetMinValue(1);
    EdtTo->SetMaxValue(360);
    MaxTo = 360;
    // The words of the type column, and the note under the grid.
    LblComValue = new QLabel(ClientArea());
    LblComValue->setObjectName(QStringLiteral("LblComValue"));
    LblComValue->hide();
    LblComPercent = new QLabel(ClientArea());
    LblComPercent->setObjectName(QStringLiteral("LblComPercent"));
    LblComPercent->hide();
    LblNote = new QLabel(ClientArea());
    LblNote->setObjectName(QStringLiteral("LblNote"));
    LblNote->setWordWrap(true);
    // Inserted before the last item of the layout, the button row, which puts the note between the
    // grid and the buttons.
    if (auto *l = qobject_cast<QVBoxLayout *>(ClientArea()->layout()))
        l->insertWidget(l->count() - 1, LblNote);
}

void TSale_FrmCollectComSlices::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3007;
    ADesignLang = loArabic;
}

void TSale_FrmCollectComSlices::LoadOwnStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Collection Commission Slices", "شرائح عمولة التحصيل"},
                    {"Grid1.2", "From (days)", "من (يوم)"},
                    {"Grid1.3", "To (days)", "إلى (يوم)"},
                    {"Grid1.4", "Commission", "العمولة"},
                    {"Grid1.5", "Type", "النوع"},
                    {"LblComValue", "Amount", "قيمة"},
                    {"LblComPercent", "Percent", "نسبة"},
                    {"LblNote", "Collections outside every slice earn no commission.",
                     "التحصيل خارج الشرائح لا يستحق عمولة."}});
}

void TSale_FrmCollectComSlices::LoadData()
{
    const int branch = ChosenBranch();
    SalesEngine::LoadList_CommSlices(Slices, branch, FMainType);
    // Remembers the branch the rows were read for. SaveData writes to this one and does not ask
    // the combo again, so the rows go back to the branch they came from.
    WorkBranch = branch;
    AfterLoad();
}

// FMainType has to be the same as in LoadData: it tells the collection list (0 or as set by the
// class) from the sales list (1) in the same store of slices.
bool TSale_FrmCollectComSlices::SaveData()
{
    return SalesEngine::SaveList_CommSlices(Slices, WorkBranch, FMainType);
}

void TSale_FrmCollectComSlices::AppendSlice(int From)
{
    TSale_FrmPeriodSlices::AppendSlice(From);
    // A new slice takes the window's kind, so that it belongs to the same list as the loaded ones.
    Slices.back()->MainType = quint8(FMainType);
}

// The type column shows the hidden labels' texts, so its words follow the language of the form:
// "Percent" for any CommType other than 0, "Amount" for 0.
QString TSale_FrmCollectComSlices::ValueText(int ACol, int Index) const
{
    const auto &s = At(Index);
    if (ACol == ColValue)
        return moneyText(s.Commission);
    if (ACol == ColType)
        return (s.CommType != 0 ? LblComPercent : LblComValue)->text();
    return QString();
}

bool TSale_FrmCollectComSlices::ValueCanEdit(int ACol, int Index)
{
    auto &s = At(Index);
    // The commission can be typed only once the slice has an end above 0.
    if (ACol == ColValue)
        return s.MaxPeriod > 0;
    if (ACol == ColType) {
        // The type cell opens no editor: entering it switches amount and percent.
        s.CommType = s.CommType == 0 ? 1 : 0;
        Grid1->update();
    }
    return false;
}

void TSale_FrmCollectComSlices::PutValue(int ACol, int Index)
{
    if (ACol == ColValue)
        EdtValue->SetValue(At(Index).Commission.toDouble());
}

// A commission must be above 0. The type column has no editor, so there is nothing to check for
// it.
bool TSale_FrmCollectComSlices::ValidateValue(int ACol, int Index)
{
    Q_UNUSED(Index);
    return ACol != ColValue || EdtValue->GetValue() > 0;
}

void TSale_FrmCollectComSlices::GetValue(int ACol, int Index)
{
    if (ACol == ColValue)
        At(Index).Commission = Money::fromDouble(EdtValue->GetValue());
}

// The collection window over amounts instead of days. FMainType is set here, before the list is
// loaded, so that the inherited LoadData and SaveData work on the sales slices; the end limit is
// raised both in the editor and in MaxTo, since the base constructor has set them to 360.
TSale_FrmSalesComSlices::TSale_FrmSalesComSlices(QWidget *AOwner) : TSale_FrmCollectComSlices(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmSalesComSlices"));
    FMainType = 1;
    EdtTo->SetMaxValue(10000000);
    MaxTo = 10000000;
}

void TSale_FrmSalesComSlices::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3018;
    ADesignLang = loArabic;
}

void TSale_FrmSalesComSlices::LoadOwnStrings()
{
    // The inherited texts come first: the headings for commission and type and the two type words
    // are kept, and the title, range headings and note are replaced below.
    TSale_FrmCollectComSlices::LoadOwnStrings();
    ApplyFormTexts(this, FLang,
                   {{"", "Sales Commission Slices", "شرائح عمولة المبيعات"},
                    {"Grid1.2", "From (amount)", "من (مبلغ)"},
                    {"Grid1.3", "To (amount)", "إلى (مبلغ)"},
                    {"LblNote", "Sales outside every slice earn no commission.", "المبيعات خارج الشرائح لا تستحق عمولة."}});
}

// ---------------------------------------------------------------- debt ages

TSale_FrmDebtLifeSetting::TSale_FrmDebtLifeSetting(QWidget *AOwner) : TSale_FrmPeriodSlices(AOwner, 0, false)
{
    // Built with no value columns and no branch combo: the grid has only names, start and end, and
    // saving skips the branch check.
    setObjectName(QStringLiteral("Sale_FrmDebtLifeSetting"));
}

void TSale_FrmDebtLifeSetting::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3019;
    ADesignLang = loArabic;
}

void TSale_FrmDebtLifeSetting::LoadOwnStrings()
{
    ApplyFormTexts(this, FLang, {{"", "Debt Ages", "أعمار الديون"}});
}

// One list for all branches, so WorkBranch plays no part here.
void TSale_FrmDebtLifeSetting::LoadData()
{
    SalesEngine::LoadList_DebtLife(Slices);
    AfterLoad();
}

bool TSale_FrmDebtLifeSetting::SaveData()
{
    return SalesEngine::SaveList_DebtLife(Slices);
}

// ---------------------------------------------------------------- discount slices

TSale_FrmDiscountSlices::TSale_FrmDiscountSlices(QWidget *AOwner) : TSale_FrmValueSlices(AOwner, 1, true)
{
    setObjectName(QStringLiteral("Sale_FrmDiscountSlices"));
    EdtValue = new TMyFloatEdit;
    EdtValue->setObjectName(QStringLiteral("EdtValue"));
    EdtValue->SetDecimals(3);
    // The one value column; there is no type column, as the value is a percent in every slice.
    Grid1->Columns()->Items(ColValue)->SetEditor(EdtValue);
}

void TSale_FrmDiscountSlices::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3079;
    ADesignLang = loArabic;
}

void TSale_FrmDiscountSlices::LoadOwnStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Discount Slices by Sales", "شرائح الخصم حسب المبيعات"}, {"Grid1.4", "Percent", "النسبة"}});
}

void TSale_FrmDiscountSlices::LoadData()
{
    const int branch = ChosenBranch();
    SalesEngine::LoadList_DiscountSlices(Slices, branch);
    // Kept for SaveData, so that the percents return to the branch they were read for.
    WorkBranch = branch;
    AfterLoad();
}

bool TSale_FrmDiscountSlices::SaveData()
{
    return SalesEngine::SaveList_DiscountSlices(Slices, WorkBranch);
}

QString TSale_FrmDiscountSlices::ValueText(int ACol, int Index) const
{
    // Seven digits hide the rounding of a float: 2.3 stored as a float is about 2.29999995 and
    // still shows as "2.3".
    return ACol == ColValue ? QString::number(double(At(Index).Percent), 'g', 7) : QString();
}

// As with commissions, the slice needs an end above 0 before its percent can be typed.
bool TSale_FrmDiscountSlices::ValueCanEdit(int ACol, int Index)
{
    return ACol == ColValue && At(Index).MaxValue > 0;
}

void TSale_FrmDiscountSlices::PutValue(int ACol, int Index)
{
    if (ACol == ColValue)
        EdtValue->SetValue(double(At(Index).Percent));
}

void TSale_FrmDiscountSlices::GetValue(int ACol, int Index)
{
    if (ACol == ColValue)
        At(Index).Percent = float(EdtValue->GetValue());
}

// Runs the seed script with the texts of these windows. True needs both a result of 0 or more and
// no error left on the database object; a null object or an empty script returns false.
bool UpgradeSliceWindowTexts(TDbObject *Db)
{
    const QString sql = MakeDbPartSql(QStringLiteral("seed/08_trade_slices_balances.sql"));
    if (!Db || sql.isEmpty())
        return false;
    return Db->ExecuteScript(sql) >= 0 && Db->ErrorNo() == 0;
}

void RegisterSliceForms()
{
    // Only the step is registered here. The database object is made when the step runs, so it uses
    // the WorkDbEngine of that moment.
    UpgradeSteps::Register(QStringLiteral("TSale_FrmSlices.UpgradeWindowTexts"), [] {
        TDbObject db(WorkDbEngine);
        return UpgradeSliceWindowTexts(&db);
    });
    RegisterFormClass<TSale_FrmCollectComSlices>(QStringLiteral("TSale_FrmCollectComSlices"), true);
    RegisterFormClass<TSale_FrmSalesComSlices>(QStringLiteral("TSale_FrmSalesComSlices"), true,
                                               QStringLiteral("TSale_FrmCollectComSlices"));
    RegisterFormClass<TSale_FrmDebtLifeSetting>(QStringLiteral("TSale_FrmDebtLifeSetting"), true);
    RegisterFormClass<TSale_FrmDiscountSlices>(QStringLiteral("TSale_FrmDiscountSlices"), true);
}
