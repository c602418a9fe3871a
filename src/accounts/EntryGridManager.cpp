/*
 * Binds the lines of a journal entry to an editable grid. The manager's adaptor supplies the cell
 * editors and the entry reader, and the editors work directly on the TEntryDetItem of the current
 * row, with no buffer of their own between cell and line. The way through a row depends on what
 * the line holds at that moment, so a value must be on the line before the next column is asked
 * for. Searching, captions and the lock on posted entries belong to the manager.
 */
#include "accounts/EntryGridManager.h"

#include "accounts/AccConsts.h"
#include "accounts/AccDoc.h"
#include "accounts/AccDocReader.h"
#include "appcore/AppBaseHelper.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ValueHelpers.h"

namespace {

template <class T>
TDocColEditorClass editorClass()
{
    return [](TBaseDocColEditors *Owner, int Field, int Col) { return std::make_unique<T>(Owner, Field, Col); };
}

// The owner is cast without a check, so only editors that belong to a TDocGridEditors may come
// here. The result is null when there is no editor or owner, or when the row object is not an
// entry line; callers must test it.
TEntryDetItem *rowLine(const TBaseDocColEditor *Editor)
{
    auto *eds = Editor ? static_cast<TDocGridEditors *>(Editor->Owner()) : nullptr;
    return eds ? dynamic_cast<TEntryDetItem *>(eds->RowObj()) : nullptr;
}

Money typedMoney(const QVariant &Value)
{
    return Money::fromDouble(Value.toDouble());
}

} // namespace

// ---------------------------------------------------------------- editors

TDocColEditorClass TAccDocDetailsEditors::GetEditorClass(int DbIndex)
{
    // Fields not listed get an empty factory, so they are shown without an editor.
    switch (DbIndex) {
    case egfAccCode: return editorClass<TDetAccCodeEditor>();
    case egfAccName: return editorClass<TDetAccNameEditor>();
    case egfDebit: return editorClass<TDetVmEditor>();
    case egfCredit: return editorClass<TDetVdEditor>();
    case egfExplain: return editorClass<TDetExplainEditor>();
    case egfReference: return editorClass<TDetReferenceEditor>();
    default: return {};
    }
}

TEntryDetItem *TAccDocDetailsEditors::GetRowObj() const
{
    return dynamic_cast<TEntryDetItem *>(RowObj());
}

// Pure decision with no look at the grid: it may name a field that has no editor, which
// GetNextEditableCol then passes over. A null line counts as a line without an account.
int TAccDocDetailsEditors::NextField(int Field, TEntryDetItem *Line) const
{
    const bool hasAcc = Line && Line->AccId() != 0;
    switch (Field) {
    case egfNo: return hasAcc ? NextField(egfAccCode, Line) : egfAccCode;
    // With its account the line goes on to its amount, the debit first.
    case egfAccCode: return hasAcc ? egfDebit : egfAccName;
    // Answering with the same field means "stay here"; GetNextEditableCol relies on this to notice
    // that it can get no further.
    case egfAccName: return hasAcc ? egfDebit : egfAccName;
    // With a debit entered the rule for leaving the credit is applied at once, so the cursor lands
    // on the explanation.
    case egfDebit: return Line && Line->ValueM() == Money() ? egfCredit : NextField(egfCredit, Line);
    case egfCredit: return egfExplain;
    case egfExplain: return egfReference;
    default: return -1;
    }
}

int TAccDocDetailsEditors::GetNextEditableCol(int Col, int Line)
{
    // An index outside the collection, as on the empty row, gives a null line instead of an error.
    TCollectionDocComponent *det = GetDocDet();
    TEntryDetItem *line =
        det && Line >= 0 && Line < det->Count() ? dynamic_cast<TEntryDetItem *>(det->Items(Line)) : nullptr;
    // The grid column gives the field first, but an editor on that column overrides it with its
    // own DbIndex. Without either, there is nowhere to go.
    const TVGridColumn *column = FGrid && FGrid->Columns()->IsValidCol(Col) ? FGrid->Columns()->Items(Col) : nullptr;
    int field = column ? column->FieldIndex() : -1;
    if (TBaseDocColEditor *e = GetItemByCol(Col))
        field = e->DbIndex();
    if (field < 0)
        return -1;
    // A field that the window does not edit passes on to the one after it.
    for (int next = NextField(field, line); next >= 0; next = NextField(next, line)) {
        if (TBaseDocColEditor *e = GetIemByDbIndex(next))
            return e->Col();
        // Ends the search when the rule answers with the field itself. Example: leaving the code
        // without an account gives the name; if the name has no editor, the next round gives the
        // name again, and without this test the loop would never end.
        if (next == field)
            break;
        field = next;
    }
    return -1;
}

