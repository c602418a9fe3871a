/*
 * Shows and edits opening balances as a debit and a credit column over one signed value per row.
 * Items holds the data and the grid mirrors it: FormCreate loads Items and fills the grid, and a
 * cell edit goes through CellChanged to SetCellText, which changes the item and has the row and
 * the totals rewritten from it. Save refuses to store while the two sides differ, and closeEvent
 * asks about unsaved changes. FFilling keeps the window's own cell writes from being taken as
 * edits, and FReadOnly shuts editing and saving once the opening stage has ended.
 */
#include "accounts/forms/FrmStartUp.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "foundation/DbObject.h"


namespace {

QString tx(const char *Latin, const char *Arabic)
{
    // WorkLang stands in while there is no application helper, so texts can be made without one.
    const TLangOption l = AppBaseHelper ? AppBaseHelper->Lang() : WorkLang;
    return l == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

// A typed amount: the C locale or the user's; empty is 0.
bool ParseAmount(const QString &Text, Money &Value)
{
    // Commas are dropped as group separators before parsing, so "1,250.50" is read as 1250.50. A
    // negative amount is refused, because the column and not a sign tells debit from credit.
    QString t = Text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) {
        Value = Money();
        return true;
    }
    bool ok = false;
    Value = Money::fromString(t, &ok);
    return ok && Value >= Money();
}

} // namespace

