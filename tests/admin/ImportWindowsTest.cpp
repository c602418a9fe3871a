// The import windows: each window's caption and importer class, found by the class's name;
// the mapping lists the importer's fields at order 0; the customer and supplier windows
// stay out of the menu until their importers come.

#include <QTableWidget>
#include <gtest/gtest.h>

#include "SettingsWinTest.h"
#include "admin/imports/ImportForms.h"
#include "appcore/forms/FormClasses.h"
#include "stores/ItemsDataImporterCSV.h"
#include "support/PrintQString.h"

using namespace admintest;

namespace {

// An importer of balances standing in for the sales area's.
class TFakeFundImporter : public TDataImporterCSV
{
protected:
    void FillFieldsNames() override
    {
        for (const char *f : {"الكود", "الرصيد اجمالي", "الرصيد مدين", "الرصيد دائن"})
            AddFieldName(QString::fromUtf8(f));
    }
};

class ImportWindows : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        SettingsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerImportForms();
    }
    void TearDown() override
    {
        UnRegisterDataImporterClass(QStringLiteral("TCustsFundImporterCSV"));
        SettingsWinTest::TearDown();
    }
    static QStringList Fields(TFormBaseImporter *F)
    {
        QStringList l;
        for (int r = 0; r < F->grd1->rowCount(); ++r) {
            l << F->grd1->item(r, 0)->text();
            EXPECT_EQ(F->grd1->item(r, 1)->text(), QStringLiteral("0"));
        }
        return l;
    }
};

TEST_F(ImportWindows, ItemsWindowIsOpenedByNameWithTheItemsImporter)
{
    const TFormClass *c = FormClasses::Find(QStringLiteral("TStore_FormImportItems"));
    ASSERT_TRUE(c);
    auto *f = Open<TStore_FormImportItems>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("استيراد بيانات الأصناف"));
    EXPECT_TRUE(dynamic_cast<TItemsDataImporterCSV *>(f->DataList()));
    const QStringList fields = Fields(f);
    ASSERT_EQ(fields.size(), 11);
    EXPECT_EQ(fields.first(), QStringLiteral("رقم الصنف"));
    // Not in the menu yet: the windows whose importers the sales master data brings.
    EXPECT_FALSE(FormClasses::Find(QStringLiteral("TSale_FormImportCustomers")));
    EXPECT_FALSE(FormClasses::Find(QStringLiteral("TSale_FormImportSuppliers")));
}

TEST_F(ImportWindows, BalanceWindowsShareTheImporterRegisteredUnderItsName)
{
    // Without its importer a window offers nothing to map.
    auto *none = Open<TSale_FormImportCustomers>();
    EXPECT_EQ(none->windowTitle(), QStringLiteral("استيراد بيانات العملاء"));
    EXPECT_EQ(none->grd1->rowCount(), 0);

    RegisterDataImporterClass<TFakeFundImporter>(QStringLiteral("TCustsFundImporterCSV"));
    auto *cust = Open<TSale_FormImportCustomersFund>();
    auto *supp = Open<TSale_FormImportSupliersFund>();
    EXPECT_EQ(cust->windowTitle(), QStringLiteral("استيراد أرصدة العملاء"));
    EXPECT_EQ(supp->windowTitle(), QStringLiteral("استيراد أرصدة الموردين"));
    EXPECT_TRUE(dynamic_cast<TFakeFundImporter *>(supp->DataList()));
    EXPECT_NE(cust->DataList(), supp->DataList());
    EXPECT_EQ(Fields(supp), (QStringList{"الكود", "الرصيد اجمالي", "الرصيد مدين", "الرصيد دائن"}));
}

} // namespace
