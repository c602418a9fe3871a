/*
 * Carries eight prescription values, addressed by index 0 to 7, through customers and purchase
 * order lines. A customer keeps them as lines of FCustomData, while an order line keeps them in
 * its properties, where the grid editor writes them and the reader fetches them for display and
 * print. Grid fields and report texts become indexes by subtracting their first number. One range
 * check serves the customers window, the grid cell and the line's own validation. The module,
 * document, details and line classes each create the next, so that order lines hold this kind of
 * properties.
 */
#include "variants/optics/OpticsEngine.h"

#include <QStringList>
#include <QWidget>

#include "controls/MsgBox.h"
#include "documents/CustomModule.h"
#include "documents/DocDetAdaptor.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarRec.h"

// The position is the index used throughout: the captions, the range switch, the grid fields and
// the edits' tags follow this same order. The strings are the keys values are stored under, so a
// renamed key would no longer find values already saved.
const std::array<const char *, OpticsPropCount> OpticsPropName = {"C_IPD", "C_ADD", "L_Sph", "L_Cyl",
                                                                  "L_Axis", "R_Sph", "R_Cyl", "R_Axis"};

namespace {

bool isOpticsField(int FieldIndex)
{
    return FieldIndex >= OpticsFirstField && FieldIndex <= OpticsLastField;
}

QString keyOf(int Index)
{
    // An index outside 0 to 7 gives an empty key, which GetProps answers with an empty text and
    // SetProps ignores.
    return Index >= 0 && Index < OpticsPropCount ? QLatin1String(OpticsPropName[size_t(Index)]) : QString();
}

// A prescription value as a number, typed with Latin or Arabic digits, a point or an Arabic
// decimal comma, and a sign; false for a text that is no number.
bool prescriptionNumber(const QString &Text, double &Value)
{
    QString t;
    for (const QChar c : Text.trimmed()) {
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            t += QChar(u'0' + (c.unicode() - 0x0660));
        else if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)
            t += QChar(u'0' + (c.unicode() - 0x06F0));
        else if (c == QChar(0x066B) || c == QLatin1Char(','))
            t += QLatin1Char('.');
        else if (c == QChar(0x2212))
            t += QLatin1Char('-');
        else
            t += c;
    }
    bool ok = false;
    Value = t.toDouble(&ok);
    return ok && !t.isEmpty();
}

} // namespace

bool OpticsValueOutOfRange(int Index, const QString &Text, QVariantList &Words)
{
    // Sphere and cylinder in dioptres, the axis in degrees; the distance and the addition
    // have no range here.
    struct TRange
    {
        double Low, High;
        const char *LowText, *HighText;
    };
    TRange r{};
    // Indexes 2 to 4 are the left eye and 5 to 7 the right, so each kind of value appears twice,
    // three apart. Indexes 0 and 1 fall to the default.
    switch (Index) {
    case 2:
    case 5: r = {-30, 30, "-30.00", "+30.00"}; break;
    case 3:
    case 6: r = {-15, 15, "-15.00", "+15.00"}; break;
    case 4:
    case 7: r = {0, 180, "0", "180"}; break;
    default: return false;
    }
    double v = 0;
    // Both ends belong to the range: an axis of 180 passes and 181 does not. Words is filled just
    // for a refused value and left alone otherwise.
    if (!prescriptionNumber(Text, v) || (v >= r.Low && v <= r.High))
        return false;
    // The order matters: the four words fill the four %s of the message in turn.
    Words = {OpticsColCaption(OpticsFirstField + Index), Text.trimmed(), QLatin1String(r.LowText),
             QLatin1String(r.HighText)};
    return true;
}

QString OpticsValueRefusal(int Index, const QString &Text)
{
    QVariantList words;
    if (!OpticsValueOutOfRange(Index, Text, words))
        return QString();
    // An empty answer or the id itself means that no text was found for the message, and the
    // built-in wording takes over.
    QString text = TMyErrorList::GetMsgById(QStringLiteral("OpticsValueOutOfRange"));
    if (text.isEmpty() || text == QLatin1String("OpticsValueOutOfRange"))
        text = WorkLang == loArabic ? QStringLiteral("قيمة %s \"%s\" لا يمكن أن تكون: تكون من %s إلى %s.")
                                    : QStringLiteral("The %s \"%s\" cannot be: it runs from %s to %s.");
    return FormatModuleMsg(text, words);
}

