/*
 * Edits payment methods one record at a time, with a code, two names and the areas where the
 * method may be used. The usage is one bit mask bound to the hidden edtUsage, and the three
 * visible boxes only mirror it: a loaded record changes the text, which sets the boxes, and a
 * click writes the mask back. The hidden ChkSystem marks system records, whose fields are locked
 * and whose deletion is refused. The constructor wires all this before FormCreate opens the table,
 * so the first record shown already passes through it.
 */
#include "safes/forms/FrmPaymentMethods.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "documents/PaymentData.h"
#include "foundation/db/AbstractQuery.h"
#include "safes/SafesEngine.h"
#include "safes/forms/SafesFormUtils.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// The box gets no caption here; the visible ones take theirs in LoadFormStrings, which finds them
// by this object name.
QCheckBox *pmAddCheck(QWidget *Parent, const char *Name)
{
    auto *c = new QCheckBox(Parent);
    c->setObjectName(QLatin1String(Name));
    return c;
}

} // namespace

TSale_FrmPaymentMethods::TSale_FrmPaymentMethods(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmPaymentMethods"));
    setWindowTitle(QStringLiteral("طرق الدفع"));
    auto *outer = new QHBoxLayout(Body());
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // Centred across the window.
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    auto *g = new QGridLayout(GroupBox1);
    EdtCode = AddLabeledEdit<TMyEdit>(g, GroupBox1, 0, 0, "EdtCode", Label1, "Label1", 15, 240);
    EdtNameA = AddLabeledEdit<TMyEdit>(g, GroupBox1, 1, 0, "EdtNameA", Label2, "Label2", 60, 240);
    EdtNameL = AddLabeledEdit<TMyEdit>(g, GroupBox1, 2, 0, "EdtNameL", Label3, "Label3", 60, 240);
    Panel1 = new QWidget(GroupBox1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *p = new QHBoxLayout(Panel1);
    p->setContentsMargins(0, 0, 0, 0);
    ChkUseSales = pmAddCheck(Panel1, "ChkUseSales");
    ChkUseSafes = pmAddCheck(Panel1, "ChkUseSafes");
    ChkUseBanks = pmAddCheck(Panel1, "ChkUseBanks");
    p->addWidget(ChkUseSales);
    p->addWidget(ChkUseSafes);
    p->addWidget(ChkUseBanks);
    g->addWidget(Panel1, 3, 1);
    ChkSystem = pmAddCheck(GroupBox1, "ChkSystem");
    // The hidden controls hold record fields that the user does not edit directly; they exist so
    // that the bounder can load and store them like the visible ones.
    ChkSystem->hide();
    edtUsage = new TMyEdit(GroupBox1);
    edtUsage->setObjectName(QStringLiteral("edtUsage"));
    edtUsage->hide();
    edtMainType = new TMyEdit(GroupBox1);
    edtMainType->setObjectName(QStringLiteral("edtMainType"));
    edtMainType->hide();

    Table1 = new TAbstractTable(this);
    // The usage boxes are not bound themselves, only edtUsage is. Numbers 1 to 3 match the
    // FieldIndex values set in GetRepData.
    Bounder1 = new TBounder(this);
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameA, 2);
    Bounder1->AddItem(EdtNameL, 3);
    Bounder1->AddItem(ChkSystem, 4);
    Bounder1->AddItem(edtUsage, 5);
    Bounder1->AddItem(edtMainType, 6);
    // An empty hidden number is stored as 0, never as text.
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if ((C == edtUsage || C == edtMainType) && V.toString().trimmed().isEmpty())
            V = 0;
    };
    SetBounder(Bounder1);
    // textChanged also fires when code sets the text, so the boxes follow a loaded record and the
    // new-record defaults, not just typing.
    connect(edtUsage, &QLineEdit::textChanged, this, [this] { edtUsageChange(); });
    // A box the user clicks changes the record's usage at once, so that the record counts as
    // changed (asked to be saved when left).
    for (QCheckBox *c : {ChkUseSales, ChkUseSafes, ChkUseBanks})
        connect(c, &QCheckBox::clicked, this, [this] { edtUsage->setText(QString::number(CheckedUsage())); });
}

void TSale_FrmPaymentMethods::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3012;
    ADesignLang = loArabic;
}

