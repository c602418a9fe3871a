/*
 * Builds the small modal windows opened for a store line (serial numbers, expiry with quantity,
 * unit, batch number, batch in stock, cost) and the functions that run them and hand back plain
 * results. Callers mostly go through those functions: they make the form, fill it, run it with
 * exec and read the widgets before the form is deleted. The serials window is different, as it
 * edits the caller's list directly and cancelling loads that list again. The expiry window is kept
 * and reused, so it has to be prepared before each run. InstallLineDialogs connects three of these
 * entry points to hooks.
 */
#include "stores/forms/LineDialogs.h"

#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QHeaderView>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MultiColComboBox.h"
#include "foundation/dates/DateUtils.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"

namespace {

// Auto-default is off so that Enter presses a button only where a dialog names one with
// setDefault, not whichever button Qt would pick.
QPushButton *MakeButton(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    return b;
}

// A caption in the user's language.
QString lineTx(const char *Latin, const char *Arabic)
{
    // Falls back to the global WorkLang while there is no application helper, so captions also
    // work without one.
    const TLangOption l = AppBaseHelper ? AppBaseHelper->Lang() : WorkLang;
    return l == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter; both have to count.
bool IsEnter(int Key) { return Key == Qt::Key_Return || Key == Qt::Key_Enter; }

// A dialog's OK and Cancel, side by side at the row's far end.
QHBoxLayout *OkCancelRow(QPushButton *Ok, QPushButton *Cancel)
{
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(Ok);
    row->addWidget(Cancel);
    return row;
}

} // namespace

// ---- serials window ----------------------------------------------------------------

void TStore_FrmAddSerialDlg::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 4;
    ADesignLang = loLatin;
}

TStore_FrmAddSerialDlg::TStore_FrmAddSerialDlg(QWidget *Parent) : TSimpleBaseForm(Parent)
{
    setObjectName(QStringLiteral("Store_FrmAddSerialDlg"));
    setWindowTitle(lineTx("Serial numbers", "الأرقام التسلسلية"));
    // Serial labels are Latin whatever the user's language.
    setLayoutDirection(Qt::LeftToRight);
    EdtSerial = new QLineEdit(this);
    EdtSerial->setObjectName(QStringLiteral("EdtSerial"));
    // The filter on this field limits the characters typed and turns Enter into an add; the one on
    // the list below handles Delete.
    EdtSerial->installEventFilter(this);
    FromSerial = new QSpinBox(this);
    FromSerial->setObjectName(QStringLiteral("FromSerial"));
    ToSerial = new QSpinBox(this);
    ToSerial->setObjectName(QStringLiteral("ToSerial"));
    // A spin box stops at 99 by default. This upper limit also stays well below the largest int,
    // so the counter in AddRange can step past ToSerial without overflowing.
    for (QSpinBox *s : {FromSerial, ToSerial})
        s->setRange(0, 999999999);
    BtnAddSerial = MakeButton(this, "BtnAddSerial", lineTx("Add", "إضافة"));
    BtnAddSerials = MakeButton(this, "BtnAddSerials", lineTx("Add range", "إضافة مدى"));
    BtnRemoveSerial = MakeButton(this, "BtnRemoveSerial", lineTx("Remove", "حذف"));
    ListSerials = new QListWidget(this);
    ListSerials->setObjectName(QStringLiteral("ListSerials"));
    ListSerials->installEventFilter(this);
    EdtQty = new QLineEdit(this);
    EdtQty->setObjectName(QStringLiteral("EdtQty"));
    EdtQty->setReadOnly(true);
    BtnOk = MakeButton(this, "BtnOk", lineTx("OK", "موافق"));
    BtnCancel = MakeButton(this, "BtnCancel", lineTx("Cancel", "إلغاء"));

    auto *g = new QGridLayout(this);
    g->addWidget(EdtSerial, 0, 0, 1, 2);
    g->addWidget(BtnAddSerial, 0, 2);
    g->addWidget(FromSerial, 1, 0);
    g->addWidget(ToSerial, 1, 1);
    g->addWidget(BtnAddSerials, 1, 2);
    g->addWidget(ListSerials, 2, 0, 1, 2);
    g->addWidget(BtnRemoveSerial, 2, 2, Qt::AlignTop);
    g->addWidget(EdtQty, 3, 0);
    g->addLayout(OkCancelRow(BtnOk, BtnCancel), 4, 0, 1, 3);

    connect(BtnAddSerial, &QPushButton::clicked, this, &TStore_FrmAddSerialDlg::AddOne);
    connect(BtnAddSerials, &QPushButton::clicked, this, &TStore_FrmAddSerialDlg::AddRange);
    connect(BtnRemoveSerial, &QPushButton::clicked, this, &TStore_FrmAddSerialDlg::RemoveSelected);
    // A double click copies the serial to the edit field as a starting point for another; the list
    // itself is unchanged.
    connect(ListSerials, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *it) { EdtSerial->setText(it->text()); });
    // Execute takes 1 as confirmed and every other result as cancelled, so these numbers must stay
    // in step with it.
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    resize(360, 380);
}

