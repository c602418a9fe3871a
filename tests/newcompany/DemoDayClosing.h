// The demo company's day with a close of its year through the period-end window, into a new
// database that the case drops when it ends.
#pragma once

#include <QCheckBox>
#include <QPointer>

#include "DemoDayTest.h"
#include "accounts/forms/FrmEndInterval.h"
#include "admin/company/NewCompanySetUp.h"
#include "appcore/AppConsts.h"
#include "support/TestDb.h"
#include "support/YearClosers.h"

namespace demoday {

class DemoDayClosingTest : public DemoDayStartedTest
{
protected:
    void TearDown() override
    {
        if (!NewPeriod.isEmpty()) {
            if (AppBaseHelper)
                AppBaseHelper->SetWorkDb(DbName);
            Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(NewPeriod));
        }
        DemoDayStartedTest::TearDown();
    }

    // The year closed through the period-end window into a new database (NewPeriod, its name
    // made from Stem), the capital taking the result, the final accounts written.
    void CloseTheYear(const QString &Stem)
    {
        const QString fresh = testdb::uniqueName(Stem);
        NewPeriod = AppConsts::DbId + fresh;
        QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
        f->show();
        for (int step = 0; step < 10 && f && f->CurrentPage() != TJoin_FrmEndInterval::pgCloseAcc; ++step)
            f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgCloseAcc)) << Shown.join(QLatin1Char('|')).toStdString();
        // Typed over the account the window proposes.
        f->EdtAccCode->setFocus();
        f->EdtAccCode->selectAll();
        Type(f->EdtAccCode, AccountCode(newcompany::AccCapital));
        Key(f->EdtAccCode, Qt::Key_Return);
        Settle();
        ASSERT_NE(f->CloseAccId(), 0);
        f->ChkFinalRep->setChecked(true);
        f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNewDb)) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(testdb::ToTheLastPage(f, fresh));
        Shown.clear();
        f->btnNextClick();
        Settle();
        ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(Shown[0].contains(fresh)) << Shown[0].toStdString();
        Shown.clear();
    }

    QString NewPeriod;
};

} // namespace demoday