TAcc_FrmStartUp::TAcc_FrmStartUp(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmStartUp"));
    Grid1 = new QTableWidget(0, 4, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Grid1->verticalHeader()->hide();
    Edt_Vm = new QLineEdit(this);
    Edt_Vm->setObjectName(QStringLiteral("Edt_Vm"));
    Edt_Vm->setReadOnly(true);
    Edt_Vd = new QLineEdit(this);
    Edt_Vd->setObjectName(QStringLiteral("Edt_Vd"));
    Edt_Vd->setReadOnly(true);
    BtnSave = new QPushButton(this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    // Where the form acts as a dialog, an auto-default button would be pressed by the Enter that
    // ends a cell edit.
    BtnSave->setAutoDefault(false);
    BtnCancel = new QPushButton(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    auto *totals = new QHBoxLayout();
    totals->addWidget(BtnSave);
    totals->addWidget(BtnCancel);
    totals->addStretch(1);
    LblTotals = new QLabel(this);
    LblTotals->setObjectName(QStringLiteral("LblTotals"));
    totals->addWidget(LblTotals);
    totals->addWidget(Edt_Vm);
    totals->addWidget(Edt_Vd);
    LblNeeded = new QLabel(this);
    LblNeeded->setObjectName(QStringLiteral("LblNeeded"));
    LblNeeded->setWordWrap(true);
    auto *v = new QVBoxLayout(ClientArea());
    v->addWidget(Grid1, 1);
    v->addLayout(totals);
    v->addWidget(LblNeeded);
    resize(700, 500);
    connect(BtnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(Grid1, &QTableWidget::itemChanged, this, &TAcc_FrmStartUp::CellChanged);
    // Comes last because PutTexts writes to the grid, both buttons and the totals label, which
    // must all exist by then.
    PutTexts();
}

void TAcc_FrmStartUp::PutTexts()
{
    setWindowTitle(tx("Opening balances of accounts", "الأرصدة الافتتاحية للحسابات"));
    Grid1->setHorizontalHeaderLabels(
        {tx("Account code", "رقم الحساب"), tx("Account name", "اسم الحساب"), tx("Debit", "مدين"), tx("Credit", "دائن")});
    BtnSave->setText(tx("Save", "حفظ"));
    BtnCancel->setText(tx("Cancel", "إلغاء"));
    LblTotals->setText(tx("Totals", "الإجمالي"));
}

void TAcc_FrmStartUp::LangChanged()
{
    TBaseForm::LangChanged();
    if (LblTotals) { // made: an open window follows a change of language
        PutTexts();
        // The sentence in LblNeeded is written by ShowNeeded, not by PutTexts, so the totals are
        // run again to put it in the new language.
        CalcTotals();
    }
}

void TAcc_FrmStartUp::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 103;
    ADesignLang = loLatin;
}

QString TAcc_FrmStartUp::Text(const char *Key, const char *Latin, const char *Arabic)
{
    // Looks in the form's own messages first, then in the global texts, and falls back to the
    // built-in pair. An empty entry counts as missing, and so does a global text equal to its key.
    const QString key = QLatin1String(Key);
    const int i = FFormStrings.IndexOfName(key);
    if (i >= 0 && !FFormStrings.ValueFromIndex(i).isEmpty())
        return FFormStrings.ValueFromIndex(i);
    if (AppBaseHelper) {
        const QString g = AppBaseHelper->GlobalTexts_(key);
        if (!g.isEmpty() && g != key)
            return g;
    }
    return tx(Latin, Arabic);
}

void TAcc_FrmStartUp::FormCreate()
{
    if (AppBaseHelper)
        AppBaseHelper->LoadFormMsgs(int(FFormId), FFormStrings);
    // The order matters: the items must be loaded before stock values can be proposed on them, and
    // FReadOnly must be known first so that an ended stage shows the stored balances without
    // proposals.
    LoadStartUp(WorkDbEngine, Items);
    FReadOnly = AppBaseHelper && AppBaseHelper->IsStartupEnded(1);
    // The stores hold the opening stock's value already: it is proposed for the goods.
    if (!FReadOnly)
        ProposeOpeningStock(WorkDbEngine, Items);
    FFilling = true;
    // At least one row is kept even with no items. That blank row has no item behind it, and
    // SetCellText turns it away by comparing the row with Items.size().
    Grid1->setRowCount(qMax(1, int(Items.size())));
    for (int r = 0; r < int(Items.size()); ++r)
        FillRow(r);
    FFilling = false;
    CalcTotals();
    if (FReadOnly) {
        Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        BtnSave->hide();
        MsgWarn(Text("StartUpEnded", "The opening stage of the accounts has ended: the balances can only be viewed",
                     "انتهت مرحلة بداية المدة للحسابات: يمكن عرض الأرصدة فقط"));
    }
}

void TAcc_FrmStartUp::FillRow(int Row)
{
    const TStartDalilItem &it = Items.at(size_t(Row));
    Money vm, vd;
    DecodeAccValue(it.Value, vm, vd);
    const TLangOption l = AppBaseHelper ? AppBaseHelper->Lang() : WorkLang;
    const QString cells[4] = {it.AccCode, l == loArabic ? it.NameA : it.NameL, MoneyFmt(vm), MoneyFmt(vd)};
    const bool grey = it.Nature == 1;
    // The former state is restored instead of false, since FormCreate calls this in a loop with
    // FFilling already set. Clearing it here would leave the flag off for the rest of that fill.
    const bool was = FFilling;
    FFilling = true;
    for (int c = 0; c < 4; ++c) {
        // Cells are written in place: a cell may be the one whose edit is being taken.
        QTableWidgetItem *cell = Grid1->item(Row, c);
        if (!cell) {
            cell = new QTableWidgetItem();
            Grid1->setItem(Row, c, cell);
        }
        cell->setText(cells[c]);
        // Rows of nature 1 are grey and locked, here by the flags and again in SetCellText.
        // CalcTotals doesn't look at the nature, so their values still count.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (c >= 2 && !grey)
            f |= Qt::ItemIsEditable;
        cell->setFlags(f);
        if (grey)
            cell->setForeground(Qt::gray);
        if (c >= 2)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    FFilling = was;
}

void TAcc_FrmStartUp::CalcTotals()
{
    Money tm, td;
    // Adds up Items and not the cell texts, so the totals don't depend on how the amounts are
    // formatted or on a half-finished edit.
    for (const TStartDalilItem &it : Items) {
        Money vm, vd;
        DecodeAccValue(it.Value, vm, vd);
        tm += vm;
        td += vd;
    }
    Edt_Vm->setText(MoneyFmt(tm));
    Edt_Vd->setText(MoneyFmt(td));
    ShowNeeded(td - tm);
}

void TAcc_FrmStartUp::ShowNeeded(Money CreditLessDebit)
{
    // The sign tells which side is short. With debits of 500 and credits of 300 the argument is
    // -200, so 200 is asked for on the credit side; with the figures swapped it is 200, asked for
    // on the debit side.
    if (CreditLessDebit == Money()) {
        LblNeeded->setText(tx("The debit and the credit sides balance.", "الطرفان المدين والدائن متوازنان."));
        return;
    }
    const QString amount = MoneyFmt(CreditLessDebit < Money() ? -CreditLessDebit : CreditLessDebit);
    LblNeeded->setText(CreditLessDebit < Money()
                           ? tx("Still needed to balance: %1 on the credit side (the capital).",
                                "المتبقي للتوازن: %1 في الطرف الدائن (رأس المال).")
                                 .arg(amount)
                           : tx("Still needed to balance: %1 on the debit side.", "المتبقي للتوازن: %1 في الطرف المدين.")
                                 .arg(amount));
}

bool TAcc_FrmStartUp::SetCellText(int Row, int Col, const QString &Text)
{
    if (FReadOnly || Row < 0 || Row >= int(Items.size()) || (Col != 2 && Col != 3))
        return false;
    TStartDalilItem &it = Items[size_t(Row)];
    if (it.Nature == 1)
        return false;
    Money v;
    if (!ParseAmount(Text, v)) {
        MsgError(this->Text("xx", "Not a number", "ليس رقماً"));
        // Puts the stored amount back over the rejected text, so that the grid doesn't show
        // something Items doesn't hold.
        FillRow(Row);
        return false;
    }
    // One signed value serves both columns, a debit being negative: 100 typed as debit stores
    // -100, as credit 100. Typing on one side therefore replaces what stood on the other, and an
    // empty cell on either side sets the balance to zero.
    const Money nv = Col == 2 ? -v : v;
    if (nv != it.Value) {
        it.Value = nv;
        it.Modified = true;
    }
    // Rewrites both cells of the row, since the side not typed in may have changed too, and gives
    // the typed text its money format.
    FillRow(Row);
    CalcTotals();
    if (Row + 1 < Grid1->rowCount())
        Grid1->setCurrentCell(Row + 1, Col);
    return true;
}

void TAcc_FrmStartUp::CellChanged(QTableWidgetItem *Item)
{
    // Writing a cell's text, flags or colour makes the table send itemChanged as well. Without
    // this test FillRow would come back here for its own writes.
    if (FFilling || !Item)
        return;
    SetCellText(Item->row(), Item->column(), Item->text());
}

bool TAcc_FrmStartUp::Modified() const
{
    for (const TStartDalilItem &it : Items)
        if (it.Modified)
            return true;
    return false;
}

bool TAcc_FrmStartUp::Save()
{
    if (FReadOnly)
        return false;
    // Values as the money format shows them.
    const int dec = AppBaseHelper ? AppBaseHelper->GetDecimals() : 2;
    // Rounding each balance can shift the totals, so it is done before they are compared: the
    // check then sees exactly the values that will be stored. The number of places is held between
    // 0 and 4.
    for (TStartDalilItem &it : Items) {
        const Money r = it.Value.rounded(qBound(0, dec, 4));
        if (r != it.Value) {
            it.Value = r;
            it.Modified = true;
        }
    }
    CalcTotals();
    Money tm, td;
    for (const TStartDalilItem &it : Items) {
        Money vm, vd;
        DecodeAccValue(it.Value, vm, vd);
        tm += vm;
        td += vd;
    }
    // Zero is the one result that goes on to the database. Debits of 500 against credits of 300
    // give -200 and the first message, the reverse gives 200 and the second.
    const Money d = td - tm;
    if (d < Money()) {
        MsgError(Text("RtBalance", "The debit side is greater than the credit side",
                      "الطرف المدين أكبر من الطرف الدائن"));
        return false;
    }
    if (d > Money()) {
        MsgError(Text("LtBalance", "The credit side is greater than the debit side",
                      "الطرف الدائن أكبر من الطرف المدين"));
        return false;
    }
    if (!SaveAccStartup(WorkDbEngine, Items)) {
        // Nothing was written; the user is told instead of left guessing.
        const QString err = WorkDbEngine ? WorkDbEngine->LastErrorMsg() : QString();
        MsgError(Text("ErrNotSaved", "The opening balances were not saved.", "لم يتم حفظ الأرصدة الافتتاحية.") +
                 (err.isEmpty() ? QString() : QStringLiteral("\\n") + err));
        return false;
    }
    // Cleared only after a successful write, so a failed save still counts as modified and
    // closeEvent asks again.
    for (TStartDalilItem &it : Items)
        it.Modified = false;
    MsgBox(Text("MsgSaved", "Saved", "تم الحفظ"), {msbOk}, msiInformation);
    return true;
}

void TAcc_FrmStartUp::closeEvent(QCloseEvent *e)
{
    // The Cancel button closes the window too, so it gets the same question. Yes closes only if
    // Save succeeds, which keeps an unbalanced set on screen; No drops the changes; any other
    // answer leaves the window open.
    if (!FReadOnly && Modified()) {
        switch (MsgYNC(Text("SaveMsg", "Save the changes?", "هل تريد حفظ التغييرات؟"))) {
        case msbYes:
            if (!Save()) {
                e->ignore();
                return;
            }
            break;
        case msbNo:
            break;
        default:
            e->ignore();
            return;
        }
    }
    TBaseForm::closeEvent(e);
}

void RegisterOpeningBalancesForm()
{
    RegisterFormClass<TAcc_FrmStartUp>(QStringLiteral("TAcc_FrmStartUp"), true);
}