// Keeps only the pointer: additions and removals go straight into the caller's list, which has to
// outlive the window's use of it.
void TStore_FrmAddSerialDlg::SetSerials(TStoreDetItemSerials *List)
{
    FSerials = List;
    Refill();
}

// Replaces the first run of # with N, padded with zeros to the length of the run: "AB##-X" with 7
// gives "AB07-X". A number longer than the run is not cut, so "A#" with 12 gives "A12". Without a
// # the number is appended, and later runs of # stay as they are.
QString TStore_FrmAddSerialDlg::FormatSerial(const QString &Pattern, int N)
{
    const int start = Pattern.indexOf(QLatin1Char('#'));
    if (start < 0)
        return Pattern + QString::number(N);
    int end = start;
    while (end < Pattern.size() && Pattern.at(end) == QLatin1Char('#'))
        ++end;
    const QString num = QStringLiteral("%1").arg(N, end - start, 10, QLatin1Char('0'));
    return Pattern.left(start) + num + Pattern.mid(end);
}

bool TStore_FrmAddSerialDlg::SerialCharAllowed(QChar C)
{
    const ushort u = C.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == ' ' || u == '#' ||
           u == '-' || u == '/' || u == '\\';
}

void TStore_FrmAddSerialDlg::AddOne()
{
    if (!FSerials)
        return;
    FSerials->AddSerial(EdtSerial->text());
    Refill();
}

void TStore_FrmAddSerialDlg::AddRange()
{
    if (!FSerials)
        return;
    const QString pattern = EdtSerial->text();
    // Both ends are included: "S##" from 8 to 10 tries S08, S09 and S10. The first serial the list
    // refuses ends the run, and those added before it stay. A start above the end adds nothing.
    for (int n = FromSerial->value(); n <= ToSerial->value(); ++n)
        if (!FSerials->AddSerial(FormatSerial(pattern, n)))
            break;
    Refill();
}

void TStore_FrmAddSerialDlg::RemoveSelected()
{
    const int row = ListSerials->currentRow();
    // The row serves as the index into the serial list, so the widget must show the serials in the
    // list's own order. The check also covers an empty list, where the current row is -1.
    if (!FSerials || row < 0 || row >= FSerials->Count())
        return;
    FSerials->RemoveSerial(row);
    Refill();
}

void TStore_FrmAddSerialDlg::Refill()
{
    // Read before clear(), which drops the current row.
    const int row = ListSerials->currentRow();
    ListSerials->clear();
    QStringList texts;
    if (FSerials)
        FSerials->FillStrings(texts);
    ListSerials->addItems(texts);
    // Keeps the selection at the same position where it can. Removing the last of three rows (row
    // 2) leaves two texts, so row 1 is selected; with no earlier selection (-1) it becomes row 0.
    if (!texts.isEmpty())
        ListSerials->setCurrentRow(qBound(0, row, int(texts.size()) - 1));
    EdtQty->setText(QString::number(texts.size()));
}

