/*
 * Customer and supplier windows over party rows, with two pop-up variants that add one party and
 * hand it back to a caller. Constructors build the controls and bind them by column number;
 * FormCreate then opens the table and shows a stored row or, in an empty table, a new record. The
 * custom lines in FCustomData have no control, so they are kept beside the binding and put into
 * the row just before saving. DoSave runs the checks and fills such fields, then SaveParty stores
 * the row, links the ledger account and closes a pop-up. AddParty needs the classes that
 * RegisterCustForms registers.
 */
#include "trade/forms/CustForms.h"

#include "trade/TradeConsts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <exception>
#include <functional>

#include "accounts/AccLinks.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/StartUp.h"
#include "appcore/admin/AddressEdit.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/ComboValues.h"
#include "controls/MsgBox.h"
#include "controls/MyCheckListBox.h"
#include "controls/MyEdit.h"
#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/ColumnSizes.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/Customer.h"
#include "trade/PurchaseDoc.h"
#include "trade/SalesEngine.h"
#include "trade/TradeSql.h"

// The class AddCustomer opens, held in a variable so that another pop-up can take its place.
// Whatever is named here must be registered and derive from TSale_FrmPartyBase, or AddParty
// answers false. The user's rights are still those of TSale_FrmCusts.
QString FFrmCustsPopupClass = QStringLiteral("TSale_FrmCustsPopup");

