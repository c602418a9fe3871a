/*
 * Closes the entry of opening balances for stores, customers, suppliers and safes, one window for
 * each area. The shared base class holds the whole course of the work: it checks the stored
 * setting to see whether the area has ended, checks whether balances can still reach the ledger
 * accounts, runs the area's step, then reports the result. Each derived window supplies only its
 * main type, its window ids, its warning and closing texts, and the call that does the step. The
 * main type ties these together, since it names the setting that is read and chooses which
 * balances are counted.
 */
#include "admin/startup/EndStartupForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/ComponentProps.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/Bounder.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractQuery.h"
#include "safes/SafesModule.h"
#include "stores/StoreEngine.h"
#include "trade/PurchaseModule.h"
#include "trade/SaleModule.h"

namespace {

// The start date as text, empty while there is no AppHelper. The callers turn it back into a
// number with toInt(), so the empty text reaches the closing steps as day 0.
QString StartDay()
{
    return AppHelper ? QString::number(AppHelper->StartDate()) : QString();
}

} // namespace

// ---------------------------------------------------------------------------------
// Ending the opening balances

TAdmin_FrmEndArea::TAdmin_FrmEndArea(int MainType, QWidget *AOwner) : TAdmin_FrmEndSartup(AOwner), FMainType(MainType)
{
    // Enter confirms and Escape cancels. The main type passed in here is 2 for stores, 3 for
    // customers, 4 for suppliers and 5 for safes, and it stays fixed for the life of the window.
    BtnOk->setDefault(true);
    BtnCancel->setShortcut(QKeySequence(Qt::Key_Escape));
}

// Arabic is used only when the window's language is loArabic; every other language gets the Latin
// text. The literals are UTF-8, so they have to be decoded with fromUtf8 for the Arabic to
// survive.
QString TAdmin_FrmEndArea::Tr(const char *Latin, const char *Arabic) const
{
    return QString::fromUtf8(Lang() == loArabic ? Arabic : Latin);
}

void TAdmin_FrmEndArea::FormCreate()
{
    // The base runs first, so that the button captions set by ApplyTexts are the ones that remain.
    TAdmin_FrmEndSartup::FormCreate();
    ApplyTexts();
}