// ---- prescriptions ---------------------------------------------------------------------------

QString TMyOpticsDataBase::GetProps(int Index) const
{
    const QString key = keyOf(Index);
    return key.isEmpty() ? QString() : GetValues(key);
}

void TMyOpticsData::SetProps(int Index, const QString &Text)
{
    const QString key = keyOf(Index);
    if (!key.isEmpty())
        SetValues(key, Text);
}

void TMyOpticsDataCust::SetProps(int Index, const QString &Text)
{
    // Goes through InheritedSetValues, unlike the order line's version: this list is built with a
    // null owner, so there is no line to mark as modified.
    const QString key = keyOf(Index);
    if (!key.isEmpty())
        InheritedSetValues(key, Text);
}

// ---- TOpticsCustomer -------------------------------------------------------------------------

void TOpticsCustomer::CreateCustomData()
{
    TCustomer::CreateCustomData();
    FOptics = std::make_unique<TMyOpticsDataCust>();
}

// Refills the object from FCustomData at each call. A value set directly on the returned object
// does not reach FCustomData and is gone at the next call; SetPrescription is the way to change
// one.
TMyOpticsDataCust *TOpticsCustomer::OpticsData()
{
    if (!FOptics)
        FOptics = std::make_unique<TMyOpticsDataCust>();
    // The custom data is loaded, copied and cleared as lines; the object reads them as they
    // are now.
    FOptics->SetText(FCustomData.join(QLatin1Char('\n')));
    return FOptics.get();
}

void TOpticsCustomer::SetPrescription(int Index, const QString &Text)
{
    TMyOpticsDataCust *o = OpticsData();
    // Setting the text already held does not mark the customer as modified.
    if (o->GetProps(Index) == Text)
        return;
    o->SetProps(Index, Text);
    FCustomData = o->Lines().ToStringList();
    SetModified(true);
}

void TOpticsCustomer::GetRepText(int FieldId, QString &Text)
{
    // Every code above the base customer's gives a prescription value (empty past the last).
    if (FieldId >= OpticsFirstRepText) {
        // Code 1254, for example, gives index 3, the left cylinder.
        Text = Prescription(FieldId - OpticsFirstRepText);
        return;
    }
    TCustomer::GetRepText(FieldId, Text);
}

std::unique_ptr<TBiRecord> TOpticsCustomer::NewInstance() const
{
    return Make<TOpticsCustomer>(OwnDb());
}

bool TOpticsCustomer::DoSave()
{
    // The base save comes first because the update below addresses the row by FId; with no
    // database or an id of 0 there is nothing to update and the result is false.
    if (!TCustomer::DoSave())
        return false;
    TDbObject *db = Db();
    if (!db || FId == 0)
        return false;
    const QString sql = MakeUpdateSql(QStringLiteral("sal_customers"), QStringLiteral("CustomData"), QStringLiteral("1"),
                                      QStringLiteral("CustId=%1").arg(FId), {FCustomData.join(QLatin1Char('\n'))});
    return db->ExecuteSimpleQuery(sql) >= 0;
}

// ---- purchase order lines --------------------------------------------------------------------

bool TPurchaseOrderDetItem::CanEditField(int FieldId)
{
    // Answered before the base is asked, so its rules cannot close a prescription column.
    if (isOpticsField(FieldId))
        return true;
    return TPurchDetItem::CanEditField(FieldId);
}

std::unique_ptr<TStoreDetProps> TPurchaseOrderDetItem::CreateProps()
{
    // Optics() casts the properties to TMyOpticsData without a check, so this must go on creating
    // that class or one derived from it.
    return std::make_unique<TMyOpticsData>(this);
}