namespace {

// The fields of a party row, in the order the views give them.
enum : quint8 {
    // These values are column positions, used for binding and for reading and writing fields
    // alike, so a column inserted in a view shifts everything after it. GetRepData also counts on
    // the code, the Arabic name and the Latin name standing next to each other.
    fCustId,
    fCustTypeId,
    fCustCode,
    fCustNameA,
    fCustNameL,
    fCustPhone,
    fCustFax,
    fCustEmail,
    fCustAddressA,
    fCustAddressL,
    fContactPersonA,
    fContactPersonL,
    fPListId,
    fPListIdMin,
    fDiscountPerc,
    fDeptLimit,
    fAllowanceDays,
    fBranchId,
    fIsCustomer,
    fIsSupplier,
    fDeleted,
    fIsSystem,
    fIdentityNo,
    fTaxFile,
    fRgnId,
    fCustGroups,
    fPersonalCode,
    fSalesmanId,
    fCustMainType,
    fFullAddress,
    fCustomData
};

// Turns the custom text into lines whichever line end it was stored with. Empty lines at the end
// are dropped, so an empty text gives an empty list, and "GLN=5\r\n" gives the one line "GLN=5".
// Empty lines in the middle stay.
QStringList SplitLines(const QString &Text)
{
    QString t = Text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList l = t.split(QLatin1Char('\n'));
    while (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Puts no line end after the last line. IsModified compares two texts joined this way, so both
// sides have the same form.
QString JoinLines(const QStringList &Lines)
{
    return Lines.join(QLatin1Char('\n'));
}

// The first line that starts with the name and the equals sign counts, in exact case: for "GLN",
// the line "GLN=123" gives "123", while "GLNX=5" is passed over. A missing name and a name with
// nothing after the sign both read as empty.
QString LineValue(const QStringList &Lines, const QString &Name)
{
    const QString prefix = Name + QLatin1Char('=');
    for (const QString &l : Lines)
        if (l.startsWith(prefix))
            return l.mid(prefix.size());
    return QString();
}

// Overwrites the first line of that name where it stands, so the order of the other lines is kept;
// an unknown name is added at the end. An empty value leaves the line as "GLN=" and does not
// remove it.
void SetLineValue(QStringList &Lines, const QString &Name, const QString &Value)
{
    const QString prefix = Name + QLatin1Char('=');
    for (QString &l : Lines)
        if (l.startsWith(prefix)) {
            l = prefix + Value;
            return;
        }
    Lines << prefix + Value;
}

QComboBox *MakeCombo(QWidget *Parent, const char *Name)
{
    auto *c = new QComboBox(Parent);
    c->setObjectName(QLatin1String(Name));
    return c;
}

// An index below 0 means that nothing is chosen. A combo without entries stays that way, since
// there is no first entry to take.
void FirstIfEmpty(QComboBox *C)
{
    if (C && C->currentIndex() < 0 && C->count() > 0)
        C->setCurrentIndex(0);
}

bool IsArabicForm(const TBaseForm *F)
{
    return F->Lang() == loArabic;
}

} // namespace

// ---- what both windows share ------------------------------------------------------------------

TSale_FrmPartyBase::TSale_FrmPartyBase(QWidget *AOwner, int CodeLen) : TFrmSingleTable(AOwner)
{
    // Builds the part both windows have, in grid columns 0 and 1. The four check boxes are not
    // made here: each derived constructor places its own and must do so before it calls
    // BindCommon.
    auto *outer = new QHBoxLayout(Body());
    GroupBox1 = new QWidget(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    FGrid = new QGridLayout(GroupBox1);
    // The hidden edit carries the row's id through the binding. The checks for codes and repeated
    // numbers read the id from here, and an empty text reads as 0.
    EdtId = new TMyEdit(GroupBox1);
    EdtId->setObjectName(QStringLiteral("EdtId"));
    EdtId->hide();
    EdtCode = AddEdit("EdtCode", LblCode, "LblCode", CodeLen);
    EdtNameA = AddEdit("EdtNameA", LblNameA, "LblNameA", 60);
    EdtNameL = AddEdit("EdtNameL", LblNameL, "LblNameL", 60);
    EdtPhone = AddEdit("EdtPhone", LblPhone, "LblPhone", 15);
    EdtFax = AddEdit("EdtFax", LblFax, "LblFax", 15);
    EdtEmail = AddEdit("EdtEmail", LblEmail, "LblEmail", 30);
    EdtAddressA = AddEdit("EdtAddressA", LblAddressA, "LblAddressA", 50);
    EdtAddressL = AddEdit("EdtAddressL", LblAddressL, "LblAddressL", 50);
    EdtContactA = AddEdit("EdtContactA", LblContactA, "LblContactA", 30);
    EdtContactL = AddEdit("EdtContactL", LblContactL, "LblContactL", 30);
    EdtTaxFile = AddEdit("EdtTaxFile", LblTaxFile, "LblTaxFile", 20);
    BtnAddress = new QPushButton(GroupBox1);
    BtnAddress->setObjectName(QStringLiteral("BtnAddress"));
    FGrid->addWidget(BtnAddress, FNextRow++, 1);
    connect(BtnAddress, &QPushButton::clicked, this, [this] { AddressClick(); });
    LblNationalAddress = new QLabel(GroupBox1);
    LblNationalAddress->setObjectName(QStringLiteral("LblNationalAddress"));
    LblNationalAddress->setWordWrap(true);
    FGrid->addWidget(LblNationalAddress, FNextRow++, 1);
    // Remembers the row below the common controls. The customer window sets FNextRow back to 0 to
    // fill the columns on the right, and needs this value to put its check boxes under the left
    // ones.
    FSharedRows = FNextRow;
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
}

TMyEdit *TSale_FrmPartyBase::AddEdit(const char *Name, QLabel *&Label, const char *LabelName, int MaxLen, int Column)
{
    Label = new QLabel(GroupBox1);
    Label->setObjectName(QLatin1String(LabelName));
    auto *e = new TMyEdit(GroupBox1);
    e->setObjectName(QLatin1String(Name));
    e->setMaxLength(MaxLen);
    e->setMinimumWidth(220);
    Label->setBuddy(e);
    // Column 0 starts a new grid row; another column goes beside the edit added last. Each column
    // takes two grid columns, label and edit, so Column 1 lands in grid columns 2 and 3.
    const int row = Column == 0 ? FNextRow++ : FNextRow - 1;
    FGrid->addWidget(Label, row, Column * 2);
    FGrid->addWidget(e, row, Column * 2 + 1);
    return e;
}

QCheckBox *TSale_FrmPartyBase::AddCheck(const char *Name, int Row, int Column)
{
    auto *c = new QCheckBox(GroupBox1);
    c->setObjectName(QLatin1String(Name));
    FGrid->addWidget(c, Row, Column);
    return c;
}

// Call it once the derived constructor has made ChkCust, ChkSupp, ChkDeleted and ChkSystem, since
// their pointers are handed over here. The windows add their own fields to the same bounder
// afterwards.
void TSale_FrmPartyBase::BindCommon()
{
    Bounder1->AddItem(EdtId, fCustId);
    Bounder1->AddItem(EdtCode, fCustCode);
    Bounder1->AddItem(EdtNameA, fCustNameA);
    Bounder1->AddItem(EdtNameL, fCustNameL);
    Bounder1->AddItem(EdtPhone, fCustPhone);
    Bounder1->AddItem(EdtFax, fCustFax);
    Bounder1->AddItem(EdtEmail, fCustEmail);
    Bounder1->AddItem(EdtAddressA, fCustAddressA);
    Bounder1->AddItem(EdtAddressL, fCustAddressL);
    Bounder1->AddItem(EdtContactA, fContactPersonA);
    Bounder1->AddItem(EdtContactL, fContactPersonL);
    Bounder1->AddItem(ChkCust, fIsCustomer);
    Bounder1->AddItem(ChkSupp, fIsSupplier);
    Bounder1->AddItem(ChkDeleted, fDeleted);
    Bounder1->AddItem(ChkSystem, fIsSystem);
    Bounder1->AddItem(EdtTaxFile, fTaxFile);
    SetBounder(Bounder1);
}

// Refreshes what the binding does not reach: the list of custom lines and the address label. The
// system mark is disabled again at every move, so the user sees it but cannot change it.
void TSale_FrmPartyBase::Table1RecordMoved()
{
    FCustomData = SplitLines(Table1->GetFieldValue(fCustomData).toString());
    ChkSystem->setEnabled(false);
    ShowNationalAddress();
}

void TSale_FrmPartyBase::NewRecordDefaults()
{
    FCustomData.clear();
}

// Prepares the window for adding one party. FSaved is cleared first, so that an earlier save is
// not taken for this one. If the table opened empty, ShowFirstRow has already started a new record
// and a second DoNew is left out.
void TSale_FrmPartyBase::ResetToNew()
{
    FSaved = false;
    if (Table1->Active() && !IsNewRecord())
        DoNew();
}

// The system mark is read from its bound check box, which the user cannot change, and the refusal
// comes before the base class does anything.
bool TSale_FrmPartyBase::DoDelete()
{
    if (ChkSystem->isChecked()) {
        MsgWarn(masterdata::GText(QStringLiteral("MsgCantDelSystem"), QStringLiteral("A system record cannot be deleted"),
                                  QStringLiteral("لا يمكن حذف سجل من سجلات النظام")));
        return false;
    }
    return TFrmSingleTable::DoDelete();
}

// The address label is not a bound control, so it is written again after the base class has undone
// the edit.
void TSale_FrmPartyBase::DoUndo()
{
    TFrmSingleTable::DoUndo();
    ShowNationalAddress();
}

// The base class knows nothing of FCustomData, so its lines are compared with the row's text here.
// The stored text goes through the same split and join, so "GLN=5\r\n" in the row and the line
// "GLN=5" in the list count as equal.
bool TSale_FrmPartyBase::IsModified()
{
    if (TFrmSingleTable::IsModified())
        return true;
    return Table1->Active() && JoinLines(FCustomData) != JoinLines(SplitLines(Table1->GetFieldValue(fCustomData).toString()));
}

// Does nothing here: the customer and supplier windows each call FindParty with their own kind.
void TSale_FrmPartyBase::DoFind() {}

// A pop-up is there to add a party, so it does not search. In the full windows a picked party is
// accepted in any case, but the window moves only when the opened table holds that id; otherwise
// the current record stays.
void TSale_FrmPartyBase::FindParty(bool Customer)
{
    if (FPopup)
        return;
    auto picked = [this](TBaseSearchResult *Item, bool &Accept) {
        Accept = true;
        const qint64 row = Table1->Find(fCustId, QVariant(qint64(Item->GetId())));
        if (row >= 0)
            GotoRecord(row);
    };
    if (Customer)
        SearchForCustomer(this, false, picked);
    else
        SearchForSupplier(this, false, picked);
}

// The account is linked after the row is stored, because a new party's id is known only then. A
// failed link shows its own message and still returns true, as the party itself is saved.
// AfterSaved comes last since it closes a pop-up.
bool TSale_FrmPartyBase::SaveParty(int MainType)
{
    if (!TFrmSingleTable::DoSave())
        return false;
    LinkAccount(MainType);
    AfterSaved();
    return true;
}

// Call it at the end of FormCreate. The common edits come first in the tab order and the window's
// own controls follow in the order given. The language lists sort the edits into Arabic and Latin
// ones; a pop-up also loses its button bar.
void TSale_FrmPartyBase::FinishCreate(const QList<QWidget *> &MoreTabs)
{
    AddTabControls(QList<QWidget *>{EdtCode, EdtNameA, EdtNameL, EdtPhone, EdtFax, EdtEmail, EdtAddressA, EdtAddressL,
                                    EdtContactA, EdtContactL, EdtTaxFile}
                   + MoreTabs);
    AddLangControls(loArabic, {EdtNameA, EdtAddressA, EdtContactA});
    AddLangControls(loLatin, {EdtCode, EdtNameL, EdtAddressL, EdtContactL, EdtEmail, EdtPhone, EdtFax});
    if (FPopup)
        if (QWidget *bar = ButtonsPanel())
            bar->hide();
    ShowRecordStatus();
}

// If the table did not open, the window stays without a record, which is why other methods ask
// Table1->Active() first. With rows, the controls and the unbound parts are filled explicitly
// after the move; without rows a new record is started.
void TSale_FrmPartyBase::ShowFirstRow(bool Opened)
{
    if (!Opened)
        return;
    Bounder1->SetEnabled(true);
    if (Table1->GetRowCount() > 0) {
        DoMove(3);
        Bounder1->PutData();
        Table1RecordMoved();
    } else {
        DoNew();
    }
    RefreshCode();
}

// Writes the fields that no control is bound to, so it must run before the base class saves.
// MainType is 1 for a customer and 2 for a supplier. A blank address is replaced by the empty
// address text, while the "{}" of a new customer is not blank and stays.
void TSale_FrmPartyBase::PutCommonFields(int MainType)
{
    Table1->SetFieldValue(fCustMainType, MainType);
    Table1->SetFieldValue(fCustomData, JoinLines(FCustomData));
    const QVariant addr = Table1->GetFieldValue(fFullAddress);
    if (!addr.isValid() || addr.toString().isEmpty())
        Table1->SetFieldValue(fFullAddress, EmptyAddress());
}

bool TSale_FrmPartyBase::CheckTextLengths()
{
    // The edits stop typing at the window's own lengths; this catches a column that holds
    // less (a company database made with narrower columns), before anything is written.
    QList<TTextField> texts;
    QList<QLineEdit *> edits;
    const QList<QPair<TMyEdit *, const char *>> bound{
        {EdtCode, "CustCode"},         {EdtNameA, "CustNameA"},       {EdtNameL, "CustNameL"},
        {EdtPhone, "CustPhone"},       {EdtFax, "CustFax"},           {EdtEmail, "CustEmail"},
        {EdtAddressA, "CustAddressA"}, {EdtAddressL, "CustAddressL"}, {EdtContactA, "ContactPersonA"},
        {EdtContactL, "ContactPersonL"}, {EdtTaxFile, "TaxFile"}};
    // The two lists are filled in step, so the index that FirstTooLongText returns for a text also
    // finds the edit to focus. A negative index means that every text fits.
    for (const auto &[e, col] : bound) {
        texts << TTextField{QLatin1String(col), e->text(), FieldLabel(e)};
        edits << e;
    }
    QString caption;
    int limit = 0;
    const int i = FirstTooLongText(Table1->DbEngine(), QStringLiteral("sal_customers"), texts, &caption, &limit);
    if (i < 0)
        return true;
    // The placeholders are filled by hand: with the caption "Phone" and a limit of 10 the message
    // reads "Phone" takes at most 10 characters.
    MsgError(FormMsg(this, QStringLiteral("ErrTextTooLong"), "\"%s\" takes at most %d characters",
                     "\"%s\" يقبل %d حرفا على الأكثر")
                 .replace(QStringLiteral("%s"), caption)
                 .replace(QStringLiteral("%d"), QString::number(limit)));
    edits[i]->setFocus();
    return false;
}

// Keeps customers and suppliers from sharing a code. An empty code passes, and so does a new
// record whose code is given automatically. The user is told whose code it is and is offered a
// free one.
bool TSale_FrmPartyBase::CheckCodeOfOtherKind(int MainType)
{
    const QString code = EdtCode->text().trimmed();
    if (code.isEmpty() || (IsAutoCode() && IsNewRecord()) || !Table1->Active())
        return true;
    TDbObject db(Table1->DbEngine());
    // A stored party whose code is unchanged passes, even if a party of the other kind has the
    // same code. Otherwise such a row could not be saved for an unrelated change, such as a new
    // phone number.
    if (!IsNewRecord()) {
        const QVariant stored = db.GetValue(
            QStringLiteral("SELECT CustCode FROM sal_customers WHERE CustId=%1").arg(EdtId->text().toUInt()));
        if (stored.isValid() && stored.toString().trimmed() == code)
            return true;
    }
    const QString owner = TBaseCustomer::OtherKindCodeOwner(&db, MainType, code);
    if (owner.isEmpty())
        return true;
    const bool customer = MainType == cmtCustomer;
    // NewCode supplies the suggestion in the message (%3). The edit keeps what was typed,
    // selected, so the next key replaces it.
    QString free;
    NewCode(free);
    MsgError((customer ? masterdata::GText(QStringLiteral("CustCodeIsSupplier"),
                                           QStringLiteral("The code \"%1\" is the supplier \"%2\"'s: a customer never "
                                                          "takes a supplier's code, so that a document typed with it "
                                                          "finds its own party. Type another code, such as %3."),
                                           QStringLiteral("الكود \"%1\" هو كود المورد \"%2\": لا يأخذ العميل كود مورد، "
                                                          "حتى يجد المستند الذي يُكتب فيه الطرف الذي يعنيه. أدخل كوداً "
                                                          "آخر، مثل %3."))
                       : masterdata::GText(QStringLiteral("SuppCodeIsCustomer"),
                                           QStringLiteral("The code \"%1\" is the customer \"%2\"'s: a supplier never "
                                                          "takes a customer's code, so that a document typed with it "
                                                          "finds its own party. Type another code, such as %3."),
                                           QStringLiteral("الكود \"%1\" هو كود العميل \"%2\": لا يأخذ المورد كود عميل، "
                                                          "حتى يجد المستند الذي يُكتب فيه الطرف الذي يعنيه. أدخل كوداً "
                                                          "آخر، مثل %3.")))
                 .arg(code, owner, free));
    EdtCode->setFocus();
    EdtCode->selectAll();
    return false;
}

// An empty number passes, as does a well formed one, and a malformed one passes when the party's
// address is outside the Kingdom. The address comes from the row, where AddressClick puts it, so a
// country chosen there counts before the record is saved.
bool TSale_FrmPartyBase::CheckVatNumberForm()
{
    const QString vat = EdtTaxFile->text().trimmed();
    if (vat.isEmpty() || TBaseCustomer::ValidateTaxNo(vat)
        || !TBaseCustomer::InKingdom(Table1->Active() ? Table1->GetFieldValue(fFullAddress).toString() : QString()))
        return true;
    MsgError(TBaseCustomer::TaxNoMalformedText(vat)
             + QLatin1Char('\n')
             + masterdata::GText(QStringLiteral("VatNumberAbroad"),
                                 QStringLiteral("If it is outside the Kingdom, give its country under Address details, "
                                                "and its number is kept as typed."),
                                 QStringLiteral("وإن كان خارج المملكة فحدد دولته في تفاصيل العنوان، فيُحفظ رقمه كما "
                                                "كُتب.")));
    EdtTaxFile->setFocus();
    return false;
}

// Gives a saved party its ledger account when the setting "LinkedWithAccount" is "1". Nothing is
// undone on failure: the party stays stored, and both error results and exceptions end in one
// message.
void TSale_FrmPartyBase::LinkAccount(int MainType)
{
    if (TradeSetting(QStringLiteral("LinkedWithAccount")) != QLatin1String("1"))
        return;
    // A party just added has its id in LastAddNewId_; for a changed one that is 0 and the row's
    // own id is used.
    const qint64 id = LastAddNewId_ != 0 ? LastAddNewId_ : Table1->GetFieldValue(fCustId).toLongLong();
    TAbstractDbEngine *e = Table1->DbEngine();
    bool failed = false;
    QString failure;
    try {
        if (MainType == 1) {
            // False also means "nothing new to link": the account is looked for afterwards.
            const bool linked = SalesEngine::CheckCustLink(id, EdtCode->text(), EdtNameA->text(), EdtNameL->text(), 1);
            bool enabled = false;
            int defAcc = 0, mode = 0;
            GetCustAccLinkData(enabled, defAcc, mode, 1);
            // Three things together make a failure: linking is enabled, nothing was linked now,
            // and no account is found. A customer linked earlier gives linked = false but a
            // nonzero account, so no message appears.
            failed = enabled && !linked && GetCustLinkedAcc(id, 1) == 0;
        } else {
            // For a supplier a false answer is taken as a failure directly, without looking for an
            // existing account.
            failed = !SalesEngine::CheckSuppLink(id, EdtCode->text(), EdtNameA->text(), EdtNameL->text());
        }
        if (failed && e)
            failure = e->ErrorMsg();
    } catch (const std::exception &ex) {
        failed = true;
        failure = QString::fromUtf8(ex.what());
    }
    if (!failed)
        return;
    // The party is saved; the user learns that its ledger account still needs attention.
    MsgError(masterdata::GText(QStringLiteral("MsgPartyAccLinkFailed"),
                               QStringLiteral("The record was saved, but its ledger account could not be made:"),
                               QStringLiteral("تم الحفظ، ولكن تعذر إنشاء الحساب المرتبط في دليل الحسابات:"))
             + (failure.isEmpty() ? QString() : QLatin1Char('\n') + failure));
}

void TSale_FrmPartyBase::closeEvent(QCloseEvent *e)
{
    // The pop-up is a dialog: closing it without saving adds nobody, which is no change to ask
    // about.
    if (FPopup) {
        TBaseForm::closeEvent(e);
        return;
    }
    TFrmSingleTable::closeEvent(e);
}

// FSaved is set before closing because AddParty reads it once the modal run ends; that is how it
// tells a save from a plain close. The full windows stay open.
void TSale_FrmPartyBase::AfterSaved()
{
    if (!FPopup)
        return;
    FSaved = true;
    close();
}

// The chosen address goes into the row's field and reaches the database with the next save. A
// cancelled dialog leaves the field alone.
void TSale_FrmPartyBase::AddressClick()
{
    if (!Table1->Active())
        return;
    TAddressEditDlg dlg;
    dlg.SetAddress(Table1->GetFieldValue(fFullAddress).toString());
    if (dlg.Execute())
        Table1->SetFieldValue(fFullAddress, dlg.GetAddress());
    ShowNationalAddress();
}

// Shows the row's address in one line. Without an open table the address stays empty and the label
// says that none is registered.
void TSale_FrmPartyBase::ShowNationalAddress()
{
    TAddress address;
    if (Table1->Active())
        address.SetJsonText(Table1->GetFieldValue(fFullAddress).toString());
    const auto part = [&address](const char *Member) {
        return address.GetPropText(QLatin1String(Member)).trimmed();
    };
    const bool arabic = FLang == loArabic;
    // As an address is written in the Kingdom: the building number and the street, the
    // district, the city with its postal code, the additional number, the country.
    QStringList parts;
    // Number with street and city with postal code are joined by a space and trimmed, so if one of
    // the two is missing no stray space remains: "1234" with no street gives "1234". Empty parts
    // are skipped, so no two separators meet.
    for (const QString &p : {(part("BuildingNumber") + QLatin1Char(' ') + part("StreetName")).trimmed(),
                             part("CitySubdivisionName"),
                             (part("CityName") + QLatin1Char(' ') + part("PostalZone")).trimmed(),
                             part("PlotIdentification"), part("CountrySubentity"), part("CountryId")})
        if (!p.isEmpty())
            parts << p;
    const QString heading = arabic ? QStringLiteral("العنوان الوطني: ") : QStringLiteral("National address: ");
    LblNationalAddress->setText(heading + (parts.isEmpty() ? (arabic ? QStringLiteral("غير مسجل")
                                                                      : QStringLiteral("none"))
                                                           : parts.join(arabic ? QStringLiteral("، ")
                                                                               : QStringLiteral(", "))));
}

// Answers a report's field number with a text from the controls, so typed but unsaved values are
// printed too. 1102 and 1105 give the name and address in the window's language, 1167 and 1164
// those in the other one. The numbers from 1204 on give captions. A number not listed gives an
// empty text, so a derived window handles its own first and then asks here.
QString TSale_FrmPartyBase::RepReadTextField(int FieldId)
{
    const bool ar = IsArabicForm(this);
    switch (FieldId) {
    case 1101: return EdtCode->text();
    case 1102: return ar ? EdtNameA->text() : EdtNameL->text();
    case 1103: return EdtNameA->text();
    case 1104: return EdtNameL->text();
    case 1105: return ar ? EdtAddressA->text() : EdtAddressL->text();
    case 1106: return EdtAddressA->text();
    case 1107: return EdtAddressL->text();
    case 1109: return EdtFax->text();
    case 1110: return EdtEmail->text();
    case 1112: return EdtTaxFile->text();
    case 1115: return EdtContactA->text();
    case 1116: return EdtContactL->text();
    case 1164: return ar ? EdtAddressL->text() : EdtAddressA->text();
    case 1167: return ar ? EdtNameL->text() : EdtNameA->text();
    case 1168: return EdtPhone->text();
    case 1170: return QLatin1Char('*') + EdtCode->text() + QLatin1Char('*');
    case 1204: return LblCode->text();
    case 1205: return LblNameA->text();
    case 1206: return LblAddressA->text();
    case 1233: return LblPhone->text();
    case 1264: return LblFax->text();
    default: return QString();
    }
}

// Fills at most the first three columns and leaves further ones as they are; fewer are fine too.
// The field index counts up from fCustCode, so columns 0, 1 and 2 show fields 2, 3 and 4: the
// code, the Arabic name and the Latin name.
void TSale_FrmPartyBase::GetRepData(QList<TRepColumn> &Cols)
{
    const QLabel *labels[] = {LblCode, LblNameA, LblNameL};
    const int widths[] = {2, 5, 5};
    const int align[] = {0, 1, 0};
    for (int i = 0; i < Cols.size() && i < 3; ++i) {
        Cols[i].Width = widths[i];
        Cols[i].FieldIndex = fCustCode + i;
        Cols[i].Alignment = align[i];
        Cols[i].Caption = labels[i]->text();
    }
}

// Captions are found by object name, so renaming a control means changing its entry here. The
// address label is not in the table because its text is built from the row, and it is written anew
// in the current language.
void TSale_FrmPartyBase::ApplyCommonTexts()
{
    ApplyFormTexts(this, FLang,
                   {{"LblCode", "Code", "الكود"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"},
                    {"LblPhone", "Phone", "الهاتف"},
                    {"LblFax", "Fax", "الفاكس"},
                    {"LblEmail", "E-mail", "البريد الإلكتروني"},
                    {"LblAddressA", "Arabic address", "العنوان العربي"},
                    {"LblAddressL", "Latin address", "العنوان اللاتيني"},
                    {"LblContactA", "Contact (Arabic)", "الشخص المسؤول (عربي)"},
                    {"LblContactL", "Contact (Latin)", "الشخص المسؤول (لاتيني)"},
                    {"LblTaxFile", "VAT number", "الرقم الضريبي"},
                    {"BtnAddress", "Address details", "تفاصيل العنوان"},
                    {"ChkDeleted", "Deleted", "تم حذفه"},
                    {"ChkSystem", "System", "نظام"}});
    ShowNationalAddress();
}

// ---- customers --------------------------------------------------------------------------------

TSale_FrmCusts::TSale_FrmCusts(QWidget *AOwner) : TSale_FrmPartyBase(AOwner, 10)
{
    setObjectName(QStringLiteral("Sale_FrmCusts"));
    setWindowTitle(QStringLiteral("ملف العملاء"));
    const int top = 0;
    auto addCombo = [this](const char *Name, QLabel *&Label, const char *LabelName) {
        Label = new QLabel(GroupBox1);
        Label->setObjectName(QLatin1String(LabelName));
        QComboBox *c = MakeCombo(GroupBox1, Name);
        Label->setBuddy(c);
        const int row = FNextRow++;
        FGrid->addWidget(Label, row, 2);
        FGrid->addWidget(c, row, 3);
        return c;
    };
    // The base constructor has moved FNextRow past the common edits. Starting again at the top
    // places the customer's own fields beside them, in grid columns 2 and 3.
    FNextRow = top;
    CmbTypes = addCombo("CmbTypes", LblTypes, "LblTypes");
    CmbBranches = addCombo("CmbBranches", LblBranches, "LblBranches");
    CmbMan = addCombo("CmbMan", LblMan, "LblMan");
    CmbRegion = addCombo("CmbRegion", LblRegion, "LblRegion");
    cmbPriceList = addCombo("cmbPriceList", LblPriceList, "LblPriceList");
    CmbPriceList2 = addCombo("CmbPriceList2", LblPriceList2, "LblPriceList2");
    auto addNumber = [this](auto *Edit, const char *Name, QLabel *&Label, const char *LabelName) {
        Edit->setObjectName(QLatin1String(Name));
        Label = new QLabel(GroupBox1);
        Label->setObjectName(QLatin1String(LabelName));
        Label->setBuddy(Edit);
        const int row = FNextRow++;
        FGrid->addWidget(Label, row, 2);
        FGrid->addWidget(Edit, row, 3);
        return Edit;
    };
    EdtDiscount = addNumber(new TMyFloatEdit(GroupBox1), "EdtDiscount", LblDiscount, "LblDiscount");
    EdtDeptLimit = addNumber(new TMyFloatEdit(GroupBox1), "EdtDeptLimit", LblDeptLimit, "LblDeptLimit");
    EdtAllowanceDays = addNumber(new TMyIntEdit(GroupBox1), "EdtAllowanceDays", LblAllowanceDays, "LblAllowanceDays");
    EdtPersonalCode = addNumber(new TMyIntEdit(GroupBox1), "EdtPersonalCode", LblPersonalCode, "LblPersonalCode");
    EdtIdentityNo = new TMyEdit(GroupBox1);
    addNumber(EdtIdentityNo, "EdtIdentityNo", LblIdentityNo, "LblIdentityNo");
    EdtIdentityNo->setMaxLength(30);
    LblGroups = new QLabel(GroupBox1);
    LblGroups->setObjectName(QStringLiteral("LblGroups"));
    LstGroups = new TMyCheckListBox(GroupBox1);
    LstGroups->setObjectName(QStringLiteral("LstGroups"));
    LstGroups->setMaximumHeight(110);
    LblGroups->setBuddy(LstGroups);
    {
        // The list covers three grid rows while FNextRow moves on by one, so a control added after
        // it in these columns must first skip the other two.
        const int row = FNextRow++;
        FGrid->addWidget(LblGroups, row, 2);
        FGrid->addWidget(LstGroups, row, 3, 3, 1);
    }
    // The hidden edit is what the binding sees of the groups: it holds the mask as a decimal
    // number. LstGroups is not bound, and the two are kept in step by GroupsToEdit and
    // EdtGroupsChange.
    EdtGroups = new TMyEdit(GroupBox1);
    EdtGroups->setObjectName(QStringLiteral("EdtGroups"));
    EdtGroups->hide();
    ChkCust = AddCheck("ChkCust", FSharedRows, 1);
    ChkSupp = AddCheck("ChkSupp", FSharedRows + 1, 1);
    ChkDeleted = AddCheck("ChkDeleted", FSharedRows + 2, 1);
    ChkSystem = AddCheck("ChkSystem", FSharedRows + 3, 1);
    BtnSetCash = new QPushButton(GroupBox1);
    BtnSetCash->setObjectName(QStringLiteral("BtnSetCash"));
    FGrid->addWidget(BtnSetCash, FSharedRows + 4, 1);
    connect(BtnSetCash, &QPushButton::clicked, this, [this] { BtnSetCashClick(); });

    BindCommon();
    Bounder1->AddItem(CmbTypes, fCustTypeId);
    Bounder1->AddItem(cmbPriceList, fPListId);
    Bounder1->AddItem(CmbPriceList2, fPListIdMin);
    Bounder1->AddItem(EdtDiscount, fDiscountPerc);
    Bounder1->AddItem(EdtDeptLimit, fDeptLimit);
    Bounder1->AddItem(EdtAllowanceDays, fAllowanceDays);
    Bounder1->AddItem(CmbBranches, fBranchId);
    Bounder1->AddItem(EdtIdentityNo, fIdentityNo);
    Bounder1->AddItem(CmbRegion, fRgnId);
    Bounder1->AddItem(EdtGroups, fCustGroups);
    Bounder1->AddItem(EdtPersonalCode, fPersonalCode);
    Bounder1->AddItem(CmbMan, fSalesmanId);
    // A party of every branch keeps 0, the one value every branch condition reads; rows an
    // older program stored with -1 show as every branch too.
    Bounder1->OnBoundPut = [this](QWidget *C, QVariant &V) {
        if (C == CmbBranches && V.toString().toLongLong() < 0)
            V = 0;
        // A row without a group value shows as 0, which is no group ticked.
        if (C == EdtGroups && !V.isValid())
            V = 0;
    };
    // An emptied number is stored as 0, so these columns do not receive an empty text.
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if ((C == EdtDiscount || C == EdtDeptLimit || C == EdtAllowanceDays || C == EdtPersonalCode || C == EdtGroups)
            && V.toString().trimmed().isEmpty())
            V = 0;
    };
    // This is textChanged and not textEdited because the edit is hidden: its text is set by the
    // program, as when another row is shown, and the ticks must follow.
    connect(EdtGroups, &QLineEdit::textChanged, this, [this] { EdtGroupsChange(); });
    LstGroups->OnClickCheck = [this](QObject *) { GroupsToEdit(); };
    // The activated signal comes from the user's choice alone. Setting the branch in code, as
    // LangChanged does, therefore does not clear the salesman.
    connect(CmbBranches, &QComboBox::activated, this, [this] { CmbBranchesChange(); });
    SetAuoCodeSetting(QStringLiteral("AutoCodeCustomer"));
}

void TSale_FrmCusts::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3004;
    ADesignLang = loArabic;
}

void TSale_FrmCusts::FillSalesmen(int BranchId)
{
    TSimpleStringList l;
    SalesEngine::LoadList_SalesMen(l, BranchId, 1, true);
    FillComboValues(CmbMan, l);
}

// Refills every list of the window. One scratch list serves them all and is cleared before each
// load, so that entries of one do not run into the next. The price lists are loaded once for both
// combos.
void TSale_FrmCusts::FillLists()
{
    TSimpleStringList l;
    LstGroups->Clear();
    SalesEngine::LoadList_CustGroups(l);
    for (int i = 0; i < l.Count(); ++i)
        LstGroups->AddItem(l.Strings(i), l.GetData(i));
    l.Clear();
    SalesEngine::LoadList_SaleRegions(l);
    FillComboValues(CmbRegion, l);
    l.Clear();
    SalesEngine::LoadList_PriceLists(l);
    FillComboValues(cmbPriceList, l);
    FillComboValues(CmbPriceList2, l);
    l.Clear();
    SalesEngine::LoadList_CustTypes(l);
    FillComboValues(CmbTypes, l);
    if (CmbTypes->count() > 0)
        CmbTypes->setCurrentIndex(0);
    // The user's branches, after "every branch" (0).
    if (AppBaseHelper)
        AppBaseHelper->LoadUserBranches(CmbBranches, false);
    // The entry for every branch is added if the user's branches did not bring a 0 themselves. It
    // goes to the top, where the choice of index 0 finds it.
    if (CmbBranches->findData(0) < 0)
        CmbBranches->insertItem(0, FLang == loArabic ? QStringLiteral("كل الفروع") : QStringLiteral("All branches"), 0);
    // With MultiBranch the salesmen start with those of branch 0 and follow the branch chosen
    // later. Otherwise they are those of the user's own branch, or of 0 when there is no
    // AppBaseHelper.
    if (MultiBranch) {
        FillSalesmen(0);
    } else {
        CmbBranches->setCurrentIndex(0);
        FillSalesmen(AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0);
    }
}

// The order matters: the lists are filled before the table opens so that the first row finds its
// entries in the combos, and the move handler and record set are in place before ShowFirstRow uses
// them.
void TSale_FrmCusts::FormCreate()
{
    TFrmSingleTable::FormCreate();
    FillLists();
    // The button sets the cash customer of the user's own branch, so it is hidden with
    // MultiBranch, and also in a pop-up.
    BtnSetCash->setVisible(!MultiBranch && !FPopup);
    SetNotifyMsgId(MsgCustomerSaved);
    SetBasicData(Table1, EdtCode, fCustCode);
    Table1->RecordMoved = [this](QObject *) { Table1RecordMoved(); };
    Bounder1->SetRecordSet(Table1);
    const bool opened = FPopup ? SalesEngine::OpenTable_CustsPopUp(Table1, 0) : SalesEngine::OpenTable_Custs(Table1, 0);
    // The customer may also be listed among the suppliers.
    ChkSupp->setVisible(true);
    ChkCust->setVisible(false);
    ShowFirstRow(opened);
    FinishCreate({CmbTypes, CmbBranches, CmbMan, CmbRegion, cmbPriceList, CmbPriceList2, EdtDiscount, EdtDeptLimit,
                  EdtAllowanceDays, EdtPersonalCode, EdtIdentityNo});
}

void TSale_FrmCusts::LoadFormStrings()
{
    ApplyCommonTexts();
    ApplyFormTexts(this, FLang,
                   {{"", "Customers", "ملف العملاء"},
                    {"LblTypes", "Customer type", "نوع العميل"},
                    {"LblBranches", "Branch", "الفرع"},
                    {"LblMan", "Salesman", "المندوب"},
                    {"LblRegion", "Region", "المنطقة"},
                    {"LblPriceList", "Price list", "قائمة الأسعار"},
                    {"LblPriceList2", "Lowest price list", "أدنى قائمة أسعار"},
                    {"LblDiscount", "Discount %", "نسبة الخصم"},
                    {"LblDeptLimit", "Credit limit", "حد الائتمان"},
                    {"LblAllowanceDays", "Allowance days", "أيام السماح"},
                    {"LblPersonalCode", "Grouping code", "كود التجميع"},
                    {"LblIdentityNo", "Identity no.", "رقم الهوية"},
                    {"LblGroups", "Groups", "المجموعات"},
                    {"ChkCust", "Customer", "عميل"},
                    {"ChkSupp", "Add to the supplier lists", "اضافة بقوائم الموردين"},
                    {"BtnSetCash", "Set as the branch's cash customer", "تعيين عميل كاش الفرع"}});
    TFrmSingleTable::LoadFormStrings();
}

// Reloads the lists, whose entries may be worded by language, and puts the row's choices back.
// Empty customer types mean that the lists were not filled yet, so there is nothing to reload.
void TSale_FrmCusts::LangChanged()
{
    TFrmSingleTable::LangChanged();
    if (CmbTypes->count() == 0)
        return;
    // The same lists in the new language, the row's choices kept.
    const qint64 branch = GetComboValue(CmbBranches), man = GetComboValue(CmbMan), type = GetComboValue(CmbTypes);
    const qint64 rgn = GetComboValue(CmbRegion), pl = GetComboValue(cmbPriceList), pl2 = GetComboValue(CmbPriceList2);
    const QString groups = EdtGroups->text();
    FillLists();
    SetComboValue(CmbBranches, branch);
    // FillLists has just loaded the salesmen of branch 0. Those of the row's branch must be back
    // before the salesman is chosen again below.
    if (MultiBranch)
        FillSalesmen(int(branch));
    SetComboValue(CmbMan, man);
    SetComboValue(CmbTypes, type);
    SetComboValue(CmbRegion, rgn);
    SetComboValue(cmbPriceList, pl);
    SetComboValue(CmbPriceList2, pl2);
    EdtGroups->setText(groups);
    // Called directly because setText gives no signal when the text is the same as before, and
    // FillLists has emptied the group list. Without this call the ticks would be missing after a
    // change of language.
    EdtGroupsChange();
}

int TSale_FrmCusts::ChosenBranch() const
{
    return int(GetComboValue(CmbBranches));
}

// The salesmen depend on the branch, so the earlier choice is cleared together with the old list.
// If the user picks nobody, DoSave takes the first entry.
void TSale_FrmCusts::CmbBranchesChange()
{
    if (!MultiBranch)
        return;
    FillSalesmen(ChosenBranch());
    CmbMan->setCurrentIndex(-1);
}

// The list gives its mask as hexadecimal text and the edit keeps it in decimal: "A" becomes "10",
// which is the second and the fourth bit.
void TSale_FrmCusts::GroupsToEdit()
{
    // Every bit of the 64 groups is kept: the mask is stored as a whole number.
    EdtGroups->setText(QString::number(HexToInt(LstGroups->GroupListToValue())));
}

// The way back: "10" in the edit becomes "a" for the list. A text that is not a number counts as 0
// and clears the ticks.
void TSale_FrmCusts::EdtGroupsChange()
{
    bool ok = false;
    const quint64 v = EdtGroups->text().trimmed().toULongLong(&ok);
    LstGroups->ValueToGroupList(QString::number(ok ? v : 0, 16));
}

// The branch is chosen first because the salesman and the new code further down are both looked up
// for the chosen branch. Asked before that, they would belong to the branch of the record shown
// earlier.
void TSale_FrmCusts::NewRecordDefaults()
{
    TSale_FrmPartyBase::NewRecordDefaults();
    if (CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
    if (CmbTypes->count() > 0)
        CmbTypes->setCurrentIndex(0);
    EdtGroups->setText(QStringLiteral("0"));
    // The lowest price list allowed starts at the last list: with the first, the sale price
    // itself, every discount given to a new customer was refused.
    if (CmbPriceList2->count() > 0)
        CmbPriceList2->setCurrentIndex(CmbPriceList2->count() - 1);
    // An empty JSON object clears the address of the previous record; the label is not bound and
    // must be refreshed separately.
    Table1->SetFieldValue(fFullAddress, QStringLiteral("{}"));
    ShowNationalAddress();
    // The salesman a new customer of the chosen branch starts with, shown: an empty choice
    // was saved as the list's first salesman, which nobody had seen.
    SetComboValue(CmbMan, TCustomer::BranchFirstSalesmanId(quint32(qMax(0, ChosenBranch()))));
    // The next free code of the branch's customers, the cash customer counted.
    StartNewCode(SalesEngine::NewCustCode(ChosenBranch(), 0));
}

void TSale_FrmCusts::NewCode(QString &Code)
{
    Code = SalesEngine::NewCustCode(ChosenBranch(), 0);
}

// The row's own id goes along with the code and the chosen branch, so the check knows which
// customer is asking.
bool TSale_FrmCusts::CodeTaken(const QString &Code)
{
    return SalesEngine::PartyCodeTaken(1, ChosenBranch(), Code, EdtId->text().toUInt());
}

namespace {

// One check of a customer's number: with its setting on, the number must pass Valid (else
// the message of BadKey), then with the no-repeat setting no other party may have it (else
// DupKey). A failure is shown and the focus goes to the edit.
bool CheckPartyNumber(QLineEdit *Edit, const char *Setting, const char *NoRepeatSetting, bool Valid,
                      const std::function<bool(quint32, const QString &)> &Unique, quint32 Id, const char *BadKey,
                      const char *DupKey)
{
    if (!TradeIsSet(QLatin1String(Setting)))
        return true;
    QString key;
    // The repeat check comes second, so a malformed number is reported as such and no other party
    // is looked up for it. An empty key means that the number passed.
    if (!Valid)
        key = QLatin1String(BadKey);
    else if (TradeIsSet(QLatin1String(NoRepeatSetting)) && !Unique(Id, Edit->text().trimmed()))
        key = QLatin1String(DupKey);
    if (key.isEmpty())
        return true;
    MsgError(masterdata::GText(key));
    Edit->setFocus();
    return false;
}

// Adapts the three repeat checks, which share one signature, to the two arguments CheckPartyNumber
// passes; the database object is given as null.
bool Unique(bool (*Check)(quint32, const QString &, TDbObject *), quint32 Id, const QString &Value)
{
    return Check(Id, Value, nullptr);
}

} // namespace

// FDocHelper's rule decides when there is one. Otherwise the trimmed number needs at least 14
// characters, so 13 fail and so does an empty edit. With the setting "SalCheckCustIdenty" off the
// result is not used.
bool TSale_FrmCusts::ValidateIdenty()
{
    const QString t = EdtIdentityNo->text();
    const bool valid = FDocHelper ? FDocHelper->ValidateIdenty(t) : t.trimmed().size() >= 14;
    return CheckPartyNumber(EdtIdentityNo, "SalCheckCustIdenty", "SalNoRepeatCustIdNo", valid,
                            [](quint32 Id, const QString &V) { return Unique(&TBaseCustomer::ValidateDupIdNo, Id, V); },
                            EdtId->text().toUInt(), "NotfiyCustID", "NotfiyCustIDNoDup");
}

// Works like the identity check, with at least 10 characters as the rule when there is no
// FDocHelper.
bool TSale_FrmCusts::ValidatePhone()
{
    const QString t = EdtPhone->text();
    const bool valid = FDocHelper ? FDocHelper->ValidatePhone(t) : t.trimmed().size() >= 10;
    return CheckPartyNumber(EdtPhone, "SalCheckCustPhone", "SalNoRepeatCustPhone", valid,
                            [](quint32 Id, const QString &V) { return Unique(&TBaseCustomer::ValidateDupPhone, Id, V); },
                            EdtId->text().toUInt(), "NotfiyCustPhone", "NotfiyCustPhoneDup");
}

// The check of the number's form runs whatever the settings say. CheckPartyNumber then adds the
// rules that "SalCheckCustTaxNo" and "SalNoRepeatTaxNo" switch on.
bool TSale_FrmCusts::ValidateTaxNo()
{
    if (!CheckVatNumberForm())
        return false;
    return CheckPartyNumber(EdtTaxFile, "SalCheckCustTaxNo", "SalNoRepeatTaxNo",
                            TBaseCustomer::ValidateTaxNo(EdtTaxFile->text()),
                            [](quint32 Id, const QString &V) { return Unique(&TBaseCustomer::ValidateDupTaxNo, Id, V); },
                            EdtId->text().toUInt(), "NotfiyCustTaxNo", "NotfiyCustTaxNoDup");
}

// Stores the customer after all checks have passed. The typed values are set aside before the
// checks, and every early return after that either restores them or discards them, so that no old
// edit is put into a later record.
bool TSale_FrmCusts::DoSave()
{
    if (SaveRefusedWhileServerAway() || !Table1->Active())
        return false;
    // The checks may read from the server: a connection lost and made again there closes the
    // table and empties the controls, so what was typed is kept first and put back.
    KeepEdit(IsNewRecord());
    // The chain stops at the first failure, so the user sees one message and the focus stays on
    // the edit it speaks of.
    const bool checked = ValidateIdenty() && ValidatePhone() && ValidateTaxNo() && CheckTextLengths();
    // This is asked before the result of the checks: once the table has closed, that result says
    // nothing about the record, and the typed values must come back first.
    if (!Table1->Active()) {
        RestoreEdit();
        if (AppBaseHelper)
            MsgError(AppBaseHelper->SaveLostText(QString()));
        return false;
    }
    if (!checked) {
        // The table is still open and the controls still hold what was typed, so the kept copy is
        // no longer needed.
        FPendingEdit = TPendingEdit();
        return false;
    }
    if (!CheckCodeOfOtherKind(cmtCustomer)) {
        FPendingEdit = TPendingEdit();
        return false;
    }
    // The check box is hidden in this window but bound to the customer flag, so ticking it here is
    // what marks the row as a customer.
    ChkCust->setChecked(true);
    // Combos left without a choice take their first entry. The region is not among them and may
    // stay empty.
    for (QComboBox *c : {cmbPriceList, CmbPriceList2, CmbTypes, CmbBranches, CmbMan})
        FirstIfEmpty(c);
    if (EdtDeptLimit->text().trimmed().isEmpty())
        EdtDeptLimit->setText(QStringLiteral("0"));
    PutCommonFields(1);
    return SaveParty(1);
}

void TSale_FrmCusts::DoFind()
{
    FindParty(true);
}

// Makes the shown customer the cash customer of the user's branch. It does nothing for a record
// without an id or a user without a branch, and asks before it acts. The setting is written at
// once and does not wait for DoSave.
void TSale_FrmCusts::BtnSetCashClick()
{
    const quint32 id = EdtId->text().toUInt();
    const int branch = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    if (id == 0 || branch <= 0)
        return;
    if (MsgBox(BtnSetCash->text() + QLatin1Char('\n') + EdtNameA->text(), {msbYes, msbNo}, msiQuestion) != msbYes)
        return;
    if (!TCustomer::SetDefaultBranchCustomer(quint32(branch), id))
        MsgError(masterdata::GText(QStringLiteral("MsgNotSaved"), QStringLiteral("The record was not saved."),
                                   QStringLiteral("لم يتم حفظ السجل.")));
}

QString TSale_FrmCusts::RepReadTextField(int FieldId)
{
    switch (FieldId) {
    case 1111: return EdtIdentityNo->text();
    case 1265: return LblDiscount->text();
    default: return TSale_FrmPartyBase::RepReadTextField(FieldId);
    }
}

// ---- suppliers --------------------------------------------------------------------------------

TPurch_FrmSuppliers::TPurch_FrmSuppliers(QWidget *AOwner) : TSale_FrmPartyBase(AOwner, 14)
{
    setObjectName(QStringLiteral("Purch_FrmSuppliers"));
    setWindowTitle(QStringLiteral("بيانات الموردون"));
    // The customer type has no visible control here. This hidden edit carries it through the
    // binding, and DoSave sets it to 2.
    EdtCustType = new TMyEdit(GroupBox1);
    EdtCustType->setObjectName(QStringLiteral("EdtCustType"));
    EdtCustType->hide();
    EdtGLN = AddEdit("EdtGLN", LblGLN, "LblGLN", 20);
    ChkCust = AddCheck("ChkCust", FNextRow++, 1);
    // The object name starts with a small c, unlike in the customer window. LoadFormStrings looks
    // it up in that spelling, so the two must change together.
    ChkSupp = AddCheck("chkSupp", FNextRow++, 1);
    ChkDeleted = AddCheck("ChkDeleted", FNextRow++, 1);
    ChkSystem = AddCheck("ChkSystem", FNextRow++, 1);
    BindCommon();
    Bounder1->AddItem(EdtCustType, fCustTypeId);
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if (C == EdtCustType && V.toString().trimmed().isEmpty())
            V = 2;
    };
    // This is textEdited and not textChanged, so only typing writes to the custom lines. Otherwise
    // showing a supplier without a GLN after one that has it would add an empty "GLN=" line, and
    // the untouched record would count as modified.
    connect(EdtGLN, &QLineEdit::textEdited, this, [this] { EdtGLNChange(); });
    SetAuoCodeSetting(QStringLiteral("AutoCodeSupplier"));
}

void TPurch_FrmSuppliers::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 404;
    ADesignLang = loArabic;
}

// The pop-up opens its table by the same call as the customer pop-up. The GLN edit and its label
// are shown only when FAppUsePharma is set.
void TPurch_FrmSuppliers::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetBasicData(Table1, EdtCode, fCustCode);
    Table1->RecordMoved = [this](QObject *) { Table1RecordMoved(); };
    Bounder1->SetRecordSet(Table1);
    const bool opened = FPopup ? SalesEngine::OpenTable_CustsPopUp(Table1, 0) : SalesEngine::OpenTable_Supps(Table1);
    EdtGLN->setVisible(FAppUsePharma);
    LblGLN->setVisible(FAppUsePharma);
    ChkCust->setVisible(false);
    ShowFirstRow(opened);
    FinishCreate({EdtGLN});
}

