/*
 * Lets the user edit the printers that documents of one type print on in one branch, with copies,
 * page repetition and layout for each. Choosing a type or branch loads its entries into FRecords,
 * and DisplayData lists the rows not marked deleted. Each list item carries the number of its row,
 * through which SelectedRow leads the edit handlers back to the record. Edits, additions and
 * deletions stay in FRecords until the save has checked the rights and handed the set on. FShowing
 * is raised while code fills the controls, so that the handlers leave the rows alone meanwhile.
 */
#include "documents/print/AdvancedPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/AppUser.h"
#include "appcore/ComponentProps.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "controls/AppMessage.h"
#include "controls/ComboValues.h"
#include "documents/CacheLists.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/DeviceRenderers.h"

namespace {

// Ties a control to its two captions. The texts are kept as UTF-8 bytes and decoded when they are
// set.
struct TPrintCaption
{
    // Must equal the object name given to the control in the constructor, since ApplyTexts finds
    // the control by it. A name that matches no control is passed over without a message.
    const char *Name;
    const char *Latin;
    const char *Arabic;
};

const TPrintCaption kPrintCaptions[] = {
    {"LblDocType", "Document type :", "نوع المستند :"},
    {"LblBranch", "Branch :", "الفرع :"},
    {"BtnRefreshPrinters", "Refresh printers", "تحديث الطابعات"},
    {"LblPrntName", "Printer name", "اسم الطابعة"},
    {"LblCopies", "Copies", "عدد النسخ"},
    {"LblRep", "Print layout", "تصميم الطباعة"},
    {"ChkUsed", "Printer in use", "الطابعة مستخدمة"},
    {"ChkReapt", "Repeat pages", "تكرار الصفحات"},
    {"BtnAdd", "Add", "اضافة"},
    {"BtnDelete", "Remove", "حذف"},
    {"BtnSave", "Save", "حفظ"},
    {"BtnCancel", "Cancel", "الغاء الامر"},
    {"LblPrinterNormal", "Normal printer", "طابعه عاديه"},
    {"LblPrinterThermal", "Thermal printer", "طابعه حرارى"},
    {"LblPrinterBarCode", "Barcode printer", "طابعه الباركود"},
};

// The stored marker of the default printer; the window shows it in the user's language.
const QString DefaultPrinterText = QStringLiteral("(Default Printer)");

// For display only: rows and combo data keep the marker itself, so a choice made in Arabic still
// matches after a switch to English. With loArabic the marker comes out as the Arabic text, while
// a real printer name comes back as it is in both languages.
QString PrinterCaption(const QString &Stored, TLangOption Lang)
{
    if (Stored != DefaultPrinterText)
        return Stored;
    return Lang == loArabic ? QStringLiteral("(الطابعة الافتراضية)") : DefaultPrinterText;
}

// Layout 0 of an entry: the document type's own layout, which is the one the program builds
// for the type while the company has stored none.
QString TypeLayoutCaption(TLangOption Lang)
{
    return Lang == loArabic ? QStringLiteral("(تصميم نوع المستند)") : QStringLiteral("(The document type's layout)");
}


} // namespace