// Returning true swallows a key, and returning false lets the watched widget handle it. Only key
// presses are examined; other events go to the base class.
bool TStore_FrmAddSerialDlg::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::KeyPress)
        return TSimpleBaseForm::eventFilter(Watched, Event);
    auto *k = static_cast<QKeyEvent *>(Event);
    if (Watched == ListSerials && k->key() == Qt::Key_Delete) {
        RemoveSelected();
        return true;
    }
    if (Watched != EdtSerial)
        return TSimpleBaseForm::eventFilter(Watched, Event);
    // Enter is swallowed even when the field is blank, so it never reaches the dialog. After an
    // add the text is selected, so that the next serial typed or scanned replaces it.
    if (IsEnter(k->key())) {
        if (!EdtSerial->text().trimmed().isEmpty()) {
            AddOne();
            EdtSerial->selectAll();
            EdtSerial->setFocus();
        }
        return true;
    }
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    // Copy, paste and cut arrive with control characters as their text, which the character check
    // below would refuse, so they are let through first. Backspace needs the same exception.
    if (ctrl && (k->key() == Qt::Key_C || k->key() == Qt::Key_V || k->key() == Qt::Key_X))
        return false;
    if (k->key() == Qt::Key_Backspace)
        return false;
    const QString t = k->text();
    if (t.isEmpty()) // movement and other keys that type nothing
        return TSimpleBaseForm::eventFilter(Watched, Event);
    // One character outside the permitted set is enough to drop the whole key press.
    for (QChar c : t)
        if (!SerialCharAllowed(c))
            return true;
    return false;
}

bool TMySerialsAddDlg::Execute()
{
    std::unique_ptr<TStore_FrmAddSerialDlg> f(MakeForm<TStore_FrmAddSerialDlg>(nullptr));
    f->SetSerials(FWorkList);
    FDlgResult = f->exec();
    if (FDlgResult == 1)
        return true;
    // The window has been changing FWorkList itself, so leaving it without OK loads the list again
    // instead of keeping those changes.
    if (FWorkList)
        FWorkList->Load();
    return false;
}

// Matches the FSerialsAddDlgFunc hook; each call makes a new dialog object that the caller owns.
std::unique_ptr<TSerialsAddDlg> DoSerialsAddDlg() { return std::make_unique<TMySerialsAddDlg>(); }

// ---- expiry dialog -------------------------------------------------------------------

void TStore_DlgSelectExpire::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 217;
    ADesignLang = loLatin;
}

TStore_DlgSelectExpire::TStore_DlgSelectExpire(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("Store_DlgSelectExpire"));
    setWindowTitle(lineTx("Expiry date", "تاريخ الصلاحية"));
    CmbDate = new TCustomMultiColCombo(this);
    CmbDate->setObjectName(QStringLiteral("CmbDate"));
    CmbDate->SetColCount(2);
    CmbDate->installEventFilter(this);
    EdtQty = new QSpinBox(this);
    EdtQty->setObjectName(QStringLiteral("EdtQty"));
    // Only a starting range: the maximum follows the stock of the chosen entry as soon as one
    // becomes current.
    EdtQty->setRange(0, 1);
    EdtQty->installEventFilter(this);
    BtnOk = MakeButton(this, "BtnOk", lineTx("OK", "موافق"));
    BtnCancel = MakeButton(this, "BtnCancel", lineTx("Cancel", "إلغاء"));
    // Supplies the two columns of the drop-down, quantity first and then date. An index outside
    // the list, or no list at all, gives an empty text.
    CmbDate->OnGetColText = [this](int Index, int ACol) -> QString {
        if (!FList || Index < 0 || Index >= FList->Count())
            return QString();
        const TStoreDetStockExpir &e = FList->Items(Index);
        return ACol == 0 ? QString::number(e.Qty()) : e.DateStr();
    };
    // The quantity column is as wide as the quantity box and the date takes the rest: a combo of
    // 300 with a box of 100 gives 100 and 200. The result is kept from going negative in a narrow
    // window.
    CmbDate->OnGetColWidth = [this](int ACol) {
        const int first = EdtQty->width();
        return ACol == 0 ? first : qMax(0, CmbDate->width() - first);
    };

    auto *g = new QGridLayout(ClientArea());
    g->addWidget(CmbDate, 0, 0, 1, 2);
    g->addWidget(EdtQty, 1, 0);
    g->addLayout(OkCancelRow(BtnOk, BtnCancel), 2, 0, 1, 2);

    // activated comes only from the user's choice, so it may move the focus to the quantity.
    // currentIndexChanged also fires when code changes the index, so it only adjusts the maximum.
    connect(CmbDate, &QComboBox::activated, this, [this](int) { DateChosen(); });
    connect(CmbDate, &QComboBox::currentIndexChanged, this, [this](int Index) {
        EdtQty->setMaximum(FList && Index >= 0 && Index < FList->Count() ? qMax(0, FList->Items(Index).Qty()) : 1);
    });
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        // Set before done(), which accepts a result of 1 only when this button asked for it.
        FClosedBy = 1;
        done(1);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        FClosedBy = 0;
        done(0);
    });
    resize(320, 120);
}