void TSale_FrmPaymentMethods::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetBasicData(Table1, EdtCode, 1);
    Table1->RecordMoved = [this](QObject *) { Table1RecordMoved(); };
    Table1->RecordAppended = [this](QObject *) { Table1RecordAppended(); };
    // Bound also when the table cannot be read now: it is read once the server is back.
    Bounder1->SetRecordSet(Table1);
    if (OpenTable_Payments(Table1)) {
        Bounder1->SetEnabled(true);
        if (Table1->GetRowCount() > 0) {
            DoMove(3);
            Bounder1->PutData();
        } else {
            // An empty table opens straight on a new record.
            DoNew();
        }
        RefreshCode();
    }
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    // The lock is read from ChkSystem, so it is applied again once the controls have been filled,
    // and also when the table did not open.
    Table1RecordMoved();
    ShowRecordStatus();
}

void TSale_FrmPaymentMethods::LoadFormStrings()
{
    // The names here are the object names given in the constructor, so the two must change
    // together.
    ApplyFormTexts(this, FLang,
                   {{"", "Payment Methods", "طرق الدفع"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Arabic name", "الاسم العربي"},
                    {"Label3", "Latin name", "الاسم اللاتيني"},
                    {"ChkUseSales", "Sales and purchases", "المبيعات والمشتريات"},
                    {"ChkUseSafes", "Safes", "الخزائن"},
                    {"ChkUseBanks", "Banks", "البنوك"}});
    TFrmSingleTable::LoadFormStrings();
}

void TSale_FrmPaymentMethods::LangChanged()
{
    TFrmSingleTable::LangChanged();
}

// Joins the bits of the ticked boxes: sales and banks ticked give puSales | puBanks, none ticked
// gives 0.
int TSale_FrmPaymentMethods::CheckedUsage() const
{
    return (ChkUseSales->isChecked() ? puSales : 0) | (ChkUseSafes->isChecked() ? puSafes : 0) |
           (ChkUseBanks->isChecked() ? puBanks : 0);
}

// Empty or non-numeric text converts to 0 and clears all three boxes. setChecked does not emit
// clicked, so nothing is written back to edtUsage from here.
void TSale_FrmPaymentMethods::edtUsageChange()
{
    const int usage = edtUsage->text().trimmed().toInt();
    ChkUseSales->setChecked(usage & puSales);
    ChkUseSafes->setChecked(usage & puSafes);
    ChkUseBanks->setChecked(usage & puBanks);
}

void TSale_FrmPaymentMethods::NewRecordDefaults()
{
    TFrmSingleTable::NewRecordDefaults();
    // A new method is a card method of sales and purchases until the user says otherwise.
    edtMainType->setText(QString::number(pmtCards));
    // Setting the text also ticks ChkUseSales, through edtUsageChange.
    edtUsage->setText(QString::number(puSales));
}

bool TSale_FrmPaymentMethods::DoSave()
{
    // Must come before the base class saves, so that the bound text agrees with the boxes; an
    // empty text with no box ticked becomes 0.
    edtUsage->setText(QString::number(CheckedUsage()));
    return TFrmSingleTable::DoSave();
}

// A system method is refused with a warning and false, before the base class deletes anything.
bool TSale_FrmPaymentMethods::DoDelete()
{
    if (ChkSystem->isChecked()) {
        MsgWarn(masterdata::GText(QStringLiteral("MsgCantDelSystem")));
        return false;
    }
    return TFrmSingleTable::DoDelete();
}

// Takes the state from ChkSystem, not from the table, so that box must be current when this runs.
// Disabling Panel1 disables the three usage boxes inside it.
void TSale_FrmPaymentMethods::Table1RecordMoved()
{
    const bool editable = !ChkSystem->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(EdtCode), static_cast<QWidget *>(EdtNameA),
                       static_cast<QWidget *>(EdtNameL), Panel1})
        w->setEnabled(editable);
}

void TSale_FrmPaymentMethods::Table1RecordAppended()
{
    // Cleared first because Table1RecordMoved reads it; otherwise a record added after a system
    // one would stay locked.
    ChkSystem->setChecked(false);
    Table1RecordMoved();
}

// Sets up at most the first three columns and leaves further ones as they are. The second, for
// example, gets width 5, field 2, alignment 1 and the text of Label2, so captions follow the
// window's current language.
void TSale_FrmPaymentMethods::GetRepData(QList<TRepColumn> &Cols)
{
    const QLabel *labels[] = {Label1, Label2, Label3};
    const int widths[] = {2, 5, 5};
    const int align[] = {0, 1, 0};
    for (int i = 0; i < Cols.size() && i < 3; ++i) {
        Cols[i].Width = widths[i];
        Cols[i].FieldIndex = i + 1;
        Cols[i].Alignment = align[i];
        Cols[i].Caption = labels[i]->text();
    }
}

void RegisterPaymentMethodsForm()
{
    RegisterFormClass<TSale_FrmPaymentMethods>(QStringLiteral("TSale_FrmPaymentMethods"), true);
}