void TAdmin_FrmEndArea::LangChanged()
{
    // The warnings carry a backslash and the letter n as two ordinary characters, not a line
    // break. They are turned into real line breaks here, before the memo shows them.
    Memo1->setPlainText(GetWarnMsg().replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    ApplyTexts();
}

void TAdmin_FrmEndArea::ApplyTexts()
{
    SetCaption(BtnOk, Tr("OK", "موافق"));
    SetCaption(BtnCancel, Tr("Cancel", "الغاء الأمر"));
}

bool TAdmin_FrmEndArea::AreaEnded() const
{
    // The stored setting, not the list read at log-in: another workstation may have ended
    // the area meanwhile.
    QString v;
    // The number is padded to two digits, so main type 3 reads "StartedUp03". Only the exact value
    // "1" counts as ended; an empty or other value leaves the area open.
    ReadSettingValue(QStringLiteral("StartedUp%1").arg(FMainType, 2, 10, QLatin1Char('0')), v);
    return v == QLatin1String("1");
}

bool TAdmin_FrmEndArea::BalancesMissTheBooks(bool ExpenseClients) const
{
    // Ending the customers', suppliers' or safes' balances puts them on their ledger accounts
    // for the accounts' opening entry; once that entry is made they cannot go there.
    if (FMainType != 3 && FMainType != 4 && FMainType != 5)
        return false;
    // Two settings must both be "1" before any balance is counted: the parties are linked with
    // ledger accounts, and the accounts' own stage (01) has ended. If either is not, or there is
    // no database engine, the answer is false and no warning follows.
    QString linked, accounts;
    ReadSettingValue(QStringLiteral("LinkedWithAccount"), linked);
    ReadSettingValue(QStringLiteral("StartedUp01"), accounts);
    TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
    if (!e || linked.trimmed() != QLatin1String("1") || accounts.trimmed() != QLatin1String("1"))
        return false;
    // Safes are counted from the start-up funds query, keeping only rows with a ledger account;
    // ExpenseClients switches to the clients' query and has no effect on the other areas.
    // Customers and suppliers share one table, told apart by CustMainType = FMainType - 2:
    // customers (3) give 1, suppliers (4) give 2. There a party counts when its opening balance is
    // not zero and it has at least one linked account.
    const QVariant n =
        FMainType == 5
            ? e->GetValue(QStringLiteral("SELECT COUNT(*) FROM (%1) AS f WHERE f.AccountId IS NOT NULL")
                              .arg(ExpenseClients ? TSafesModule::ClientsStartUpFundsSql()
                                                  : TSafesModule::StartUpFundsSql()))
            : e->GetValue(QStringLiteral("SELECT COUNT(*) FROM sal_customers AS c WHERE (c.PrevFund<>0) AND "
                                         "(c.CustMainType=%1) AND EXISTS (SELECT 1 FROM admn_acc_customer AS "
                                         "l WHERE l.CustId=c.CustId)")
                              .arg(FMainType - 2));
    // A query that gives no valid value counts as no such balances, so the closing goes on without
    // a warning.
    return n.isValid() && n.toLongLong() > 0;
}

QString TAdmin_FrmEndArea::StillOpenText() const
{
    // All four trading stages are asked about, whichever window is calling. The main window is
    // needed as well, because it puts the stages into words.
    const QList<int> open = TFrm_Main::OpenStages({2, 3, 4, 5});
    if (open.isEmpty() || !Frm_Main)
        return QString();
    // The list of stages is put in after GText has returned, so whatever text it gives has to keep
    // the %1.
    return masterdata::GText(QStringLiteral("StartUpStillOpen"),
                             Tr("Still to be ended: %1. The windows that wait for them stay greyed until then.",
                                "ما زال يلزم إنهاء: %1. تبقى النوافذ التي تنتظرها غير متاحة حتى ذلك الحين."))
        .arg(Frm_Main->StagesToEnd(open, Lang()));
}

void TAdmin_FrmEndArea::DoEndStartup()
{
    // This check comes before everything else, so an area that has ended never runs its step again
    // from here.
    if (AreaEnded()) {
        // Ended before (here, at another workstation, or by the demo company's set-up): said,
        // rather than an OK that does nothing.
        MsgBox(Tr("These opening balances were ended already; nothing was changed.",
                  "تم إنهاء أرصدة أول المدة هذه من قبل، ولم يتغير شيء."),
               {msbOk}, msiInformation);
        return;
    }
    // Worked out before the step runs, because for safes the answer decides whether it may run at
    // all. For the parties it is kept and used only for the warning after success.
    const bool notCarried = BalancesMissTheBooks();
    // A safe's opening cash that cannot reach its ledger account would leave the safe and its
    // account apart for good (a hand entry on a safe's account is refused): the stage stays
    // open, and the owner is told the way that keeps them together.
    if (notCarried && FMainType == 5) {
        MsgBox(masterdata::GText(
                   QStringLiteral("StartUpSafesNotCarried"),
                   Tr("The accounts' opening balances were ended before these: an opening balance typed for a safe or "
                      "bank account would reach the safe but not its ledger account. Set those balances back to 0 "
                      "(Opening Balances > Safes Opening Balances, Banks Opening Balances), end these opening "
                      "balances, then record each one's opening cash with a receipt voucher whose other side is the "
                      "capital account (Safes > Receipt Voucher).",
                      "تم إنهاء أرصدة أول المدة للحسابات قبل هذه: رصيد أول المدة المدخل لخزينة أو حساب بنكي يصل إلى "
                      "الخزينة ولا يصل إلى حسابها في دليل الحسابات. أعد هذه الأرصدة إلى صفر (أرصدة أول المدة > أرصدة "
                      "أول المدة للخزائن، أرصدة أول المدة للبنوك)، ثم أنهِ هذه الأرصدة، ثم سجّل النقدية الافتتاحية لكل "
                      "منها بسند قبض الجهة الأخرى فيه حساب رأس المال (الخزائن > سند قبض).")),
               {msbOk}, msiWarning);
        return;
    }
    // An expense client's balance stays with the client, and a journal entry on its account
    // is allowed: the stage ends, and the owner is told to enter them by hand.
    const bool clientsNotCarried = FMainType == 5 && BalancesMissTheBooks(true);
    // From here the stage is really being closed. The window closes itself only on success; after
    // a failure it stays open with an error message, so the owner can try again.
    if (RunStep()) {
        // The settings are loaded again before StillOpenText is called, so the session's settings
        // are renewed before the remaining stages are listed.
        if (AppBaseHelper)
            AppBaseHelper->GetSettings();
        // The windows of the stages still open stay greyed: which they are is said with the
        // step's own message, so that "now you can use ..." is not read as every window.
        const QString more = StillOpenText();
        MsgBox(more.isEmpty() ? DoneText() : DoneText() + QStringLiteral("\n\n") + more, {msbOk}, msiInformation);
        if (clientsNotCarried)
            MsgBox(masterdata::GText(
                       QStringLiteral("StartUpClientsNotCarried"),
                       Tr("The accounts' opening balances were ended before these: the parties' opening balances "
                          "(Opening Balances > Parties Opening Balances) stay with the parties and did not reach their "
                          "ledger accounts. Enter them in a journal entry, each party's account against the capital "
                          "account.",
                          "تم إنهاء أرصدة أول المدة للحسابات قبل هذه: بقيت أرصدة أول المدة للجهات (أرصدة أول المدة > "
                          "أرصدة أول المدة للجهات) لدى الجهات ولم تصل إلى حساباتها في دليل الحسابات. أدخلها بقيد "
                          "يومية، حساب كل جهة مقابل حساب رأس المال.")),
                   {msbOk}, msiWarning);
        // Only customers and suppliers can get here with notCarried set: safes returned earlier,
        // and stores are never counted. At most one of the two warnings therefore follows the
        // success message.
        if (notCarried)
            MsgBox(masterdata::GText(QStringLiteral("StartUpNotCarried"),
                                     Tr("The accounts' opening balances were ended before these: the parties' opening "
                                        "balances stay on their cards and did not reach their ledger accounts. Enter "
                                        "them in a journal entry.",
                                        "تم إنهاء أرصدة أول المدة للحسابات قبل هذه: بقيت أرصدة العملاء أو الموردين في "
                                        "بطاقاتهم ولم تصل إلى حساباتهم في دليل الحسابات. أدخلها بقيد يومية.")),
                   {msbOk}, msiWarning);
        close();
    } else if (AppBaseHelper) {
        // The error the step met; a step that failed without a database error still says
        // that nothing was done.
        TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
        // The most direct source comes first: an error still standing on the engine, then the last
        // error number kept by the helper, and only then the plain message that nothing was saved.
        if (e && e->LastErrorNo() != 0)
            AppBaseHelper->DbMsgError();
        else if (AppBaseHelper->FLastDbErrorNo != 0)
            AppBaseHelper->DbMsgLastError();
        else
            AppBaseHelper->Msg_NotSaved();
    }
}

TAdmin_FrmEndStores::TAdmin_FrmEndStores(QWidget *AOwner) : TAdmin_FrmEndArea(2, AOwner)
{
    // Main type 2 reads the setting "StartedUp02". Stock has no party or safe balances, so
    // BalancesMissTheBooks answers false at once for this window.
    setObjectName(QStringLiteral("Admin_FrmEndStores"));
}

void TAdmin_FrmEndStores::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9051;
    ADesignLang = loLatin;
}

