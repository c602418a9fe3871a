// A record named in one language only: an owner who types the Arabic name alone (the Latin
// name left empty) in either language of the program. The record saves through its own
// window, and the lists and searches the other windows name it from (the cached lists and
// the lists read for a window's combo) give that name in both languages rather than an
// empty entry, nor leave it unfound.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "admin/company/CompanyForms.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/masterdata/MasterForms.h"
#include "documents/CacheLists.h"
#include "documents/SafeCacheLists.h"
#include "safes/SafesEngine.h"
#include "safes/forms/FrmExpenses.h"
#include "safes/forms/FrmSafes.h"
#include "stores/ItemSearch.h"
#include "stores/StoreCacheLists.h"
#include "trade/OwnerSearchList.h"

namespace onename {

class OneNameRecordsTest : public demoday::DemoDayTest
{
};

} // namespace onename

using onename::OneNameRecordsTest;

TEST_P(OneNameRecordsTest, ARecordNamedInArabicOnlySavesAndIsNamedAndFoundInBothLanguages)
{
    StartProgram();
    ASSERT_EQ(AppBaseHelper->Lang(), GetParam());
    const QString name = QStringLiteral("اسم عربي فقط");
    // A card window: new, the code, the Arabic name, what else the window asks for, save.
    const auto card = [&](QWidget *F, const std::function<void(QWidget *)> &More) {
        Key(F, Qt::Key_N, Qt::ControlModifier);
        auto *code = F->findChild<QLineEdit *>(QStringLiteral("EdtCode"));
        if (code && code->isEnabled() && code->text().isEmpty())
            Type(code, QStringLiteral("77"));
        auto *nameA = F->findChild<QLineEdit *>(QStringLiteral("EdtNameA"));
        ASSERT_NE(nameA, nullptr);
        Type(nameA, name);
        if (More)
            More(F);
        Key(F, Qt::Key_S, Qt::ControlModifier);
    };
    // The name a record gets in the cached list of Key, in each language.
    const auto cached = [](quint32 Key, quint32 Id) {
        QStringList names;
        TCacheList *l = CacheManager().FindListByKey(Key);
        TBiRecord *r = l ? l->ItemById(Id) : nullptr;
        for (const TLangOption lang : {loArabic, loLatin})
            names << (r ? r->GetAL(lang) : QStringLiteral("(none)"));
        return names;
    };
    // The name a record gets in a list read from the database for a window's combo.
    const auto listed = [](const std::function<void(TSimpleStringList &)> &Load, quint32 Id) {
        TSimpleStringList l;
        Load(l);
        const int i = l.IndexOfData(int(Id));
        return i >= 0 ? l.Strings(i) : QStringLiteral("(not listed)");
    };
    // What a name search in the program's language finds: the name it shows of each record.
    const auto found = [](TBiRecordSearchList &&List, const QString &Search, quint32 Id) {
        List.SetLang(AppBaseHelper->Lang());
        List.Load(Search);
        for (int i = 0; i < List.Count(); ++i)
            if (List[i]->Id() == Id)
                return List[i]->GetAL(AppBaseHelper->Lang());
        return QStringLiteral("(not found)");
    };
    struct TCase
    {
        const char *Menu, *Table, *Prefix;
        std::function<void(QWidget *)> Save;
        std::function<QStringList(quint32 Id)> Names;
    };
    const TCase cases[] = {
        {"MnuCurencies", "glob_currency", "Cur", [&](QWidget *F) { card(F, {}); },
         [&](quint32 Id) { return cached(10, Id); }},
        {"MnuStores", "stor_stores", "Store", [&](QWidget *F) { card(F, {}); },
         [&](quint32 Id) { return cached(201, Id); }},
        // A party type first: the demo company has none of its own for the party.
        {"MnuSafePartyTypes", "saf_clients_types", "CType", [&](QWidget *F) { card(F, {}); },
         [&](quint32 Id) { return cached(ckExpenseTypes, Id); }},
        {"MnuSafeParty", "saf_clients", "Client",
         [&](QWidget *F) { card(F, [](QWidget *F) { Choose(static_cast<TSaf_FrmClients *>(F)->CmbType, 0); }); },
         [&](quint32 Id) {
             return cached(ckExpenses, Id) << listed([](TSimpleStringList &L) { LoadList_SafesParty(L); }, Id);
         }},
        {"MnuCusts", "sal_customers", "Cust", [&](QWidget *F) { card(F, {}); },
         [&](quint32 Id) {
             TBaseOwnerSearchList customers;
             customers.SetIsCustomer(true);
             return QStringList{found(std::move(customers), QStringLiteral("عربي"), Id)};
         }},
        {"MnuItems", "stor_items", "Item",
         [&](QWidget *F) {
             card(F, [](QWidget *F) {
                 auto *items = static_cast<TStore_FrmItemsNew *>(F);
                 Cell(items->GridUnits, 5, 1, QStringLiteral("30"));
                 Cell(items->GridUnits, 6, 1, QStringLiteral("40"));
             });
         },
         [&](quint32 Id) { return QStringList{found(TItemsSearchList(), QStringLiteral("اسم"), Id)}; }},
        {"MnuSafesData", "saf_safes", "Safe",
         [&](QWidget *F) {
             guitest::onNextModal([&](QWidget *W) {
                 auto *d = dynamic_cast<TSaf_FrmSafeProp *>(W);
                 ASSERT_NE(d, nullptr);
                 Type(d->EdtCode, QStringLiteral("77"));
                 Type(d->EdtNameA, name);
                 QTest::mouseClick(d->BtnSave, Qt::LeftButton);
                 if (d->isVisible())
                     d->BtnCancel->click();
             });
             QTest::mouseClick(static_cast<TFrm_Safes *>(F)->BtnAdd, Qt::LeftButton);
             Settle();
         },
         [&](quint32 Id) {
             return cached(ckAllSafes, Id) << listed([](TSimpleStringList &L) { LoadList_Safes(L, 0, 0); }, Id);
         }},
        {"MnuBranches", "admn_branches", "Branch",
         [&](QWidget *F) {
             // The company's one branch, its Latin name cleared.
             auto *f = static_cast<TAdmin_FrmBranches *>(F);
             for (QLineEdit *e : {f->EdtNameA, f->EdtNameL}) {
                 e->setFocus();
                 Key(e, Qt::Key_A, Qt::ControlModifier);
                 Key(e, Qt::Key_Delete);
             }
             Type(f->EdtNameA, name);
             QTest::mouseClick(f->BtnSave, Qt::LeftButton);
             Settle();
         },
         [&](quint32 Id) {
             return cached(ckBranches, Id) << listed([](TSimpleStringList &L) { LoadList_Branches(L, 1); }, Id)
                    << listed([](TSimpleStringList &L) { LoadList_Branches(L, true); }, Id);
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Menu);
        Shown.clear();
        QWidget *f = ClickMenu(QString::fromLatin1(c.Menu));
        ASSERT_NE(f, nullptr);
        c.Save(f);
        const QString id = Scalar(QStringLiteral("SELECT %1Id FROM %2 WHERE %1NameA='%3' AND IFNULL(%1NameL, '')=''")
                                      .arg(QLatin1String(c.Prefix), QLatin1String(c.Table), name));
        EXPECT_FALSE(id.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
        CloseChildren();
        Settle();
        if (id.isEmpty())
            continue;
        for (const QString &shown : c.Names(id.toUInt()))
            EXPECT_EQ(shown, name);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OneNameRecordsTest, ::testing::Values(loArabic, loLatin),
                         [](const auto &I) { return std::string(I.param == loArabic ? "Arabic" : "English"); });
