/*
 * Copies an account's basic facts out of a cached list, and creates an entry template through the
 * shared template list. Both report failure in their result.
 */
#include "accounts/AccLookup.h"

#include "accounts/AccCacheLists.h"
#include "accounts/AccDoc.h"

TAccLookup LookupAccount(TCacheList *List, quint32 Id)
{
    TAccLookup r;
    // No list, id 0, no record and a record of another type end alike, as not found.
    auto *acc = (List && Id != 0) ? dynamic_cast<TCustomAccount *>(List->ItemById(Id)) : nullptr;
    if (!acc)
        return r;
    r.Found = true;
    r.Code = acc->GetCode();
    r.NatureValue = AccNatureToInt(acc->Nature());
    r.SubCount = acc->SubCount();
    r.CurrencyId = acc->CurrencyId();
    return r;
}

quint32 AddEntryTemplate(TAbstractDbEngine *Engine, const QString &Code, const QString &NameA, const QString &NameL,
                         quint8 EntryTypeId, quint32 CurrencyId, Money Factor)
{
    (void)Engine;
    TEntryTemplateList *list = EntryTemplatesList();
    if (!list)
        return 0;
    TEntryTemplate t;
    t.SetId(0);
    t.SetCode(Code);
    t.SetAL(loArabic, NameA);
    t.SetAL(loLatin, NameL);
    t.SetEntryTypeId(EntryTypeId);
    t.SetCurrencyId(CurrencyId);
    t.SetFactor(Factor);
    // The id is read from the template only after the list has accepted it.
    return list->AddNewTemplate(t) ? t.GetId() : 0;
}
