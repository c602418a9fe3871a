#pragma once

// A till and the sales windows against the stand-in authority: the workstation's unit made
// and set as the owner does it, the till shown and driven by its keys, the invoices the
// authority is sent and what it stored.

#include <QApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

#include "../controls/GridDriver.h"
#include "../trade/SaleWinFixture.h"
#include "EgsUnitFixture.h"
#include "EinvoiceFixtures.h"
#include "LocalServers.h"
#include "controls/AppMessage.h"
#include "controls/MyEdit.h"
#include "documents/MoneyLists.h"
#include "documents/print/BuiltLayouts.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/ZatcaBackgroundSender.h"
#include "einvoice/ZatcaInvoice.h"
#include "einvoice/ZatcaSettings.h"
#include "einvoice/forms/ZatcaUnitForms.h"
#include "foundation/http/HttpIntf.h"
#include "trade/SalePurchDocRep.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalePOSForms.h"

namespace einv_test {

using namespace tradetest;

class TillEinvoice : public SaleWinTest, protected StandInAuthority
{
protected:
    TillEinvoice() : StandInAuthority([this](const TestHttpRequest &R) { return Gateway(R); }) {}
    QStringList ExtraFiles() const override
    {
        return PosWindowFiles() + QStringList{QStringLiteral("sql/schema/10_einvoice.sql"),
                                              QStringLiteral("sql/seed/10_einvoice.sql"),
                                              QStringLiteral("sql/seed/10_einvoice_sending.sql")};
    }
    void SetUp() override
    {
        SaleWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(TillOfACashier());
        FreeEGS_Machine();
        RegisterZatcaDocIntegration();
        RegisterSalePOSForms();
        RegisterSaleDocForms();
    }
    void TearDown() override
    {
        FreeEGS_Machine();
        SaleWinTest::TearDown();
        SaleZatcaHooks::FMachineCanUseZatca = nullptr;
        SaleZatcaHooks::FCreateZatcaIntegration = nullptr;
        InvoicePrintFactsSlot() = nullptr;
    }

    // The stand-in authority: the onboarding calls as its fixture answers them, every
    // compliance check passed, and the invoices as the case says (reported and cleared when
    // it says nothing).
    TestHttpResponse Gateway(const TestHttpRequest &R)
    {
        if (auto onboarding = onboardingAnswer(R))
            return *onboarding;
        if (R.Target.endsWith("/compliance/invoices"))
            return jsonAnswer(200, {{"validationResults", {{"status", "PASS"}}}});
        std::function<TestHttpResponse(const TestHttpRequest &)> invoices;
        {
            std::lock_guard<std::mutex> g(FLock);
            invoices = Invoices;
        }
        if (invoices)
            return invoices(R);
        if (R.Target.endsWith("/clearance/single"))
            return jsonAnswer(200, {{"clearanceStatus", "CLEARED"}});
        return jsonAnswer(200, {{"reportingStatus", "REPORTED"}});
    }
    void Answer(std::function<TestHttpResponse(const TestHttpRequest &)> Fn)
    {
        std::lock_guard<std::mutex> g(FLock);
        Invoices = std::move(Fn);
    }
    int Sent(const char *Path)
    {
        int n = 0;
        for (const TestHttpRequest &r : Server.Requests())
            n += r.Target.endsWith(Path);
        return n;
    }