void TPurch_FrmSuppliers::LoadFormStrings()
{
    ApplyCommonTexts();
    ApplyFormTexts(this, FLang,
                   {{"", "Suppliers", "بيانات الموردون"},
                    {"LblGLN", "GLN", "GLN"},
                    {"ChkCust", "Customer", "عميل"},
                    {"chkSupp", "Supplier", "مورد"}});
    TFrmSingleTable::LoadFormStrings();
}

// The base class must run first: it reloads FCustomData, from which the GLN is read. A supplier
// without that line shows an empty edit.
void TPurch_FrmSuppliers::Table1RecordMoved()
{
    TSale_FrmPartyBase::Table1RecordMoved();
    EdtGLN->setText(LineValue(FCustomData, QStringLiteral("GLN")));
}

// Keeps the typed GLN in the custom lines, where IsModified notices it and PutCommonFields picks
// it up for saving.
void TPurch_FrmSuppliers::EdtGLNChange()
{
    SetLineValue(FCustomData, QStringLiteral("GLN"), EdtGLN->text());
}

void TPurch_FrmSuppliers::NewCode(QString &Code)
{
    Code = SalesEngine::NewSuppCode();
}

void TPurch_FrmSuppliers::NewRecordDefaults()
{
    TSale_FrmPartyBase::NewRecordDefaults();
    // The next free supplier code, the cash supplier (2) counted.
    StartNewCode(SalesEngine::NewSuppCode());
}

