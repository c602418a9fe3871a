#include "accounts/reports/FrmRepGrid.h"

#include "appcore/AppBaseEngine.h"
#include "foundation/BiRecords.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"

namespace {
// The cached list of the currencies.
constexpr quint32 ckCurrencies = 10;
} // namespace

QString TAcc_FrmRepGrid::GetCurrencyName(quint32 CurrencyId) const
{
    TCacheList *list = CacheManager().FindListByKey(ckCurrencies);
    if (!list)
        return QString();
    TBiRecord *rec = list->GetItemById(CurrencyId);
    return rec ? rec->GetAL(Lang()) : QString();
}

void TAcc_FrmRepGrid::RepPrintPage(int Page, bool &Cancel)
{
    Q_UNUSED(Page)
    Cancel = true;
    ChkCanUserPrint(Cancel);
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepGridMem::CreatRepData(const QString &Sql)
{
    return AppBaseEngine ? AppBaseEngine->CreateMemRecordSet(Sql) : nullptr;
}