void TStore_DlgSelectExpire::SetList(TStoreDetStockExpirList *List)
{
    // Set before the combo is touched, because the column texts and the index handler read FList
    // while it is cleared and filled. The list is not copied and must stay alive while the window
    // uses it.
    FList = List;
    CmbDate->clear();
    if (FList)
        for (int i = 0; i < FList->Count(); ++i)
            CmbDate->addItem(QString::number(FList->Items(i).Qty()) + QLatin1Char(' ') + FList->Items(i).DateStr());
    CmbDate->GetColsWidthData();
}

// The same window serves many runs, so the result and the quantity of the previous one are cleared
// here. With FClosedBy at 0, closing the window without OK counts as a cancel.
void TStore_DlgSelectExpire::Prepare()
{
    MyResultFlag = false;
    FClosedBy = 0;
    FirstActive = true;
    EdtQty->setValue(0);
    CmbDate->setCurrentIndex(CmbDate->count() > 0 ? 0 : -1);
    CmbDate->setFocus();
}

void TStore_DlgSelectExpire::DateChosen()
{
    const int i = CmbDate->currentIndex();
    // Choosing the entry that is already current raises no index change, so the maximum is worked
    // out here as well.
    EdtQty->setMaximum(FList && i >= 0 && i < FList->Count() ? qMax(0, FList->Items(i).Qty()) : 1);
    EdtQty->setFocus();
    EdtQty->selectAll();
}

bool TStore_DlgSelectExpire::eventFilter(QObject *Watched, QEvent *Event)
{
    // Enter walks from date to quantity to OK. With a quantity of 0 the focus stays put, and the
    // key is swallowed so that it does not reach the dialog.
    if (Event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent *>(Event)->key())) {
        if (Watched == CmbDate) {
            DateChosen();
            return true;
        }
        if (Watched == EdtQty) {
            if (EdtQty->value() > 0)
                BtnOk->setFocus();
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, Event);
}

// Closes as confirmed only when OK was pressed and the entry and quantity hold up; everything else
// becomes result 0. A refused OK returns without calling the base, which keeps the window open.
// FClosedBy then stays 1, but a later Escape still cancels because R is not 1.
void TStore_DlgSelectExpire::done(int R)
{
    if (FClosedBy == 1 && R == 1) {
        // The spin box clamps what is typed to the entry's stock; the typed text is checked
        // too, so that a quantity above it keeps the window open rather than shrinking.
        const int i = CmbDate->currentIndex();
        bool ok = false;
        const int typed = EdtQty->text().trimmed().toInt(&ok);
        // With 5 in stock, a typed 5 passes, while 8, 0 or text that is not a number is refused.
        if (!FList || i < 0 || i >= FList->Count() || !ok || typed == 0 || typed > FList->Items(i).Qty())
            return;
        MyResultFlag = true;
    } else {
        MyResultFlag = false;
        R = 0;
    }
    TBaseForm::done(R);
}

TSelectExpireQtyListDlg::~TSelectExpireQtyListDlg() { delete F; }

void TSelectExpireQtyListDlg::SetData(TStoreDetStockExpirList *List)
{
    // The window is made on first use and kept for later runs; it has no parent, so the destructor
    // deletes it.
    if (!F)
        F = MakeForm<TStore_DlgSelectExpire>(nullptr);
    F->SetList(List);
}

bool TSelectExpireQtyListDlg::Execute()
{
    // Reset first, so that a cancelled or impossible run leaves no date, index -1 and quantity 0
    // rather than the last choice.
    FDate = 0;
    FDateIndex = -1;
    FQty = 0;
    if (!F || !F->List())
        return false;
    F->Prepare();
    F->exec();
    if (!F->MyResult())
        return false;
    // The index needs no check here: done() confirms a result only for an entry inside the list.
    FDateIndex = F->CmbDate->currentIndex();
    FDate = F->List()->Items(FDateIndex).Date();
    FQty = F->EdtQty->value();
    return true;
}

// ---- unit, batch and cost -------------------------------------------------------------