bool TPurchaseOrderDetItem::DoValidate()
{
    // Stops at the first value out of range, in index order, and the base validation is then not
    // run. The words travel with the error to fill its message.
    for (int i = 0; i < OpticsPropCount; ++i) {
        QVariantList words;
        if (OpticsValueOutOfRange(i, Optics()->GetProps(i), words)) {
            Notify(seOpticsValueOutOfRange, words);
            return false;
        }
    }
    return TPurchDetItem::DoValidate();
}

std::unique_ptr<TCollectionDocChild> TPurchaseOrderDocDetails::GetItemClass(const QVariantList &Values)
{
    // The grid editor and the reader look for this class with dynamic_cast; a line of another
    // class would show empty prescription cells and take no input.
    return std::make_unique<TPurchaseOrderDetItem>(this, Values);
}

std::unique_ptr<TStoreDocDetails> TPurchaseOrderDoc::CreateDetails()
{
    return std::make_unique<TPurchaseOrderDocDetails>(this);
}

// ---- module ----------------------------------------------------------------------------------

void TPurchaseOrderModule::RegisterModuleErrors()
{
    // The name paired with the code is the same id that OpticsValueRefusal looks up, so both
    // routes share one message.
    TPurchaseModule::RegisterModuleErrors();
    TModule::RegisterModuleError(seOpticsValueOutOfRange, QStringLiteral("OpticsValueOutOfRange"));
}

std::unique_ptr<TDoc> TPurchaseOrderModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TPurchaseOrderDoc>(this, DocType);
}

std::unique_ptr<TBaseDocDetAdaptor> TPurchaseOrderModule::CreateAdaptor()
{
    // Hands over two factories, one for the editors that write the prescription and one for the
    // reader that shows it.
    return TBaseDocDetAdaptor::Make(
        TBaseModule::Doc(), [](TBaseDoc *D) { return std::make_unique<TPurchaseOrderGridEditors>(D); },
        [](TBaseDoc *D) { return std::make_unique<TOpticDocDetReader>(D); });
}

// ---- grid ------------------------------------------------------------------------------------

TDocColEditorClass TPurchaseOrderGridEditors::GetEditorClass(int DbIndex)
{
    if (isOpticsField(DbIndex))
        return [](TBaseDocColEditors *Owner, int Index, int Col) -> std::unique_ptr<TBaseDocColEditor> {
            return std::make_unique<TStoreGridPropEditor>(Owner, Index, Col);
        };
    return TSalePurchGridEditors::GetEditorClass(DbIndex);
}

void TStoreGridPropEditor::GetDataFromWorkObject()
{
    auto *line = dynamic_cast<TPurchaseOrderDetItem *>(Line());
    SetValue(line ? line->Optics()->GetProps(DbIndex() - OpticsFirstField) : QString());
}

QWidget *TStoreGridPropEditor::CreateWorkControl(QWidget *Parent)
{
    QWidget *w = TStoreGridTextEditor::CreateWorkControl(Parent);
    if (w)
        w->setLayoutDirection(Qt::LeftToRight);
    return w;
}

bool TStoreGridPropEditor::ValidateValue()
{
    // The check works on the cell's value before PutDataToWorkObject stores it. Field 12 gives
    // index 4, the left axis, so a typed 200 is refused here.
    const QString refused = OpticsValueRefusal(DbIndex() - OpticsFirstField, Value().toString());
    if (refused.isEmpty())
        return true;
    MsgWarn(refused);
    return false;
}

void TStoreGridPropEditor::PutDataToWorkObject()
{
    auto *line = dynamic_cast<TPurchaseOrderDetItem *>(Line());
    // A cell that was opened but not changed writes nothing, since a write would mark the line as
    // modified.
    if (line && GetModified())
        line->Optics()->SetProps(DbIndex() - OpticsFirstField, Value().toString());
}

