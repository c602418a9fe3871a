/*
 * Checks the editable document type against real rows: reading option bits and settings, numbering
 * new types, saving the counter, names and options, deleting, and adding a system type. Each case
 * starts from types 301 and 302, which SetUp inserts, loads a fresh TDocTypeEdit, changes it and
 * then reads the row back with plain SQL. The result is thus judged by what is stored and not by
 * what the object remembers.
 */
#include "DocTestDb.h"

#include "documents/CustomDocType.h"

namespace {

class DocTypeEditTest : public doctest::DocDbTest
{
protected:
    void SetUp() override
    {
        doctest::DocDbTest::SetUp();
        // Type 301 carries option bits, a format and a counter of 50, while 302 has zeros and an
        // empty format. The expected numbers in the cases below depend on these values.
        ASSERT_GE(Exec("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                       "ShowOptions, MoneyOptions, GridOptions, OtherOptions, DocNoFormat, DocCounter) VALUES "
                       "(301, '301', 'فاتورة مبيعات', 'Sales invoice', 3, 6, 33, 65542, 18432, '{S}/####', 50), "
                       "(302, '302', 'مرتجع مبيعات', 'Sales return', 3, 0, 0, 0, 0, '', 0)"),
                  0);
    }
    // A failed load is reported but does not stop the case, and the object is returned either way.
    std::unique_ptr<TDocTypeEdit> Loaded(quint32 Id)
    {
        auto t = std::make_unique<TDocTypeEdit>(Engine.get());
        EXPECT_TRUE(t->Load(Id));
        return t;
    }
};

TEST_F(DocTypeEditTest, OptionBitsOfAStoredType)
{
    auto t = Loaded(301);
    // Show 6 = bits 1 and 2; money 33 = bits 0 and 5; grid 65542 = bits 1, 2 and 16;
    // other 18432 = bits 11 and 14.
    EXPECT_TRUE(t->DocShowOptions().ShowCust());
    EXPECT_TRUE(t->DocShowOptions().ShowPriceList());
    EXPECT_FALSE(t->DocShowOptions().ShowMan());
    EXPECT_TRUE(t->DocMoneyOptions().ShowTotal());
    EXPECT_TRUE(t->DocMoneyOptions().ShowDocNet());
    EXPECT_FALSE(t->DocMoneyOptions().ShowDiscount());
    EXPECT_TRUE(t->DocGridOptions().ItemUnit());
    EXPECT_TRUE(t->DocGridOptions().PriceVat());
    EXPECT_TRUE(t->DocOtherOptions().PrintAllowModify());
    EXPECT_TRUE(t->DocOtherOptions().NoUnPrint());
    EXPECT_FALSE(t->DocOtherOptions().NoDocDateChange());
    // Bit numbers wrap at 128.
    EXPECT_TRUE(t->DocOtherOptions().GetData(128 + 11));
    // Reading options, even through the wrapped bit number, must not mark the type as changed.
    EXPECT_FALSE(t->GetModified());
}

TEST_F(DocTypeEditTest, UseOptionsComeFromTheSettings)
{
    SetSetting(QStringLiteral("UseExpireDate"), QStringLiteral("1"));
    SetSetting(QStringLiteral("UseSerialNo"), QStringLiteral("1"));
    // The settings were changed after the fixture had read its options, so they are renewed before
    // the type is loaded.
    Helper->RenewOptions();
    auto t = Loaded(302);
    EXPECT_TRUE(t->AppUseOptions().ExpireDate());
    EXPECT_TRUE(t->AppUseOptions().SerialNo());
    EXPECT_FALSE(t->AppUseOptions().BatchNo());
}

TEST_F(DocTypeEditTest, FirstTypeOfAMainTypeAndTheNextOne)
{
    struct Case
    {
        quint8 MainType;
        quint32 Expected;
    };
    // Main type 7 has no type yet; main type 3 has 301 and 302.
    for (const Case &c : {Case{7, 701}, Case{7, 702}, Case{3, 303}}) {
        // Each round uses a new object, so the id can only come from the stored rows. With no row
        // for main type 7 the first id is 7 * 100 + 1 = 701, the next save finds 701 and takes
        // 702, and main type 3 goes on from 302 to 303.
        TDocTypeEdit t(Engine.get());
        t.SetMainType(c.MainType);
        t.SetCode(QStringLiteral("x"));
        t.SetName(loArabic, QStringLiteral("نوع جديد"));
        t.SetName(loLatin, QStringLiteral("New type"));
        ASSERT_TRUE(t.Save());
        EXPECT_EQ(t.Id(), c.Expected);
        EXPECT_FALSE(t.GetModified());
    }
    EXPECT_EQ(Scalar("SELECT DocTypeNameA FROM admn_doc_types WHERE DocTypeId=701"), QStringLiteral("نوع جديد"));
    // A cleared type counts on its own and takes the salesman's parameters.
    EXPECT_EQ(Scalar("SELECT OtherOptions FROM admn_doc_types WHERE DocTypeId=701"), QStringLiteral("144"));
}