bool TPurch_FrmSuppliers::CodeTaken(const QString &Code)
{
    // Suppliers are of every branch.
    return SalesEngine::PartyCodeTaken(2, 0, Code, EdtId->text().toUInt());
}

// Runs the checks from left to right and stops at the first that fails, before any control or
// field is changed. The fields set afterwards mark the row as a supplier.
bool TPurch_FrmSuppliers::DoSave()
{
    if (SaveRefusedWhileServerAway() || !Table1->Active() || !CheckVatNumberForm() || !CheckTextLengths()
        || !CheckCodeOfOtherKind(cmtSupplier))
        return false;
    EdtCustType->setText(QStringLiteral("2"));
    ChkSupp->setChecked(true);
    // A supplier made here is listed with the suppliers only: listed with the customers too,
    // a sale's code or name would find him among them. One kept from before keeps its lists.
    if (IsNewRecord())
        ChkCust->setChecked(false);
    PutCommonFields(2);
    // Branch and salesman have no control in this window, so their fixed values go straight into
    // the row. Branch 0 stands for every branch.
    Table1->SetFieldValue(fBranchId, 0);
    Table1->SetFieldValue(fSalesmanId, 3);
    return SaveParty(2);
}

void TPurch_FrmSuppliers::DoFind()
{
    FindParty(false);
}

