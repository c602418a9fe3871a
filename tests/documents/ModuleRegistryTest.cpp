/*
 * Checks the in-memory registries of the module framework without a database: module classes found
 * by document type, error codes with their text keys, and listeners told about document actions.
 * The class registry is shared by the whole process, so its test clears it before and after use,
 * while the error list and the listeners are local objects.
 */
#include <gtest/gtest.h>

#include "documents/Module.h"

namespace {

// The factory returns an empty pointer because these tests only look classes up and never open a
// module.
TModuleClassInfo classOf(const char *Name, int MainType)
{
    return TModuleClassInfo{QString::fromLatin1(Name), MainType, [](int) { return std::unique_ptr<TModule>(); }};
}

TEST(ModuleRegistry, ClassesAreFoundByTheHundredsOfTheTypeId)
{
    TModule::ClearModuleClasses();
    RegisterMyModule(classOf("TStoresModule", 2));
    RegisterMyModule(classOf("TSalesModule", 3));
    RegisterMyModule(classOf("TSalesModule", 4)); // a name registers once
    ASSERT_NE(TModule::GetModuleClassByDocType(305), nullptr);
    EXPECT_EQ(TModule::GetModuleClassByDocType(305)->ClassName, QStringLiteral("TSalesModule"));
    EXPECT_EQ(TModule::GetModuleClassByDocType(201)->MainType, 2);
    // 105 and 99 fall under hundreds that have no class, and -5 is no type id. 401 finds nothing
    // because the second TSalesModule entry, the one for main type 4, was ignored.
    for (int type : {105, -5, 99, 401})
        EXPECT_EQ(TModule::GetModuleClassByDocType(type), nullptr) << type;
    TModule::ClearModuleClasses();
}

TEST(ModuleRegistry, FirstRegistrationOfAnErrorCodeWins)
{
    TMyErrorList list;
    EXPECT_TRUE(list.Add(9001, QStringLiteral("FirstKey")));
    // The refused entry must not replace the first key either, as the next check shows.
    EXPECT_FALSE(list.Add(9001, QStringLiteral("SecondKey")));
    EXPECT_EQ(list.KeyOfCode(9001), QStringLiteral("FirstKey"));
    // Without a text the key itself is shown; a code nobody registered shows its number.
    EXPECT_EQ(list.GetMsgByCode(9001), QStringLiteral("FirstKey"));
    EXPECT_EQ(list.GetMsgByCode(77), QStringLiteral("Error Code : 77"));
    EXPECT_EQ(list.IndexOfCode(77), -1);
}

TEST(ModuleListeners, RegistrationsFilterByActionAndComponent)
{
    TTDocNotifyListner listeners;
    int comp = 0, other = 0;
    QList<int> onlySaves, everything;
    listeners.Add(&onlySaves, &comp, [&](void *, TDocCompAction a) { onlySaves << int(a); }, {dcaSave});
    listeners.Add(&everything, nullptr, [&](void *, TDocCompAction a) { everything << int(a); });
    // This listener fails on every notification. The exception must stay inside Notify, or it
    // would end the test and silence other listeners.
    listeners.Add(&other, nullptr, [](void *, TDocCompAction) { throw std::runtime_error("listener fails"); });

    listeners.Notify(&comp, dcaSave);
    listeners.Notify(&comp, dcaModify);
    listeners.Notify(&other, dcaSave);
    listeners.Notify(nullptr, dcaNew); // the document's own notification
    // Of the four notifications only the first passes both filters: the second is another action,
    // the third another component and the fourth has none.
    EXPECT_EQ(onlySaves, QList<int>({dcaSave}));
    EXPECT_EQ(everything, QList<int>({dcaSave, dcaModify, dcaSave, dcaNew}));

    listeners.RemoveListner(&everything);
    listeners.Notify(&comp, dcaSave);
    EXPECT_EQ(everything.size(), 4);
    // Removal goes by the owner pointer given to Add, so the other two registrations stay.
    EXPECT_EQ(listeners.Count(), 2);
}

} // namespace