// Field 15 (the right eye's axis) follows the right cylinder (14), so that a row reads its
// prescription in full.
const std::vector<int> TPurchaseOrderGridManager::DisplayFields = {2,  3,  5,  4,  8,  9,  10, 11, 12, 13, 23, 14, 15,
                                                                   22, 16, 6,  28, 17, 18, 7,  27, 26, 29, 24, 33};
// The order of DisplayFields without 23, 22 and 16, which are shown but not listed for editing.
const std::vector<int> TPurchaseOrderGridManager::EditFields = {2,  3,  5,  4,  8,  9,  10, 11, 12, 13, 14,
                                                                15, 6,  28, 17, 18, 7,  27, 26, 29, 24, 33};

bool TPurchaseOrderGridManager::CanUseCol(int FieldIndex)
{
    return isOpticsField(FieldIndex) || TSalePurchGridManager::CanUseCol(FieldIndex);
}

bool TPurchaseOrderGridManager::CanEditCol(int FieldIndex)
{
    return isOpticsField(FieldIndex) || TSalePurchGridManager::CanEditCol(FieldIndex);
}

void TPurchaseOrderGridManager::SetDisplayFields(const std::vector<int> &Ids)
{
    Q_UNUSED(Ids);
    // Passes the fixed list on to the base whatever the caller gave, so the prescription columns
    // keep their places.
    TSalePurchGridManager::SetDisplayFields(DisplayFields);
}

void TPurchaseOrderGridManager::SetEditFields(const std::vector<int> &Ids)
{
    Q_UNUSED(Ids);
    TSalePurchGridManager::SetEditFields(EditFields);
}

QString TPurchaseOrderGridManager::GetColCaption(int FieldIndex)
{
    if (isOpticsField(FieldIndex))
        return OpticsColCaption(FieldIndex);
    return TSalePurchGridManager::GetColCaption(FieldIndex);
}

std::optional<Qt::LayoutDirection> TPurchaseOrderGridManager::GetColBidiMode(int FieldIndex)
{
    if (isOpticsField(FieldIndex))
        return Qt::LeftToRight;
    return TSalePurchGridManager::GetColBidiMode(FieldIndex);
}

QString OpticsColCaption(int FieldIndex)
{
    static const char *const captions[OpticsPropCount] = {"IPD",   "ADD",   "L Sph", "L Cyl",
                                                          "L Axis", "R Sph", "R Cyl", "R Axis"};
    // The field test also guards the array: field 14 reads captions[6], "R Cyl", and a field
    // outside 8 to 15 never indexes it.
    return isOpticsField(FieldIndex) ? QLatin1String(captions[FieldIndex - OpticsFirstField]) : QString();
}

// ---- reader ----------------------------------------------------------------------------------

QString TOpticDocDetReader::Prescription(int Field, int Row) const
{
    // Missing details, a row outside the list or a line of another class all give an empty text.
    TStoreDocDetails *lines = FDet();
    if (!lines || Row < 0 || Row >= lines->Count())
        return QString();
    auto *line = dynamic_cast<TPurchaseOrderDetItem *>(lines->Items(Row));
    return line ? line->Optics()->GetProps(Field - OpticsFirstField) : QString();
}

void TOpticDocDetReader::GetTableText(int Field, int Row, QString &Text)
{
    if (isOpticsField(Field)) {
        Text = Prescription(Field, Row);
        return;
    }
    TSalePurchDocDetReader::GetTableText(Field, Row, Text);
}

void TOpticDocDetReader::GetTableData(int Field, int Row, QVariant &Data)
{
    // Returns before the base is asked, as in GetTableText, so both give the same text for a
    // prescription field.
    if (isOpticsField(Field)) {
        Data = Prescription(Field, Row);
        return;
    }
    TSalePurchDocDetReader::GetTableData(Field, Row, Data);
}

// ---- opener ----------------------------------------------------------------------------------

QString TDocOpenerPurchaseOrder::GetFormClass() const
{
    // Just document type 403 opens in the optics window; the other types keep the form the base
    // names.
    if (FDocTypeId == 403)
        return QStringLiteral("TOptics_FrmPurchaseOrder");
    return TDocOpenerPurchase::GetFormClass();
}
