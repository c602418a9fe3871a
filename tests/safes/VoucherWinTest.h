#pragma once

// The voucher windows over the safes database: the work safe 1 and bank account 7 chosen,
// VAT at 15 %, the expense client's VAT number, the voucher windows registered with their opener, every notice recorded.

#include <QApplication>
#include <functional>

#include "SafesWinTest.h"
#include "documents/CacheLists.h"
#include "documents/MoneyLists.h"
#include "documents/UserPrompts.h"
#include "documents/forms/DocForm.h"
#include "foundation/ScopedHook.h"
#include "safes/forms/FrmCompDoc.h"
#include "safes/forms/FrmSafeDoc.h"
#include "stores/StoreCacheLists.h"
#include "trade/Customer.h"
#include "trade/SafeOtherSideCustomer.h"

namespace safestest {

class VoucherWinTest : public SafesWinTest
{
protected:
    void SetUp() override
    {
        SafesWinTest::SetUp();
        if (HasFatalFailure())
            return;
        WorkEngine.Install(WorkDbEngine, Engine.get());
        Helper->SetSelectedSafe(int(Safe1));
        Helper->SetSelectedBank(int(Bank7));
        Set(QStringLiteral("VatPercentage"), QStringLiteral("15"));
        // The expense client's VAT number, which a VAT payment takes.
        ASSERT_GE(Exec(QStringLiteral("UPDATE saf_clients SET VatNo='300000000000003' WHERE ClientId=5")), 0);
        DocHelper->ResetDefaultVat();
        TOpenDocList::Reset();
        RegisterSafeDocForms();
        RegisterCompDocForms();
        Notices.Install(UserPrompts().Notify, [this](TUserNoticeKind, const QString &Text) { Shown << Text; });
    }
    void TearDown() override
    {
        TOpenDocList::Reset();
        Notices.Reset();
        WorkEngine.Reset();
        SafesWinTest::TearDown();
    }
    // The window an opener opened (windows of earlier cases may still be open).
    template <class T>
    T *Opened()
    {
        T *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<T *>(w); f && f->isVisible() && f->ExternalOpen() && !IsKept(f))
                found = f;
        if (found)
            Forms.emplace_back(found);
        return found;
    }
    bool IsKept(QWidget *W) const
    {
        for (const auto &f : Forms)
            if (f == W)
                return true;
        return false;
    }
    // The program's working language: windows opened afterwards take it, and the cached lists
    // hold their names in it.
    void UseLanguage(TLangOption Lang) { Env->UseLanguage(Lang); }

    ScopedHook<TAbstractDbEngine *> WorkEngine;
    ScopedHook<std::function<void(TUserNoticeKind, const QString &)>> Notices;
};

} // namespace safestest