void TStore_DlgSelectItemUnit::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 216;
    ADesignLang = loLatin;
}

TStore_DlgSelectItemUnit::TStore_DlgSelectItemUnit(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("Store_DlgSelectItemUnit"));
    setWindowTitle(lineTx("Unit", "الوحدة"));
    ListUnits = new QListWidget(this);
    ListUnits->setObjectName(QStringLiteral("ListUnits"));
    BtnOk = MakeButton(this, "BtnOk", lineTx("OK", "موافق"));
    BtnOk->setDefault(true);
    BtnCancel = MakeButton(this, "BtnCancel", lineTx("Cancel", "إلغاء"));
    auto *v = new QVBoxLayout(ClientArea());
    v->addWidget(ListUnits);
    v->addLayout(OkCancelRow(BtnOk, BtnCancel));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListUnits, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// Returns a unit id, not a row; UnitIds must run parallel to Units. With ids 4 and 9, accepting
// the second row gives 9 and cancelling gives 4, the first unit. With no ids the result is 0, so a
// caller cannot tell a cancel from choosing the first unit.
int SelectItemUnit(QWidget *Owner, const QStringList &Units, const QVector<int> &UnitIds)
{
    const auto idAt = [&](int i) { return i >= 0 && i < UnitIds.size() ? UnitIds.at(i) : 0; };
    std::unique_ptr<TStore_DlgSelectItemUnit> f(MakeForm<TStore_DlgSelectItemUnit>(Owner));
    f->ListUnits->addItems(Units);
    if (!Units.isEmpty())
        f->ListUnits->setCurrentRow(0);
    if (f->exec() == QDialog::Accepted)
        return idAt(f->ListUnits->currentRow());
    return idAt(0);
}

void TStore_DlgSelectBatch::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 218;
    ADesignLang = loLatin;
}

TStore_DlgSelectBatch::TStore_DlgSelectBatch(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("Store_DlgSelectBatch"));
    setWindowTitle(lineTx("Batch", "رقم التشغيلة"));
    EdtBatch = new QLineEdit(this);
    EdtBatch->setObjectName(QStringLiteral("EdtBatch"));
    BtnOk = MakeButton(this, "BtnOk", lineTx("OK", "موافق"));
    BtnOk->setDefault(true);
    auto *v = new QVBoxLayout(ClientArea());
    v->addWidget(EdtBatch);
    v->addWidget(BtnOk, 0, Qt::AlignRight);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

// The result of exec is not looked at: whatever the field holds when the window closes is
// returned, and that may be empty.
QString GetItemBatch(QWidget *Owner)
{
    std::unique_ptr<TStore_DlgSelectBatch> f(MakeForm<TStore_DlgSelectBatch>(Owner));
    f->EdtBatch->clear();
    f->exec();
    return f->EdtBatch->text();
}

void TStore_DlgSelectBatchStock::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 219;
    ADesignLang = loLatin;
}

TStore_DlgSelectBatchStock::TStore_DlgSelectBatchStock(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("Store_DlgSelectBatchStock"));
    setWindowTitle(lineTx("Batches in stock", "التشغيلات في المخزون"));
    GridBatches = new QTableWidget(0, 3, this);
    GridBatches->setObjectName(QStringLiteral("GridBatches"));
    GridBatches->setHorizontalHeaderLabels(
        {lineTx("Batch", "التشغيلة"), lineTx("Expiry", "تاريخ الصلاحية"), lineTx("Quantity", "الكمية")});
    GridBatches->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridBatches->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridBatches->setSelectionMode(QAbstractItemView::SingleSelection);
    GridBatches->verticalHeader()->hide();
    GridBatches->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Lets Tab leave the grid for the buttons instead of stepping through the cells.
    GridBatches->setTabKeyNavigation(false);
    BtnOk = MakeButton(this, "BtnOk", lineTx("OK", "موافق"));
    BtnOk->setDefault(true);
    BtnCancel = MakeButton(this, "BtnCancel", lineTx("Cancel", "إلغاء"));
    auto *v = new QVBoxLayout(ClientArea());
    v->addWidget(GridBatches);
    v->addLayout(OkCancelRow(BtnOk, BtnCancel));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on a row (the table takes it before the default button would) and a double click
    // choose it.
    connect(GridBatches, &QAbstractItemView::activated, this, [this](const QModelIndex &) { accept(); });
    resize(420, 240);
}