TAdmn_FrmAdvancedPrint::TAdmn_FrmAdvancedPrint(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Admn_FrmAdvancedPrint"));
    // Closing destroys the window, and entries not saved go with it; BtnCancel relies on this and
    // only calls close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(ClientArea());
    auto *top = new QGridLayout();
    // These helpers give each control its object name but no text; the captions come later from
    // kPrintCaptions by that name.
    const auto label = [this](const char *Name) {
        auto *l = new QLabel(ClientArea());
        l->setObjectName(QLatin1String(Name));
        return l;
    };
    const auto combo = [this](const char *Name) {
        auto *c = new QComboBox(ClientArea());
        c->setObjectName(QLatin1String(Name));
        return c;
    };
    const auto button = [this](const char *Name) {
        auto *b = new QPushButton(ClientArea());
        b->setObjectName(QLatin1String(Name));
        // In a dialog, Enter would otherwise press an auto-default button while the user is still
        // filling in a field.
        b->setAutoDefault(false);
        return b;
    };
    LblDocType = label("LblDocType");
    CmbDocType = combo("CmbDocType");
    LblBranch = label("LblBranch");
    CmbBranches = combo("CmbBranches");
    top->addWidget(LblDocType, 0, 0);
    top->addWidget(CmbDocType, 0, 1);
    top->addWidget(LblBranch, 1, 0);
    top->addWidget(CmbBranches, 1, 1);
    top->setColumnStretch(1, 1);
    v->addLayout(top);

    auto *mid = new QHBoxLayout();
    auto *left = new QVBoxLayout();
    BtnRefreshPrinters = button("BtnRefreshPrinters");
    LstPrnters = new QListWidget(ClientArea());
    LstPrnters->setObjectName(QStringLiteral("LstPrnters"));
    left->addWidget(BtnRefreshPrinters);
    left->addWidget(LstPrnters, 1);
    mid->addLayout(left, 1);
    auto *edit = new QGridLayout();
    LblPrntName = label("LblPrntName");
    CmbPrntName = combo("CmbPrntName");
    LblCopies = label("LblCopies");
    EdtPrntCopies = new QSpinBox(ClientArea());
    EdtPrntCopies->setObjectName(QStringLiteral("EdtPrntCopies"));
    // The box holds its value within 1 to 10, so a row with 0 copies is shown as 1 and one with 12
    // as 10.
    EdtPrntCopies->setRange(1, 10);
    EdtPrntCopies->setValue(1);
    LblRep = label("LblRep");
    CmbRep = combo("CmbRep");
    ChkUsed = new QCheckBox(ClientArea());
    ChkUsed->setObjectName(QStringLiteral("ChkUsed"));
    // The window shows whether an entry is in use; it offers no way to change it.
    ChkUsed->setEnabled(false);
    ChkReapt = new QCheckBox(ClientArea());
    ChkReapt->setObjectName(QStringLiteral("ChkReapt"));
    edit->addWidget(LblPrntName, 0, 0);
    edit->addWidget(CmbPrntName, 0, 1);
    edit->addWidget(LblCopies, 1, 0);
    edit->addWidget(EdtPrntCopies, 1, 1);
    edit->addWidget(LblRep, 2, 0);
    edit->addWidget(CmbRep, 2, 1);
    edit->addWidget(ChkUsed, 3, 1);
    edit->addWidget(ChkReapt, 4, 1);
    edit->setColumnStretch(1, 1);
    mid->addLayout(edit, 2);
    v->addLayout(mid, 1);

    PnlPrinters = new QWidget(ClientArea());
    PnlPrinters->setObjectName(QStringLiteral("PnlPrinters"));
    auto *pl = new QGridLayout(PnlPrinters);
    CmbPrinterNormal = new QComboBox(PnlPrinters);
    CmbPrinterNormal->setObjectName(QStringLiteral("CmbPrinterNormal"));
    CmbPrinterThermal = new QComboBox(PnlPrinters);
    CmbPrinterThermal->setObjectName(QStringLiteral("CmbPrinterThermal"));
    CmbPrinterBarCode = new QComboBox(PnlPrinters);
    CmbPrinterBarCode->setObjectName(QStringLiteral("CmbPrinterBarCode"));
    const char *names[] = {"LblPrinterNormal", "LblPrinterThermal", "LblPrinterBarCode"};
    QComboBox *lists[] = {CmbPrinterNormal, CmbPrinterThermal, CmbPrinterBarCode};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(PnlPrinters);
        l->setObjectName(QLatin1String(names[i]));
        pl->addWidget(l, i, 0);
        pl->addWidget(lists[i], i, 1);
    }
    PnlPrinters->hide();
    v->addWidget(PnlPrinters);

    auto *row = new QHBoxLayout();
    BtnAdd = button("BtnAdd");
    BtnDelete = button("BtnDelete");
    BtnSave = button("BtnSave");
    BtnCancel = button("BtnCancel");
    row->addWidget(BtnAdd);
    row->addWidget(BtnDelete);
    row->addStretch(1);
    row->addWidget(BtnSave);
    row->addWidget(BtnCancel);
    v->addLayout(row);
    resize(560, 360);
}

TAdmn_FrmAdvancedPrint::~TAdmn_FrmAdvancedPrint() = default;

void TAdmn_FrmAdvancedPrint::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9045;
    ADesignLang = loArabic;
}

