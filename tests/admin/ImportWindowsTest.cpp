// The import windows: each window's caption and importer class, found by the class's name;
// the mapping lists the importer's fields at order 0; the balance windows start on the
// parties the menu opens them for.

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "SettingsWinTest.h"
#include "admin/imports/ImportForms.h"
#include "appcore/forms/FormClasses.h"
#include "stores/ItemsDataImporterCSV.h"
#include "trade/CustsDataImporterCSV.h"
#include "trade/forms/CustStartUpForms.h"
#include "support/PrintQString.h"

using namespace admintest;

namespace {

class ImportWindows : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        SettingsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerImportForms();
        registerSalesImportForms();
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
    // The window speaks the session's language, its fields too.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Import items"));
    EXPECT_EQ(f->BtnImport->text(), QStringLiteral("Import data"));
    EXPECT_TRUE(dynamic_cast<TItemsDataImporterCSV *>(f->DataList()));
    QStringList fields = Fields(f);
    ASSERT_EQ(fields.size(), 11);
    EXPECT_EQ(fields.first(), QStringLiteral("Item code"));
    f->SetLang(loArabic);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("استيراد بيانات الأصناف"));
    EXPECT_EQ(f->BtnImport->text(), QStringLiteral("استيراد البيانات"));
    fields = Fields(f);
    EXPECT_EQ(fields.first(), QStringLiteral("رقم الصنف"));
}

TEST_F(ImportWindows, PartyAndBalanceWindowsOpenByNameWithTheirImporters)
{
    for (const char *name : {"TSale_FormImportCustomers", "TSale_FormImportSuppliers", "TSale_FormImportCustomersFund",
                             "TSale_FormImportSupliersFund"})
        EXPECT_TRUE(FormClasses::Find(QString::fromLatin1(name))) << name;
    auto *custs = Open<TSale_FormImportCustomers>();
    auto *supps = Open<TSale_FormImportSuppliers>();
    EXPECT_EQ(custs->windowTitle(), QStringLiteral("Import customers"));
    EXPECT_TRUE(dynamic_cast<TCustsDataImporterCSV *>(custs->DataList()));
    EXPECT_TRUE(dynamic_cast<TSuppDataImporterCSV *>(supps->DataList()));
    const QStringList fields = Fields(custs);
    ASSERT_EQ(fields.size(), 12);
    EXPECT_EQ(fields.at(1), QStringLiteral("Arabic name"));

    auto *cust = Open<TSale_FormImportCustomersFund>();
    auto *supp = Open<TSale_FormImportSupliersFund>();
    EXPECT_EQ(cust->windowTitle(), QStringLiteral("Import customers' balances"));
    EXPECT_EQ(supp->windowTitle(), QStringLiteral("Import suppliers' balances"));
    auto *cf = dynamic_cast<TCustsFundImporterCSV *>(cust->DataList());
    auto *sf = dynamic_cast<TCustsFundImporterCSV *>(supp->DataList());
    ASSERT_TRUE(cf && sf);
    EXPECT_NE(cf, sf);
    // In the session's language, as the other import windows name their fields.
    EXPECT_EQ(Fields(supp), (QStringList{"Code", "Balance", "Debit balance", "Credit balance"}));
    // From the menu (no choice of type): customers of every type of the user's branch,
    // suppliers of every type.
    EXPECT_EQ(cf->MainType(), 1);
    EXPECT_EQ(cf->CustType(), 0);
    EXPECT_EQ(sf->MainType(), 2);
    EXPECT_EQ(sf->CustType(), 0);
    EXPECT_EQ(sf->BranchId(), 0u);
}

// The import button of the opening balances opens the balance import of the parties shown:
// suppliers of type 2 in branch 0 here.
TEST_F(ImportWindows, OpeningBalancesImportTheShownParties)
{
    RegisterCustStartUpForms();
    auto *f = Open<TPurch_FrmStartUp>();
    QString cls;
    quint32 branch = 99;
    int mainType = 0, type = 0;
    guitest::onNextModal([&](QWidget *w) {
        cls = FormClassNameOf(w);
        if (auto *imp = qobject_cast<TFormBaseImporter *>(w))
            if (auto *fund = dynamic_cast<TCustsFundImporterCSV *>(imp->DataList())) {
                branch = fund->BranchId();
                mainType = fund->MainType();
                type = fund->CustType();
            }
        w->close();
    });
    f->BtnImprot->click();
    EXPECT_EQ(cls, QStringLiteral("TSale_FormImportSupliersFund"));
    EXPECT_EQ(branch, 0u);
    EXPECT_EQ(mainType, 2);
    EXPECT_EQ(type, 2);
}

} // namespace