QString TAdmin_FrmEndStores::GetWarnMsg()
{
    return Tr("This will end entring stores startup stocks\\nAre you sure?",
              "سوف يتم الانتهاء من ادخال أرصدة المخازن لأول المدة\\n هل تريد الاستمرار؟");
}

// This step takes no start date, unlike those of the customers and suppliers. Its result alone
// decides between the success and the error messages.
bool TAdmin_FrmEndStores::RunStep()
{
    return StoreEngine::Stores_EndStartup();
}

QString TAdmin_FrmEndStores::DoneText() const
{
    return Tr("Entring stores startup stocks ended\\nNow you can use different stores documents",
              "تم الانتهاء من ادخال أرصدة أول المدة\\nيمكنك الأن التعامل مع مستندات المخازن المختلفة");
}

TAdmin_FrmEndSales::TAdmin_FrmEndSales(QWidget *AOwner) : TAdmin_FrmEndArea(3, AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmEndSales"));
}

void TAdmin_FrmEndSales::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // The window numbers do not follow the main types: customers are main type 3 with window 9053,
    // while suppliers are main type 4 with window 9052.
    AModuleId = 9;
    AFormId = 9053;
    ADesignLang = loLatin;
}

QString TAdmin_FrmEndSales::GetWarnMsg()
{
    return Tr("This will end entring customers startup funds\\nAre you sure?",
              "سوف يتم الانتهاء من ادخال أرصدة العملاء أول المدة\\n هل تريد الاستمرار؟");
}