QString TPurch_FrmSuppliers::RepReadTextField(int FieldId)
{
    // The same field number gives the discount caption in the customer window, so it is answered
    // here and not in the base class.
    if (FieldId == 1265)
        return LblEmail->text();
    return TSale_FrmPartyBase::RepReadTextField(FieldId);
}

// ---- the pop-ups ------------------------------------------------------------------------------

TSale_FrmCustsPopup::TSale_FrmCustsPopup(QWidget *AOwner) : TSale_FrmCusts(AOwner)
{
    // Set in the constructor because FormCreate already depends on it for the table to open and
    // the button bar to hide. Later it also decides how the window closes and what happens after a
    // save.
    FPopup = true;
}

TPurch_FrmSupplierPopup::TPurch_FrmSupplierPopup(QWidget *AOwner) : TPurch_FrmSuppliers(AOwner)
{
    // FormCreate reads this flag too, so it must be set before that runs.
    FPopup = true;
}

namespace {

// Opens the pop-up of PopupClass when the user may add in the window of RightsClass; true
// with the saved party's id, code and name.
bool AddParty(const QString &RightsClass, const QString &PopupClass, bool Customer, quint32 &Id, QString &Code,
              QString &Name)
{
    // Id, Code and Name are written only after a save; on every false answer they keep what the
    // caller had in them. The right to add is checked against the full window, so the pop-up needs
    // no rights of its own.
    if (!AppBaseHelper)
        return false;
    bool newForm = false;
    QString newName;
    if (!AppBaseHelper->CanUseFormX(RightsClass, newForm, newName, 0)
        || !AppBaseHelper->IsPremAdd(AppBaseHelper->WorkUser().Premission))
        return false;
    // The rights are copied before the pop-up is made and handed to it below.
    const int rights = AppBaseHelper->WorkUser().Premission;
    const TFormClass *cls = FormClasses::Find(PopupClass);
    if (!cls || !cls->Create)
        return false;
    QWidget *w = cls->Create(ApplicationMainForm());
    // The class is found by name, so its real type is tested here. A window of another kind has no
    // Saved or ResetToNew and is deleted unused.
    auto *f = dynamic_cast<TSale_FrmPartyBase *>(w);
    if (!f) {
        delete w;
        return false;
    }
    SetFormClassName(f, PopupClass);
    f->SetPremissions(rights);
    // Closing only hides the pop-up; it is freed here.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->ResetToNew();
    // The guard turns null if the window is destroyed during the modal run. Nothing can be read
    // from it then, so the answer is false.
    QPointer<TSale_FrmPartyBase> guard(f);
    AppBaseHelper->ExecModal(f, ApplicationMainForm());
    if (!guard)
        return false;
    const bool saved = f->Saved();
    if (saved) {
        // A new party's id comes from the insert, or else from the row. A customer whose id is
        // still 0 is looked up by the code, which is read while the window still exists.
        Id = f->LastAddNewId() > 0 ? quint32(f->LastAddNewId()) : f->Table1->GetFieldValue(fCustId).toUInt();
        if (Customer && Id == 0)
            Id = SalesEngine::CustGetId(f->EdtCode->text());
        Code = f->EdtCode->text();
        // The caller gets the Latin name from a Latin window and the Arabic name otherwise.
        Name = f->Lang() == loLatin ? f->EdtNameL->text() : f->EdtNameA->text();
    }
    delete f;
    return saved;
}

} // namespace