// Fills the grid with one row per batch in the order given, since SelectBatchStock returns the
// grid row as an index into the same vector. Factor converts the stock quantity to the line's
// unit, and Date is the day expiry is judged by; 0 marks nothing as expired.
void TStore_DlgSelectBatchStock::SetBatches(const std::vector<TStoreBatchStock> &Batches, int Factor, int Date)
{
    GridBatches->setRowCount(int(Batches.size()));
    // A factor of 0 or less counts as 1, which avoids a division by zero.
    const double factor = Factor > 0 ? Factor : 1;
    const QString expiredMark = masterdata::GText(QStringLiteral("BatchExpiredMark"), QStringLiteral("expired"),
                                                  QStringLiteral("منتهية الصلاحية"));
    for (int r = 0; r < int(Batches.size()); ++r) {
        const TStoreBatchStock &b = Batches[size_t(r)];
        QString qty = QString::number(b.Qty / factor, 'f', 3);
        // Drops trailing zeros and then the point: 30 with factor 12 gives "2.500" and then "2.5",
        // and 24 gives "2". Checking for the point stops the loop once it is gone, so "10.000"
        // ends as "10" and not "1".
        while (qty.contains(QLatin1Char('.')) && (qty.endsWith(QLatin1Char('0')) || qty.endsWith(QLatin1Char('.'))))
            qty.chop(1);
        // An expired batch may still be sold (the save asks first), but the cashier sees it
        // before choosing it: its expiry says so and the row is red.
        const bool expired = Date > 0 && b.Expire > 0 && b.Expire <= Date;
        QString expiry = b.Expire > 0 ? DateToStr(b.Expire) : QString();
        if (expired)
            expiry = QStringLiteral("%1 (%2)").arg(expiry, expiredMark);
        const QString cells[] = {b.BatchNo, expiry, qty};
        for (int c = 0; c < 3; ++c) {
            auto *it = new QTableWidgetItem(cells[c]);
            if (c == 2)
                it->setTextAlignment(Qt::AlignVCenter | Qt::AlignTrailing);
            if (expired)
                it->setForeground(QColor(Qt::red));
            // The table takes ownership of the item.
            GridBatches->setItem(r, c, it);
        }
    }
}

// Returns the index of the chosen batch in Batches, or -1 when there are none or the user cancels.
// Current is the row selected at first and is brought into range if needed.
int SelectBatchStock(QWidget *Owner, const std::vector<TStoreBatchStock> &Batches, int Factor, int Current, int Date)
{
    if (Batches.empty())
        return -1;
    std::unique_ptr<TStore_DlgSelectBatchStock> f(MakeForm<TStore_DlgSelectBatchStock>(Owner));
    f->SetBatches(Batches, Factor, Date);
    f->GridBatches->setCurrentCell(qBound(0, Current, int(Batches.size()) - 1), 0);
    f->GridBatches->setFocus();
    if (f->exec() != QDialog::Accepted)
        return -1;
    const int row = f->GridBatches->currentRow();
    return row >= 0 && row < int(Batches.size()) ? row : -1;
}

// Finds the batches in stock for a line, settles on one and puts it on the line. The result tells
// apart a lookup that could not be made, no stock, a cancelled choice and a batch taken; the line
// gets a batch only in the last case. With Ask the list is shown even for a single batch, and
// having none is reported through the line.
TBatchOffer OfferStockBatch(QWidget *Owner, TStoreDetItem *Line, bool Ask)
{
    TStoreDocDetails *lines = Line ? Line->Details() : nullptr;
    TStoreDoc *doc = Line ? Line->Doc() : nullptr;
    std::vector<TStoreBatchStock> held;
    if (!lines || !doc || !lines->BatchesInStock(Line, held))
        return TBatchOffer::Failed;
    if (held.empty()) {
        if (Ask)
            Line->Notify(seCanntAutoSaleExpires);
        return TBatchOffer::NoneHeld;
    }
    // The first batch not yet expired on the document's date is the one offered first.
    const int date = doc->Data() ? doc->Data()->DocDate() : 0;
    int current = 0;
    // On date 100, batches expiring at 90, 100 and 130 give index 2, as one expiring on the day
    // itself is passed over.
    while (current < int(held.size()) && held[size_t(current)].Expire <= date)
        ++current;
    // Every batch was passed over, so the first row is preselected.
    if (current == int(held.size()))
        current = 0;
    // One batch in stock is the one: taken without asking (the save asks before an expired
    // one goes).
    const int chosen =
        !Ask && held.size() == 1 ? 0 : SelectBatchStock(Owner, held, Line->UnitFactor(), current, date);
    if (chosen < 0)
        return TBatchOffer::Cancelled;
    Line->TakeBatch(held[size_t(chosen)]);
    return TBatchOffer::Taken;
}