bool TAdmin_FrmEndSales::RunStep()
{
    // The start date goes to the step as a number, 0 when there is no AppHelper.
    return TSaleModule::EndCustomers_StartUp(StartDay().toInt(), nullptr);
}

QString TAdmin_FrmEndSales::DoneText() const
{
    // A general text of the program is used here instead of a pair written in this class. Without
    // the helper it is empty, and the message then holds only the list of open stages, if there is
    // one.
    return AppBaseHelper ? AppBaseHelper->GlobalTexts_(QStringLiteral("MsgDone")) : QString();
}

TAdmin_FrmEndPurchases::TAdmin_FrmEndPurchases(QWidget *AOwner) : TAdmin_FrmEndArea(4, AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmEndPurchases"));
}

void TAdmin_FrmEndPurchases::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9052;
    ADesignLang = loLatin;
}

QString TAdmin_FrmEndPurchases::GetWarnMsg()
{
    return Tr("This will end entring suppliers startup funds\\nAre you sure?",
              "سوف يتم الانتهاء من ادخال أرصدة أول المدة للموردين\\n هل تريد الاستمرار؟");
}

bool TAdmin_FrmEndPurchases::RunStep()
{
    // The suppliers' counterpart of the customers' step, given the same start date.
    return TPurchaseModule::EndSuppliers_StartUp(StartDay().toInt(), nullptr);
}

QString TAdmin_FrmEndPurchases::DoneText() const
{
    return Tr("End entring suppliers startup funds was done successfully", "تم الانتهاء من ادخال أرصدة الموردين لأول المدة");
}

TAdmin_FrmEndSafes::TAdmin_FrmEndSafes(QWidget *AOwner) : TAdmin_FrmEndArea(5, AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmEndSafes"));
}

void TAdmin_FrmEndSafes::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9054;
    ADesignLang = loLatin;
}

QString TAdmin_FrmEndSafes::GetWarnMsg()
{
    return Tr("This will end entring safes startup funds\\nAre you sure?",
              "سوف يتم الانتهاء من ادخال أرصدة أول المدة للخزائن\\n هل تريد الاستمرار؟");
}

bool TAdmin_FrmEndSafes::RunStep()
{
    // Reached only when no safe's opening balance would miss its ledger account, as DoEndStartup
    // stops before this call otherwise. Expense clients' balances do not hold it back; they lead
    // to a warning afterwards.
    return TSafesModule::End_StartUp();
}

QString TAdmin_FrmEndSafes::DoneText() const
{
    return Tr("End entring safes startup funds was done successfully",
              "تم الانتهاء من أرصدة أول المدة للخزائن\\n يمكنك الأن التعامل مع سندات القبض/الصرف");
}

// ---------------------------------------------------------------------------------
// Flags

TAdmin_FrmFlags::TAdmin_FrmFlags(QWidget *AOwner) : TFrmFlagsBase(true, AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmFlags"));
}

// ---------------------------------------------------------------------------------

void RegisterEndStartupForms()
{
    RegisterFormClass<TAdmin_FrmEndStores>(QStringLiteral("TAdmin_FrmEndStores"), false);
    RegisterFormClass<TAdmin_FrmEndSales>(QStringLiteral("TAdmin_FrmEndSales"), false);
    RegisterFormClass<TAdmin_FrmEndPurchases>(QStringLiteral("TAdmin_FrmEndPurchases"), false);
    RegisterFormClass<TAdmin_FrmEndSafes>(QStringLiteral("TAdmin_FrmEndSafes"), false);
    RegisterFormClass<TAdmin_FrmFlags>(QStringLiteral("TAdmin_FrmFlags"), true);
}