    // A unit of branch 1 in the simulation that sends automatically, named as this
    // workstation's; with its keys and certificates already when Onboarded.
    int NewUnit(bool Onboarded)
    {
        TEgsUnitEdit u;
        fillSellingUnit(u, Onboarded);
        u.Settings().SetValueB(TEgsUnitSettings::AutoSend, true);
        EXPECT_TRUE(u.DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
        Config.Set(QString::fromLatin1(TEgsUnitEdit::MachineUnitKey), QString::number(u.Idx()));
        return u.Idx();
    }
    // The simulation certificates of the unit requested from its data window, as the owner
    // does with the one-time password of the Fatoora portal.
    void Onboard(int Unit)
    {
        std::unique_ptr<TFrm_ZatcaDataEdit> e(MakeForm<TFrm_ZatcaDataEdit>());
        e->SetWorkObject(1, Unit);
        e->PutData();
        e->show();
        e->pgc1->setCurrentWidget(e->tsSim);
        TFrmZatcaCertEditor *sim = e->FCertEditorSim;
        sim->EdOTP->setFocus();
        sim->EdOTP->selectAll();
        guitest::typeText(sim->EdOTP, QStringLiteral("123345"));
        Shown.clear();
        QTest::mouseClick(sim->btnGenerateComp, Qt::LeftButton);
        QTest::mouseClick(sim->btnGenerateProd, Qt::LeftButton);
        EXPECT_EQ(Shown.size(), 2) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Icons.count(msiError), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Sent("/simulation/production/csids"), 1);
    }
    // The unit's settings window: Change ticks what the owner ticks, then Save.
    void Settings(int Unit, const std::function<void(TFrmZatcaEgsSettings *)> &Change)
    {
        TZatcaEgsUnitList list;
        ASSERT_GT(list.Load(1), 0);
        TEgsUnitEdit *u = nullptr;
        for (int i = 0; i < list.Count(); ++i)
            if (list.Items(i)->Idx() == Unit)
                u = list.Items(i);
        ASSERT_TRUE(u);
        std::unique_ptr<TFrmZatcaEgsSettings> f(MakeForm<TFrmZatcaEgsSettings>());
        f->SetUnit(&list, u);
        f->show();
        Change(f.get());
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        EXPECT_EQ(Shown.last(), QStringLiteral("Saved"));
    }
    // The cashier back at the till after another window.
    static void Back(QWidget *Till)
    {
        Till->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Till));
        QCoreApplication::processEvents();
    }

    // The interface in that language, the cached lists (the VAT categories too) read again.
    void UseLanguage(TLangOption Lang)
    {
        SaleWinTest::UseLanguage(Lang);
        RegisterMoneyLists();
    }
    // The till, shown and active as the cashier has it.
    TSale_FrmSalesPOS *OpenPos()
    {
        auto *f = Open<TSale_FrmSalesPOS>();
        f->resize(1100, 640);
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        QCoreApplication::processEvents();
        return f;
    }
    static void Scan(TSale_FormBasePOS *F, const QString &Code)
    {
        const guitest::GridDriver d{F->GridItems};
        d.GoTo(F->GridManager()->FieldIndexToGridCol(2), F->GetPOSDoc()->Items()->Count() + 1);
        d.Type(Code);
        d.Key(Qt::Key_Return);
    }
    static void Press(QWidget *F, Qt::Key Key)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : F;
        QTest::keyPress(target, Key);
        QTest::keyRelease(target, Key);
        QCoreApplication::sendPostedEvents(F, AppMessageEvent::eventType());
        QCoreApplication::processEvents();
    }
    int TillSales() { return Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=304")); }
    // A sale of one scanned item at the till, saved with F5; its id.
    qint64 Sell(TSale_FrmSalesPOS *Pos, const QString &Barcode)
    {
        const int before = TillSales();
        Scan(Pos, Barcode);
        Press(Pos, Qt::Key_F5);
        EXPECT_EQ(TillSales(), before + 1) << Shown.join(QLatin1Char('|')).toStdString();
        return LastDocId();
    }
    QString Code(qint64 DocId) { return Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(DocId)); }
    qint64 LastDocId() { return Scalar(QStringLiteral("SELECT IFNULL(MAX(DocId), 0) FROM docs")).toLongLong(); }
    QString Stored(qint64 DocId, const QString &Columns)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS(':', %1) FROM doc_tax_invoices WHERE DocId=%2")
                          .arg(Columns, QString::number(DocId)));
    }
    QString Log(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Action, HttpCode) ORDER BY Idx) FROM doc_tax_rep_result "
                                     "WHERE DocId=%1")
                          .arg(DocId));
    }
    QString Guid(qint64 DocId)
    {
        return ExtractGuid(Scalar(QStringLiteral("SELECT DocGUID FROM docs WHERE DocId=%1").arg(DocId)));
    }
    static QString SentUuid(const TestHttpRequest &R)
    {
        const TJsonDoc body = TJsonDoc::parse(R.Body.toStdString(), nullptr, false);
        return QString::fromStdString(body.value("uuid", ""));
    }
    static void WaitSender() { ASSERT_TRUE(ZatcaBackgroundSender().WaitIdle(60000)); }

    std::mutex FLock;
    std::function<TestHttpResponse(const TestHttpRequest &)> Invoices;
};


} // namespace einv_test