void TStore_FrmItemCostPreview::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    // ShowItemCost passes the same number to CreateForm, so the two have to change together.
    AFormId = 290;
    ADesignLang = loLatin;
}

TStore_FrmItemCostPreview::TStore_FrmItemCostPreview(QWidget *Parent) : TBaseForm(Parent)
{
    setObjectName(QStringLiteral("Store_FrmItemCostPreview"));
    setWindowTitle(lineTx("Item cost", "تكلفة الصنف"));
    lblItemCost = new QLabel(QStringLiteral("0.000"), this);
    lblItemCost->setObjectName(QStringLiteral("lblItemCost"));
    LblCostVatValue = new QLabel(QStringLiteral("0.000"), this);
    LblCostVatValue->setObjectName(QStringLiteral("LblCostVatValue"));
    BtnOk = MakeButton(this, "BtnOk", lineTx("OK", "موافق"));
    BtnOk->setDefault(true);
    auto *g = new QGridLayout(ClientArea());
    auto *lblCost = new QLabel(lineTx("Cost", "التكلفة"), this);
    lblCost->setObjectName(QStringLiteral("LblCost"));
    g->addWidget(lblCost, 0, 0);
    g->addWidget(lblItemCost, 0, 1);
    auto *lblCostVat = new QLabel(lineTx("Cost with VAT", "التكلفة مع الضريبة"), this);
    lblCostVat->setObjectName(QStringLiteral("LblCostVat"));
    g->addWidget(lblCostVat, 1, 0);
    g->addWidget(LblCostVatValue, 1, 1);
    g->addWidget(BtnOk, 2, 1, Qt::AlignRight);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

// The cost with VAT comes first, as in ShowItemCost. Both are Money, so the compiler would not
// notice them swapped.
void TStore_FrmItemCostPreview::SetCosts(Money CostVat, Money Cost)
{
    lblItemCost->setText(MoneyFmt(Cost));
    LblCostVatValue->setText(MoneyFmt(CostVat));
}

void ShowItemCost(QObject *Owner, Money CostVat, Money Cost)
{
    // An owner that is not a widget becomes null, and the window then opens without a parent.
    QWidget *owner = qobject_cast<QWidget *>(Owner);
    TStore_FrmItemCostPreview *f = nullptr;
    if (AppBaseHelper) {
        // Made through the helper, which refuses it to a user without the right to it.
        TFormClass c;
        c.ClassName = QStringLiteral("TStore_FrmItemCostPreview");
        c.Create = [](QWidget *AOwner) -> QWidget * { return MakeForm<TStore_FrmItemCostPreview>(AOwner); };
        f = qobject_cast<TStore_FrmItemCostPreview *>(AppBaseHelper->CreateForm(c, owner, 290, false));
    } else {
        f = MakeForm<TStore_FrmItemCostPreview>(owner);
    }
    // Null when the helper made no form or one of another type; nothing is shown then.
    if (!f)
        return;
    f->SetCosts(CostVat, Cost);
    f->exec();
    // The form is deleted here even when it has an owner, so that closed windows do not pile up
    // under it.
    delete f;
}

// Fills only hooks that are still empty, so one set earlier stays in place and a second call
// changes nothing.
void InstallLineDialogs()
{
    if (!FSerialsAddDlgFunc)
        FSerialsAddDlgFunc = DoSerialsAddDlg;
    if (!StoreHooks::FSelectExpireQtyDlg) {
        // One for the program's life.
        static TSelectExpireQtyListDlg *dlg = new TSelectExpireQtyListDlg();
        StoreHooks::FSelectExpireQtyDlg = dlg;
    }
    if (!DoShowItemCost)
        DoShowItemCost = ShowItemCost;
}
