/*
 * Turns a journal entry into text, cell by cell for the line grid and field by field for
 * printouts. The reader serves the entry's lines; the report serves header fields, captions and
 * totals and leaves other codes to its base class. Both cast the base document pointer on each
 * call, so a missing or different document is noticed every time.
 */
#include "accounts/AccDocReader.h"

#include "accounts/AccConsts.h"
#include "accounts/AccDoc.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "documents/attach/DocAttachments.h"
#include "foundation/SimpleStringList.h"

namespace {

// Falls back to the key itself when the helper, the text list or the text is missing, so the cell
// is not left blank.
QString fundAccsText()
{
    QString t;
    if (FDocHelper)
        if (TSimpleStringList *texts = FDocHelper->GetGeneralTexts())
            t = texts->Values(QStringLiteral("sFundAccs"));
    return t.isEmpty() ? QStringLiteral("sFundAccs") : t;
}

} // namespace

QString EntryGridCaption(int Field, TLangOption Lang)
{
    // A standard exception from the cached list ends as an empty caption, so a printout can go on
    // without it.
    try {
        TCacheList *l = CacheManager().GetListByKey(ckAccGridNames);
        TBiRecord *r = l ? l->ItemById(quint32(Field)) : nullptr;
        return r ? r->GetAL(Lang) : QString();
    } catch (const std::exception &) {
        return QString();
    }
}

// ---------------------------------------------------------------- reader

TAccDoc *TAccDocReader::AccDoc() const
{
    return dynamic_cast<TAccDoc *>(FDoc);
}

TEntryDetails *TAccDocReader::GetDocDet() const
{
    TAccDoc *d = AccDoc();
    return d ? d->Items() : nullptr;
}

void TAccDocReader::GetTableText(int Field, int Row, QString &Text)
{
    Text.clear();
    TAccDoc *d = AccDoc();
    TEntryDetails *det = GetDocDet();
    if (!d || !det || Row < 0 || Row >= det->Count())
        return;
    TEntryDetItem *line = det->Items(Row);
    // Tested before the field, so a line without an account shows not even its number; the lines
    // after it still count it, since numbers come from Row.
    if (!line || line->AccId() == 0)
        return;
    const TLangOption lang = d->Lang();
    switch (Field) {
    case egfNo: Text = QString::number(Row + 1); break;
    case egfAccCode: Text = line->AccObj()->GetCode(); break;
    case egfAccName: Text = line->AccObj()->GetAL(lang); break;
    // Sides follow the sign: a line of -250 has ValueM 250 and shows as debit, a line of 250 has
    // ValueD 250 and shows as credit.
    case egfDebit: Text = MoneyFmt(line->ValueM()); break;
    case egfCredit: Text = MoneyFmt(line->ValueD()); break;
    case egfExplain:
        Text = line->Discrip() == QLatin1String(FundAccsExplain) ? fundAccsText() : line->Discrip();
        break;
    case egfReference: Text = line->Reference(); break;
    case egfCostCenter: Text = line->GetCostCenterName(lang); break;
    default: break;
    }
}

void TAccDocReader::GetTableData(int Field, int Row, QVariant &Data)
{
    QString text;
    GetTableText(Field, Row, text);
    Data = text;
}

int TAccDocReader::MapDbFieldToLocalCode(int Code)
{
    // 6104 becomes 3, the debit field; 6109 is past the range and stays 6109.
    return Code >= 6101 && Code <= 6108 ? Code - 6101 : Code;
}

// ---------------------------------------------------------------- report

TAccDoc *TAccDocRep::AccDoc() const
{
    return dynamic_cast<TAccDoc *>(FDoc);
}

int TAccDocRep::GetRowsCount()
{
    TAccDoc *d = AccDoc();
    return d && d->Items() ? d->Items()->Count() : 0;
}

void TAccDocRep::RepReadTextField(int FieldCode, QString &Text)
{
    TAccDoc *d = AccDoc();
    const bool caption = FieldCode >= 2200 && FieldCode <= 3099;
    // Captions need the document too, for its language, so without one every code goes to the base
    // class.
    if (!d || !(caption || (FieldCode >= 6111 && FieldCode <= 6118))) {
        TCustomDocRep::RepReadTextField(FieldCode, Text);
        return;
    }
    Text.clear();
    if (caption) {
        Text = EntryGridCaption(FieldCode - 2200, d->Lang());
        return;
    }
    TDocBasic *h = d->Data();
    switch (FieldCode) {
    case 6111: Text = d->Entry() ? d->Entry()->EntryTypeName() : QString(); break;
    case 6112: Text = h ? h->DocCode() : QString(); break;
    case 6113: Text = h ? h->DocDateStr() : QString(); break;
    case 6114: Text = d->Entry() ? d->Entry()->CurrencyName() : QString(); break;
    case 6115: Text = h ? h->DocNotes() : QString(); break;
    case 6116: {
        auto *att = dynamic_cast<TBaseDocAttachments *>(d->Attachments());
        Text = QString::number(att ? att->Count() : 0);
        break;
    }
    case 6117:
    case 6118:
        // The totals are worked out here: an entry printed without its window (loaded by a
        // report or an opener) has had no sum made since it was loaded.
        if (TEntryDetails *det = d->Items()) {
            // ValueM and ValueD return stored sums, so CheckSum must run first; its result is
            // ignored and an unbalanced entry prints two different totals.
            det->CheckSum();
            Text = MoneyFmt(FieldCode == 6117 ? det->ValueM() : det->ValueD());
        }
        break;
    default: break;
    }
}
