/*
 * Lets the user edit an address that is kept as JSON text. TAddressEditDlg holds the text and
 * TFrm_AddressEdit holds a TAddress with eight edits. SetDlgData takes the text into the TAddress
 * and on into the edits, and GetDlgData goes the same way back. An accepted close first passes
 * through done, which asks CanCloseForm whether the address validates. CreateForm must have run
 * before the data is moved.
 */
#include "appcore/admin/AddressEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/ComponentProps.h"
#include "controls/MyEdit.h"

namespace {

// One row per edit. The position links a row with its edit and label, so the lists in the
// constructor, PutData and GetData must keep the same order and length; a swapped pair would store
// a value under the wrong member.
struct TAddrField
{
    const char *Member;
    const char *Latin;
    const char *Arabic;
};

// The edits in the order they are shown, with the address member each one holds.
const TAddrField kAddrFields[] = {
    {"StreetName", "Street name", "اسم الشارع"},
    {"BuildingNumber", "Building number", "رقم المبنى"},
    {"PlotIdentification", "Additional number", "الرقم الإضافي"},
    {"CitySubdivisionName", "District", "الحي"},
    {"CityName", "City", "المدينة"},
    {"PostalZone", "Postal code", "الرمز البريدي"},
    {"CountrySubentity", "Region", "المنطقة"},
    {"CountryId", "Country", "الدولة"},
};

} // namespace

QString EmptyAddress()
{
    // Built on the first call and then reused, so the JSON of a blank TAddress is produced once.
    static const QString empty = TAddress().GetJsonText();
    return empty;
}