// The order matters: the branch, layout and printer lists are filled before the first entries are
// shown, because PutDataFromControls can only select values that are already in them. The closing
// CmbDocTypeClick is needed because choosing index 0 by code does not emit activated.
void TAdmn_FrmAdvancedPrint::FormCreate()
{
    // The names read in the working language, read again when it changes.
    auto fillBranches = [this] {
        TSimpleStringList list;
        LoadList_Branches(list, 0);
        FillComboValues(CmbBranches, list);
        if (AppBaseHelper)
            AppBaseHelper->AdjustUserBranch(CmbBranches);
    };
    auto fillDocTypes = [this] {
        TSimpleStringList list;
        LoadList_DocTypes(list, QStringLiteral("2,3,4"));
        FillComboValues(CmbDocType, list);
    };
    fillBranches();
    FillReps();
    LoadPrinters();
    fillDocTypes();
    if (CmbDocType->count() > 0)
        CmbDocType->setCurrentIndex(0);
    RefillOnLangChange(CmbBranches, fillBranches);
    RefillOnLangChange(CmbRep, [this] { FillReps(); });
    RefillOnLangChange(CmbDocType, fillDocTypes);

    // activated is emitted for a user's choice only, so refilling a list or setting its index by
    // code does not load the entries again.
    connect(CmbDocType, &QComboBox::activated, this, [this] { CmbDocTypeClick(); });
    connect(CmbBranches, &QComboBox::activated, this, [this] { CmbDocTypeClick(); });
    connect(LstPrnters, &QListWidget::currentRowChanged, this, [this] { PutDataFromControls(); });
    connect(CmbPrntName, &QComboBox::activated, this, [this] {
        const int r = SelectedRow();
        if (r < 0 || FShowing)
            return;
        // Takes the item's data and not its text, since the default printer's text depends on the
        // language while the row must hold the marker.
        const QString stored = CmbPrntName->currentData().toString();
        FRecords->SetValue(r, colName, stored);
        if (QListWidgetItem *it = LstPrnters->currentItem())
            it->setText(PrinterCaption(stored, FLang));
    });
    connect(CmbRep, &QComboBox::activated, this, [this] {
        const int r = SelectedRow();
        if (r >= 0 && !FShowing)
            FRecords->SetValue(r, colRepId, CmbRep->currentData().toInt());
    });
    connect(EdtPrntCopies, &QSpinBox::editingFinished, this, [this] {
        const int r = SelectedRow();
        // editingFinished also comes when the box merely loses focus, so the row is written only
        // if the number differs. A row with 0 copies, shown as 1, does differ and becomes 1 once
        // the user leaves the box.
        if (r >= 0 && !FShowing && FRecords->GetValue(r, colCopies).toInt() != EdtPrntCopies->value())
            FRecords->SetValue(r, colCopies, EdtPrntCopies->value());
    });
    connect(ChkReapt, &QCheckBox::clicked, this, [this] {
        const int r = SelectedRow();
        if (r >= 0 && !FShowing)
            FRecords->SetValue(r, colRepeat, ChkReapt->isChecked() ? 1 : 0);
    });
    connect(BtnRefreshPrinters, &QPushButton::clicked, this, [this] { BtnRefreshClick(); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    ApplyTexts();
    CmbDocTypeClick();
}

// The type's own layout is put in after the stored ones are filled, so it stands first. Its data 0
// is the same value that BtnAddClick gives a new row, which therefore shows this choice.
void TAdmn_FrmAdvancedPrint::FillReps()
{
    TSimpleStringList list;
    LoadList_Reps(list, 0);
    FillComboValues(CmbRep, list);
    CmbRep->insertItem(0, TypeLayoutCaption(FLang), 0);
}

// Reads the layouts again when a ListsChanged message names ckDocReps. The message still goes on
// to the base form afterwards.
bool TAdmn_FrmAdvancedPrint::event(QEvent *e)
{
    if (e->type() == AppMessageEvent::eventType()) {
        const auto *m = static_cast<AppMessageEvent *>(e);
        if (m->msg() == AppMsg::ListsChanged && m->wParam() == ckDocReps && CmbRep) {
            FillReps();
            // The selected entry shows its layout again in the list read again.
            PutDataFromControls();
        }
    }
    return TBaseForm::event(e);
}

// Only captions are handled here; the branch, layout and type lists are refilled by the functions
// given to RefillOnLangChange in FormCreate.
void TAdmn_FrmAdvancedPrint::LangChanged()
{
    ApplyTexts();
}

// Also runs before any entries are loaded, as in FormCreate, hence the tests for the list and the
// records.
void TAdmn_FrmAdvancedPrint::ApplyTexts()
{
    const bool arabic = FLang == loArabic;
    // Named as the menu entry that opens it.
    setWindowTitle(arabic ? QStringLiteral("الطباعة المتقدمة") : QStringLiteral("Advanced Printing"));
    for (const TPrintCaption &c : kPrintCaptions)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(c.Name)))
            SetCaption(w, QString::fromUtf8(arabic ? c.Arabic : c.Latin));
    // Item 0 is the default printer because LoadPrinters adds it first. Only its text changes; its
    // data stays the stored marker.
    if (CmbPrntName && CmbPrntName->count() > 0)
        CmbPrntName->setItemText(0, PrinterCaption(DefaultPrinterText, FLang));
    // The row comes from the item's data and not from i: once a row is marked deleted, list
    // positions and row numbers no longer agree.
    if (LstPrnters && FRecords)
        for (int i = 0; i < LstPrnters->count(); ++i)
            LstPrnters->item(i)->setText(
                PrinterCaption(FRecords->GetValue(LstPrnters->item(i)->data(Qt::UserRole).toInt(), colName).toString(), FLang));
}

