/*
 * Fills a picker window with the safes or bank accounts of one type and hands back the chosen
 * record. Execute sets the type before the window runs, because that step loads the list, and
 * registration puts one static picker behind the shared FSelectSafeByType pointer.
 */
#include "documents/forms/UserSafesX.h"

#include <QComboBox>
#include <QLabel>

#include "appcore/AppBaseHelper.h"

TGnrl_FrmUserSafesX::TGnrl_FrmUserSafesX(QWidget *AOwner) : TGnrl_FrmUserSafes(AOwner)
{
    setObjectName(QStringLiteral("Gnrl_FrmUserSafesX"));
}

void TGnrl_FrmUserSafesX::SetSafeType(TSafeType Value)
{
    FSafeType = Value;
    const bool banks = Value == stBank;
    const bool arabic = Lang() == loArabic;
    setWindowTitle(banks ? (arabic ? QStringLiteral("اختر حساب بنكي") : QStringLiteral("Choose a bank account"))
                         : (arabic ? QStringLiteral("اختر خزينة") : QStringLiteral("Choose a safe")));
    Label1->setText(banks ? (arabic ? QStringLiteral("الحساب البنكي") : QStringLiteral("Bank account"))
                          : (arabic ? QStringLiteral("الخزينة") : QStringLiteral("Safe")));
    TBiRecordStrings lines;
    if (auto *all = CacheManager().FindList<TAllSafesBankCacheList>(ckAllSafesBank)) {
        TBiRecordList ofType;
        all->FillSubList(ofType, Value);
        ofType.FillStrings(lines, Lang());
    }
    // Without AppHelper no earlier choice is known and 0 is passed.
    const int remembered = !AppHelper ? 0 : banks ? AppHelper->SelectedBank() : AppHelper->SelectedSafe();
    SetList(lines, remembered);
}

bool TDlgSelectSafeByTypeX::Execute()
{
    Result = nullptr;
    std::unique_ptr<TGnrl_FrmUserSafesX> f(MakeForm<TGnrl_FrmUserSafesX>(nullptr));
    // The unique_ptr owns the window, and FSelectedSafe is read after it closes, so closing must
    // not delete it.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->SetSafeType(FSafeType);
    if (f->exec() != QDialog::Accepted)
        return false;
    Result = f->FSelectedSafe;
    return Result != nullptr;
}

void RegisterSafeByTypePicker()
{
    static TDlgSelectSafeByTypeX picker;
    // A picker that is already installed stays in place.
    if (!FSelectSafeByType)
        FSelectSafeByType = &picker;
}