TEST_F(DocTypeEditTest, StoredCounterOnlyGrows)
{
    struct Case
    {
        quint32 Counter;
        const char *Stored;
    };
    // The rounds build on each other. 10 is below the stored 50 and is dropped, 60 raises it to
    // 60, and 55 then leaves 60 in place. This keeps numbers already given out from being given
    // again.
    for (const Case &c : {Case{10, "50"}, Case{60, "60"}, Case{55, "60"}}) {
        auto t = Loaded(301);
        t->SetDocCounter(c.Counter);
        // The type counts as changed even when the counter is lower than the stored one; the lower
        // value is only held back when saving.
        EXPECT_TRUE(t->GetModified());
        ASSERT_TRUE(t->Save());
        EXPECT_EQ(Scalar("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=301"), QString::fromLatin1(c.Stored));
    }
}

TEST_F(DocTypeEditTest, EditedOptionsAndNamesAreSaved)
{
    auto t = Loaded(302);
    EXPECT_TRUE(t->Save()); // nothing to do
    // ooNoUnPrint is bit 14, so setting it on the zero options of type 302 stores 1 << 14 = 16384.
    t->GetOtherOptions().SetData(TOtherOptions::ooNoUnPrint, true);
    EXPECT_TRUE(t->GetModified());
    t->SetName(loLatin, QStringLiteral("Returns"));
    ASSERT_TRUE(t->Save());
    EXPECT_EQ(Scalar("SELECT CONCAT(OtherOptions, ' ', DocTypeNameL) FROM admn_doc_types WHERE DocTypeId=302"),
              QStringLiteral("16384 Returns"));
    EXPECT_TRUE(t->Delete());
    // The row went with the first call, so a repeated delete reports failure.
    EXPECT_FALSE(t->Delete());
}

TEST_F(DocTypeEditTest, TypeNumberedByAnotherKeepsItsOwnFormat)
{
    // The numbering type 301 has the format {S}/####. The editor must show and save the type's own
    // R-#### instead, or a mere change of name would overwrite it with the format of 301.
    ASSERT_GE(Exec("UPDATE admn_doc_types SET DocNumId=301, DocNoFormat='R-####' WHERE DocTypeId=302"), 0);
    auto t = Loaded(302);
    EXPECT_EQ(t->DocFmt(), QStringLiteral("R-####"));
    t->SetName(loLatin, QStringLiteral("Sales return 2"));
    ASSERT_TRUE(t->Save());
    EXPECT_EQ(Scalar("SELECT DocNoFormat FROM admn_doc_types WHERE DocTypeId=302"), QStringLiteral("R-####"));
}

TEST_F(DocTypeEditTest, AddNewSystemType)
{
    // The new row ends up with the show, money and grid options of type 301 (6, 33 and 65542), and
    // its code is the id written as text.
    ASSERT_TRUE(TDocTypeEdit::AddNewType(321, QStringLiteral("إشعار مدين"), QStringLiteral("Debit note"),
                                         QStringLiteral("{B}/#####"), deIncrease, deNone, 301, 301, Engine.get()));
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', DocTypeCode, IsSystem, MainType, DependentOn, DocNumId, DocNoFormat, "
                     "ShowOptions, MoneyOptions, GridOptions, CustEffect, DocTypeNameA) FROM admn_doc_types WHERE "
                     "DocTypeId=321"),
              QStringLiteral("321|1|3|301|301|{B}/#####|6|33|65542|1|إشعار مدين"));
    // It did not stay under the next free id.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM admn_doc_types WHERE MainType=3"), QStringLiteral("3"));
    // The id is taken now: a second call fails and leaves nothing behind.
    EXPECT_FALSE(TDocTypeEdit::AddNewType(321, QStringLiteral("ب"), QStringLiteral("B"), QString(), deNone, deNone, 0,
                                          301, Engine.get()));
    // The count is still 301, 302 and 321, so the failed call left no half-made row under another
    // id.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM admn_doc_types WHERE MainType=3"), QStringLiteral("3"));
}

} // namespace