void TAdmn_FrmAdvancedPrint::LoadPrinters()
{
    CmbPrntName->clear();
    CmbPrntName->addItem(PrinterCaption(DefaultPrinterText, FLang), DefaultPrinterText);
    for (const QString &p : report::TPrinterHelper::PrinterList())
        CmbPrntName->addItem(p, p);
}

// Rebuilds the combo and selects the same printer by its stored name. If that printer is gone,
// findData gives -1 and nothing is selected, but the entry's row keeps its name, as no activated
// signal is sent.
void TAdmn_FrmAdvancedPrint::BtnRefreshClick()
{
    const QString shown = CmbPrntName->currentData().toString();
    LoadPrinters();
    CmbPrntName->setCurrentIndex(CmbPrntName->findData(shown));
}

// Without a chosen type the current entries stay as they are. Otherwise FRecords is replaced, and
// the row numbers held by the list items mean nothing until DisplayData has rebuilt them.
void TAdmn_FrmAdvancedPrint::CmbDocTypeClick()
{
    const int type = CmbDocType->currentData().toInt();
    if (type <= 0)
        return;
    const int branch = CmbBranches->currentData().toInt();
    FRecords = LoadDocTypePrintLst(type, branch);
    // A single row with id 0 is one that has not been stored yet.
    if (FRecords && FRecords->RowCount() == 1 && FRecords->GetValue(0, colId).toInt() == 0)
        FRecords->SetChanged(0, true); // the default entry is stored by the next save
    DisplayData(0);
}

// Index is a position in the visible list, not a row number. One outside the list, such as 0 when
// there are no entries, selects nothing.
void TAdmn_FrmAdvancedPrint::DisplayData(int Index)
{
    // Clearing the list can change the current row, which calls PutDataFromControls; the flag
    // makes that call return at once. It is lowered before the selection below, so that the chosen
    // entry does get shown.
    FShowing = true;
    LstPrnters->clear();
    if (FRecords) {
        for (qint64 r = 0; r < FRecords->RowCount(); ++r) {
            // Compared as trimmed text, which accepts both the number 1 set by BtnDeleteClick and
            // a padded "1".
            if (FRecords->GetValue(r, colDeleted).toString().trimmed() == QLatin1String("1"))
                continue;
            auto *it = new QListWidgetItem(PrinterCaption(FRecords->GetValue(r, colName).toString(), FLang), LstPrnters);
            it->setData(Qt::UserRole, int(r)); // each entry stands for its own row
        }
    }
    FShowing = false;
    if (Index >= 0 && Index < LstPrnters->count())
        LstPrnters->setCurrentRow(Index);
    PutDataFromControls();
}

// Answers the record row of the current item, or -1 without an item or records. With rows 0, 1 and
// 2 and row 1 deleted, the second item answers 2.
int TAdmn_FrmAdvancedPrint::SelectedRow() const
{
    QListWidgetItem *it = LstPrnters->currentItem();
    if (!it || !FRecords)
        return -1;
    return it->data(Qt::UserRole).toInt();
}

// Despite its name, it copies the selected row into the controls and writes nothing to the
// records.
void TAdmn_FrmAdvancedPrint::PutDataFromControls()
{
    const int r = SelectedRow();
    if (r < 0 || FShowing)
        return;
    FShowing = true;
    ChkUsed->setChecked(FRecords->GetValue(r, colUsed).toString().trimmed() == QLatin1String("1"));
    const int p = CmbPrntName->findData(FRecords->GetValue(r, colName).toString());
    if (p >= 0)
        CmbPrntName->setCurrentIndex(p);
    EdtPrntCopies->setValue(FRecords->GetValue(r, colCopies).toInt());
    ChkReapt->setChecked(FRecords->GetValue(r, colRepeat).toInt() == 1);
    // A layout id that is not in the list gives -1 and leaves the combo blank; the row keeps its
    // id.
    CmbRep->setCurrentIndex(CmbRep->findData(FRecords->GetValue(r, colRepId).toInt()));
    FShowing = false;
}