TEntryDetItem *TAccGridTextEditor::Line() const
{
    return rowLine(this);
}

TEntryDetItem *TAccGridFloatEditor::Line() const
{
    return rowLine(this);
}

void TDetReferenceEditor::GetDataFromWorkObject()
{
    TEntryDetItem *line = Line();
    SetValue(line ? line->Reference() : QString());
}

// On a row without a line the typed text is dropped.
void TDetReferenceEditor::PutDataToWorkObject()
{
    if (TEntryDetItem *line = Line())
        line->SetReference(Value().toString());
}

void TDetExplainEditor::GetDataFromWorkObject()
{
    TEntryDetItem *line = Line();
    SetValue(line ? line->Discrip() : QString());
}

void TDetExplainEditor::PutDataToWorkObject()
{
    if (TEntryDetItem *line = Line())
        line->SetDiscrip(Value().toString());
}

// The amount cells write only what was typed: Enter on an untouched debit cell of a credit
// line must not clear the credit.
void TDetVmEditor::GetDataFromWorkObject()
{
    TEntryDetItem *line = Line();
    SetValue(line ? line->ValueM().toDouble() : 0.0);
}

// Modified decides, not the amount, so a cell changed to 0 is still written.
void TDetVmEditor::PutDataToWorkObject()
{
    TEntryDetItem *line = Line();
    if (line && Modified())
        line->SetValueM(typedMoney(Value()));
}

void TDetVdEditor::GetDataFromWorkObject()
{
    TEntryDetItem *line = Line();
    SetValue(line ? line->ValueD().toDouble() : 0.0);
}

void TDetVdEditor::PutDataToWorkObject()
{
    TEntryDetItem *line = Line();
    if (line && Modified())
        line->SetValueD(typedMoney(Value()));
}

// Validation also assigns the account: LoadByCode puts it on the line before IsValidEntryAccount
// judges it, so a refused account must be taken off again. An empty code is refused earlier and
// leaves the line as it was.
bool TDetAccCodeEditor::ValidateValue()
{
    const QString code = Value().toString().trimmed();
    if (code.isEmpty())
        return false;
    TEntryDetItem *line = rowLine(this);
    if (!line)
        return false;
    // An unknown code must not leave the line on the account it had before.
    if (!line->LoadByCode(code))
        line->ClearAccount();
    if (line->IsValidEntryAccount())
        return true;
    line->ClearAccount();
    return false;
}

// Found gets pointers to records held by FSearchList, so the caller must not delete them or keep
// them past the next search. The language is set before Load because Load runs the query.
void TDetAccNameEditor::SearchRecords(QList<TBiRecord *> &Found, const QString &Text, TLangOption Lang)
{
    Found.clear();
    // The list's own query does the matching (by the name search setting of the accounts).
    FSearchList.SetLang(Lang);
    FSearchList.Load(Text);
    for (int i = 0; i < FSearchList.Count(); ++i)
        if (TBiRecord *r = FSearchList.GetItems(i))
            Found.append(r);
}

// ---------------------------------------------------------------- manager

TEntryGridManager::TEntryGridManager(TCustomDoc *Doc, TCustomVStringGrid *Grid) : TDocGridManager(Doc, 11, Grid)
{
    try {
        // The list is shared through the cache, so it is loaded only while it is empty.
        FCaptions = CacheManager().GetListByKey(ckAccGridNames);
        if (FCaptions && FCaptions->Count() == 0)
            FCaptions->Load();
    } catch (const std::exception &) {
        // Without the stored captions the columns keep their default captions.
        FCaptions = nullptr;
    }
}

