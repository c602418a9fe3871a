#pragma once

// The bases of the ledger's grid report windows. They add no fields: the account report
// windows share the currency names of the foreign statements, the print right of the
// window as the test of every printed page, and (for the windows that remove rows after
// reading them) a report whose rows live in memory.

#include "reportengine/forms/RepFormBases.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class TAbstractRecordSet;

class TAcc_FrmRepGrid : public report::TGnrl_FrmBaseRepGrid
{
public:
    using report::TGnrl_FrmBaseRepGrid::TGnrl_FrmBaseRepGrid;

    // The name of a currency of the cached currencies list in the window's language; an
    // unknown id (or no such list) gives an empty text.
    QString GetCurrencyName(quint32 CurrencyId) const;
    // A page prints only for a user who holds the window's print right.
    void RepPrintPage(int Page, bool &Cancel) override;
};

// Its rows are read into memory, so that a window may drop rows after the display.
class TAcc_FrmRepGridMem : public TAcc_FrmRepGrid
{
public:
    using TAcc_FrmRepGrid::TAcc_FrmRepGrid;

    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
};