// The limit counts rows and not visible entries, so rows marked deleted count too until the
// entries are loaded again.
void TAdmn_FrmAdvancedPrint::BtnAddClick()
{
    if (!FRecords || FRecords->RowCount() >= MaxEntries)
        return;
    const qint64 r = FRecords->RowCount();
    // The row goes at the end, so the row numbers held by the existing items stay valid.
    FRecords->InsertRow(r);
    // Id 0 marks an entry not stored yet; CheckRights counts it as an addition.
    FRecords->SetValue(r, colId, 0);
    FRecords->SetValue(r, colDocType, CmbDocType->currentData().toInt());
    FRecords->SetValue(r, colUsed, 1);
    FRecords->SetValue(r, colName, DefaultPrinterText);
    FRecords->SetValue(r, colCopies, 1);
    FRecords->SetValue(r, colRepeat, 0);
    FRecords->SetValue(r, colRepId, 0);
    FRecords->SetValue(r, colDeleted, 0);
    FRecords->SetChanged(r, true);
    // The count is taken before the list is rebuilt, so it is the position the new entry will
    // have. With two entries shown, 2 is passed and the third one is selected.
    DisplayData(LstPrnters->count());
}

// The last visible entry cannot be removed. The row itself is only marked, because taking it out
// would shift the row numbers of later items and the save would not learn of the deletion.
void TAdmn_FrmAdvancedPrint::BtnDeleteClick()
{
    const int r = SelectedRow();
    if (r < 0 || LstPrnters->count() <= 1)
        return;
    FRecords->SetValue(r, colDeleted, 1);
    FRecords->SetChanged(r, true);
    // takeItem hands the item over to the caller, which must delete it.
    delete LstPrnters->takeItem(LstPrnters->currentRow());
    if (LstPrnters->count() > 0)
        LstPrnters->setCurrentRow(0);
}

// Sorts the changed rows by the right they need. One changed stored row and one new row ask for
// modify and add, but not delete. A new row deleted before it was ever saved asks for nothing, and
// without changed rows the answer is true.
bool TAdmn_FrmAdvancedPrint::CheckRights()
{
    if (!FRecords)
        return false;
    bool add = false, modify = false, remove = false;
    for (qint64 r = 0; r < FRecords->RowCount(); ++r) {
        if (!FRecords->GetChanged(r))
            continue;
        const bool stored = FRecords->GetValue(r, colId).toInt() != 0;
        if (FRecords->GetValue(r, colDeleted).toString().trimmed() == QLatin1String("1"))
            remove = remove || stored;
        else if (stored)
            modify = true;
        else
            add = true;
    }
    // Each right is asked for only when the save needs it; the refusal says which.
    return (!add || IsPremAdd()) && (!modify || IsPremModify()) && (!remove || IsPremDelete());
}

// Answers true only once the entries are saved; without records, or when a right is refused,
// nothing is written.
bool TAdmn_FrmAdvancedPrint::BtnSaveClick()
{
    if (!FRecords || !CheckRights())
        return false;
    const std::pair<const char *, QComboBox *> settings[] = {{"PrinterNameNormal", CmbPrinterNormal},
                                                             {"PrinterNameThermal", CmbPrinterThermal},
                                                             {"PrinterNameBarCode", CmbPrinterBarCode}};
    for (const auto &[name, list] : settings) {
        const QString key = QLatin1String(name);
        SaveAppSetting(key, list->currentText());
        if (AppBaseHelper)
            AppBaseHelper->Settings().SetValues(key, list->currentText());
    }
    if (!SaveAdvancedPrintLst(FRecords.get(), CmbBranches->currentData().toInt()))
        return false;
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    // Loads the entries afresh, so editing goes on from what is stored and the rows marked deleted
    // in memory are let go. The selection returns to the first entry.
    CmbDocTypeClick();
    return true;
}

// The class is registered under a text name, which does not follow when the class is renamed.
void RegisterAdvancedPrint()
{
    RegisterFormClass<TAdmn_FrmAdvancedPrint>(QStringLiteral("TAdmn_FrmAdvancedPrint"), true);
}