TAccDoc *TEntryGridManager::AccDoc() const
{
    return dynamic_cast<TAccDoc *>(FDoc);
}

std::unique_ptr<TDocGridAdaptor> TEntryGridManager::CreateAdaptor()
{
    return TDocGridAdaptor::Make(
        FDoc, [](TBaseDoc *d) { return std::make_unique<TAccDocDetailsEditors>(d); },
        [](TBaseDoc *d) { return std::make_unique<TAccDocReader>(d); });
}

// The type must stay in step with DoSearchForItems, which ignores parameters of another class.
std::unique_ptr<TSearchParams> TEntryGridManager::CreateSearchParams()
{
    return std::make_unique<TAccItemSearchParams>();
}

bool TEntryGridManager::GetMnuItemData(int MnuId, QString &Caption, std::function<void()> &Handler)
{
    return MnuId == miDelete && TDocGridManager::GetMnuItemData(MnuId, Caption, Handler);
}

void TEntryGridManager::DoSearchForItems(TSearchParams *Params)
{
    auto *params = dynamic_cast<TAccItemSearchParams *>(Params);
    if (FDoSearchForAcc && params)
        FDoSearchForAcc(FGrid ? FGrid->window() : nullptr, *params);
}

bool TEntryGridManager::DoSearchGridItemRow(TCollectionDocChild *Line, const QString &Text)
{
    auto *line = dynamic_cast<TEntryDetItem *>(Line);
    if (!line || Text.isEmpty())
        return false;
    // The star turns the text into a prefix pattern: "12" becomes "12*", which finds 1205 but not
    // 312. Amounts are compared as MoneyFmt writes them, and names only in the document's
    // language.
    const QString pattern = Text + QLatin1Char('*');
    const TLangOption lang = FDoc ? FDoc->Lang() : loArabic;
    const auto match = [&pattern](const QString &Value) { return MyStringComp(Value, pattern, false); };
    if (match(line->AccObj()->GetCode()) || match(line->AccObj()->GetAL(lang)) || match(MoneyFmt(line->ValueD())) ||
        match(MoneyFmt(line->ValueM())) || match(line->Discrip()))
        return true;
    TEntryDetItemCCList &cc = line->CostCenters();
    for (int i = 0; i < cc.Count(); ++i)
        if (TEntryCostCenter *c = cc.Items(i); c && match(c->AccObj()->GetAL(lang)))
            return true;
    return false;
}

// The answer is the same for each field. A document that is not a TAccDoc counts as editable.
bool TEntryGridManager::CanEditCol(int Field)
{
    Q_UNUSED(Field);
    TAccDoc *d = AccDoc();
    return !d || !d->DocIsPosted();
}

// The base class fills in its defaults first; width and alignment are then replaced, and the
// caption only when a stored one exists.
void TEntryGridManager::GetColData(int Field, QString &Caption, Qt::LayoutDirection &BiDiMode,
                                   TVColumnAlignment &Alignment, int &Width)
{
    TDocGridManager::GetColData(Field, Caption, BiDiMode, Alignment, Width);
    // Indexed by field number, so field 1 is 110 wide. A field added up to egfCostCenter needs its
    // width at the same place, or the lookup runs past the array.
    static constexpr int Widths[] = {22, 110, 160, 70, 70, 160, 80, 175};
    if (Field >= 0 && Field <= egfCostCenter)
        Width = Widths[Field];
    switch (Field) {
    case egfAccCode:
        BiDiMode = Qt::LeftToRight;
        Alignment = vcaBidiX;
        break;
    case egfDebit:
    case egfCredit: Alignment = vcaRightJustify; break;
    default: Alignment = vcaBidi; break;
    }
    // Captions are stored with the field number as id; a missing or empty one keeps the base
    // caption.
    if (FCaptions)
        if (TBiRecord *r = FCaptions->ItemById(quint32(Field)))
            if (const QString c = r->GetAL(FDoc ? FDoc->Lang() : loArabic); !c.isEmpty())
                Caption = c;
}