bool AddCustomer(quint32 &Id, QString &Code, QString &Name)
{
    return AddParty(QStringLiteral("TSale_FrmCusts"), FFrmCustsPopupClass, true, Id, Code, Name);
}

bool AddSupplier(quint32 &Id, QString &Code, QString &Name)
{
    return AddParty(QStringLiteral("TPurch_FrmSuppliers"), QStringLiteral("TPurch_FrmSupplierPopup"), false, Id, Code,
                    Name);
}

// Must run before AddCustomer or AddSupplier, which find the pop-ups by their registered names.
// The pop-ups are registered with the name of their full window, and the two hooks let other code
// add a party without knowing these windows.
void RegisterCustForms()
{
    RegisterFormClass<TSale_FrmCusts>(QStringLiteral("TSale_FrmCusts"), true);
    RegisterFormClass<TPurch_FrmSuppliers>(QStringLiteral("TPurch_FrmSuppliers"), true);
    RegisterFormClass<TSale_FrmCustsPopup>(QStringLiteral("TSale_FrmCustsPopup"), false, QStringLiteral("TSale_FrmCusts"));
    RegisterFormClass<TPurch_FrmSupplierPopup>(QStringLiteral("TPurch_FrmSupplierPopup"), false,
                                               QStringLiteral("TPurch_FrmSuppliers"));
    // The caller receives the id alone; code and name are dropped. The widget passed in is not
    // used, as AddParty makes the pop-up under the main window.
    FuncAddCustomer = [](QWidget *, quint32 &CustId) {
        QString code, name;
        return AddCustomer(CustId, code, name);
    };
    PurchHooks::FuncAddSupplier = [](quint32 &Id, QString &Code, QString &Name) { return AddSupplier(Id, Code, Name); };
}