TFrm_AddressEdit::TFrm_AddressEdit(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Frm_AddressEdit"));
    setModal(true);
    // The window creates its address through this function, so replacing it changes what
    // MakeAddress builds.
    FAc = [] { return std::make_unique<TAddress>(); };
    auto *v = new QVBoxLayout(ClientArea());
    auto *grid = new QGridLayout();
    EdtStreetName = new TMyEdit(ClientArea());
    EdtBuildingNumber = new TMyEdit(ClientArea());
    EdtPlotIdentification = new TMyEdit(ClientArea());
    EdtCitySubdivisionName = new TMyEdit(ClientArea());
    EdtCityName = new TMyEdit(ClientArea());
    edtPostalZone = new TMyEdit(ClientArea());
    // These three get the number filter; the other edits keep the filter TMyEdit starts with.
    for (TMyEdit *e : {EdtBuildingNumber, EdtPlotIdentification, edtPostalZone})
        e->SetFilterType(eftNumSignedInt);
    EdtCountrySubentity = new TMyEdit(ClientArea());
    EdtCountryId = new TMyEdit(ClientArea());
    const QList<QWidget *> edits{EdtStreetName, EdtBuildingNumber, EdtPlotIdentification, EdtCitySubdivisionName,
                                 EdtCityName,   edtPostalZone,     EdtCountrySubentity,   EdtCountryId};
    const char *names[] = {"EdtStreetName", "EdtBuildingNumber", "EdtPlotIdentification", "EdtCitySubdivisionName",
                           "EdtCityName",   "edtPostalZone",     "EdtCountrySubentity",   "EdtCountryId"};
    for (int i = 0; i < edits.size(); ++i) {
        edits[i]->setObjectName(QLatin1String(names[i]));
        auto *l = new QLabel(ClientArea());
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        // Ties the label to its edit, so a mnemonic in the label's text moves the focus there.
        l->setBuddy(edits[i]);
        // Labels are collected in row order and stay without text until ApplyTexts fills them by
        // index.
        FLabels << l;
        grid->addWidget(l, i, 0);
        grid->addWidget(edits[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    BtnOk = new QPushButton(ClientArea());
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // Escape thus takes the same way as a click on the button, ending in done with Rejected.
    BtnCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    v->addLayout(row);
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    resize(420, 320);
}

TFrm_AddressEdit::~TFrm_AddressEdit() = default;

void TFrm_AddressEdit::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 34;
    ADesignLang = loLatin;
}

void TFrm_AddressEdit::FormCreate()
{
    AddTabControls({EdtStreetName, EdtBuildingNumber, EdtPlotIdentification, EdtCitySubdivisionName, EdtCityName,
                    edtPostalZone, EdtCountrySubentity, EdtCountryId});
    ApplyTexts();
}

void TFrm_AddressEdit::LangChanged()
{
    ApplyTexts();
}

void TFrm_AddressEdit::ApplyTexts()
{
    const bool arabic = FLang == loArabic;
    setWindowTitle(arabic ? QStringLiteral("بيانات العنوان") : QStringLiteral("Address"));
    // The table holds UTF-8 bytes, so the Arabic texts need fromUtf8; a Latin-1 conversion would
    // garble them.
    for (int i = 0; i < FLabels.size(); ++i)
        FLabels[i]->setText(QString::fromUtf8(arabic ? kAddrFields[i].Arabic : kAddrFields[i].Latin));
    SetCaption(BtnOk, arabic ? QStringLiteral("موافق") : QStringLiteral("Ok"));
    SetCaption(BtnCancel, arabic ? QStringLiteral("الغاء الأمر") : QStringLiteral("Cancel"));
}

void TFrm_AddressEdit::MakeAddress()
{
    // An existing address is kept, so repeated calls do no harm and lose no data. Without a
    // factory a plain TAddress is made.
    if (!FA)
        FA = FAc ? FAc() : std::make_unique<TAddress>();
}

void TFrm_AddressEdit::PutData()
{
    MakeAddress();
    const QList<QLineEdit *> edits{EdtStreetName, EdtBuildingNumber, EdtPlotIdentification, EdtCitySubdivisionName,
                                   EdtCityName,   edtPostalZone,     EdtCountrySubentity,   EdtCountryId};
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(FA->GetPropText(QLatin1String(kAddrFields[i].Member)));
}

void TFrm_AddressEdit::GetData()
{
    MakeAddress();
    const QList<QLineEdit *> edits{EdtStreetName, EdtBuildingNumber, EdtPlotIdentification, EdtCitySubdivisionName,
                                   EdtCityName,   edtPostalZone,     EdtCountrySubentity,   EdtCountryId};
    // Each edit is written back, including empty ones, so a text the user cleared replaces the
    // earlier value.
    for (int i = 0; i < edits.size(); ++i)
        FA->SetPropValue(QLatin1String(kAddrFields[i].Member), edits[i]->text());
}

void TFrm_AddressEdit::done(int r)
{
    // Returning without the base call keeps the window open, with the user's input still in the
    // edits. Cancelling skips the check, and so does a window that has no dialog attached.
    if (r == QDialog::Accepted && FDlg && !FDlg->CanCloseForm())
        return;
    TBaseForm::done(r);
}

// ---------------------------------------------------------------------------------

TAddressEditDlg::TAddressEditDlg()
{
    // Starts from a blank address, so SetDlgData has JSON to read even when no address was given.
    FAddress = EmptyAddress();
}

TAddressEditDlg::~TAddressEditDlg()
{
    // The window may outlive this object; clearing its pointer keeps done from calling a destroyed
    // dialog.
    if (FMyForm)
        FMyForm->SetDlg(nullptr);
}

QDialog *TAddressEditDlg::CreateForm()
{
    FMyForm = MakeForm<TFrm_AddressEdit>();
    // The window speaks the dialog's language.
    FMyForm->SetLang(FLang);
    // Gives the window the way back to CanCloseForm; without it, OK would close unchecked.
    FMyForm->SetDlg(this);
    FMyForm->MakeAddress();
    return FMyForm;
}

void TAddressEditDlg::SetDlgData()
{
    FMyForm->MakeAddress();
    // The TAddress must be filled before PutData, which copies from it into the edits.
    FMyForm->A()->SetJsonText(FAddress);
    FMyForm->PutData();
}

void TAddressEditDlg::GetDlgData()
{
    FMyForm->GetData();
    // Only here does the dialog's own text change. The check in CanCloseForm updates the window's
    // TAddress alone, so a refused OK leaves FAddress as it was.
    FAddress = FMyForm->A()->GetJsonText();
}

bool TAddressEditDlg::CanCloseForm()
{
    if (!FMyForm)
        return true;
    // The address is checked as it would be stored.
    FMyForm->GetData();
    return FMyForm->A()->Validate();
}
