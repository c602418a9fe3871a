// A till's sales whose e-invoices did not go as they should, as the cashier and the owner
// meet them, against the stand-in authority: a sale the authority refuses is told on the
// till's status line at once, and the window of documents not sent says of each document
// whether it was refused (with the authority's reasons), waits, or was kept by a suspended
// unit; the sales a suspended unit kept go at the sender's timed pass once it works again,
// in the order they were saved, each once. A refusal no one waited for is told in the main
// window until the window of documents not sent has shown it, also at the next log-in.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <gtest/gtest.h>

#include "TillEinvoiceFixture.h"

#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/mainwin/MainNotices.h"
#include "controls/grid/VStringGrid.h"
#include "einvoice/ZatcaRefusals.h"
#include "einvoice/forms/ZatcaRepForms.h"

using namespace tradetest;
using namespace einv_test;

namespace {

class TillRefusal : public TillEinvoice
{
protected:
    // The window of documents not sent, its list shown: each row's code, state and reason.
    std::unique_ptr<TFrm_ZatcaNotSentDocs> NotSent(QStringList &Rows)
    {
        std::unique_ptr<TFrm_ZatcaNotSentDocs> w(MakeForm<TFrm_ZatcaNotSentDocs>());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1200, 420);
        w->show();
        QTest::mouseClick(w->BtnDisplayReport, Qt::LeftButton);
        Rows.clear();
        const int shown = w->GetData() ? int(w->GetData()->RowCount()) : 0;
        for (int r = 1; r <= shown; ++r)
            Rows << w->Grid1->CellText(1, r) + QLatin1Char('|') + w->Grid1->CellText(5, r) + QLatin1Char('|') +
                        w->Grid1->CellText(6, r);
        return w;
    }
    // The authority refusing every invoice with two of its rules, but for those it left
    // waiting before, which it still does not answer.
    TestHttpResponse Refused(const TestHttpRequest &R)
    {
        {
            std::lock_guard<std::mutex> g(FLock);
            if (FWaiting.contains(SentUuid(R)))
                return jsonAnswer(503, TJsonDoc::object());
        }
        return jsonAnswer(400, {{"reportingStatus", "NOT_REPORTED"},
                                {"validationResults",
                                 {{"status", "ERROR"},
                                  {"errorMessages",
                                   {{{"code", "BR-KSA-25"}, {"message", "The invoice must have a valid issue time"}},
                                    {{"code", "BR-KSA-98"}, {"message", "Simplified invoice reported late"}}}}}}});
    }
    QSet<QString> FWaiting;
};

} // namespace

// The authority refuses a till's sale: the till's status line says so at once, with the sale's
// number and the authority's reasons, in the cashier's language; the window of documents not
// sent lists it as refused with those reasons, and a sale the authority did not answer as
// waiting to be sent.
TEST_F(TillRefusal, ARefusedSaleIsToldAtTheTillAndInDocumentsNotSent)
{
    Item(QStringLiteral("6281000003001"), 20, 15);
    NewUnit(true);
    const QString reasons = QStringLiteral("HTTP 400: BR-KSA-25: The invoice must have a valid issue time; BR-KSA-98: "
                                           "Simplified invoice reported late");
    const struct
    {
        TLangOption Lang;
        const char *Till;
        const char *Refused, *Waiting;
    } cases[] = {
        {loLatin, "The tax authority refused the e-invoice of sale %1 (see the window Documents not Sent): %2",
         "Refused", "Waiting to be sent"},
        {loArabic, "رفضت هيئة الزكاة والضريبة والجمارك الفاتورة الإلكترونية للبيع %1 (راجع نافذة المستندات غير المرسلة): "
                   "%2",
         "مرفوضة", "بانتظار الإرسال"},
    };
    // The documents not sent so far: code, refused (else waiting), the authority's reason.
    struct TRow
    {
        QString Code;
        bool Refused;
        QString Reason;
    };
    QList<TRow> listed;
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *pos = OpenPos();
        Answer([this](const TestHttpRequest &R) { return Refused(R); });
        const qint64 refused = Sell(pos, QStringLiteral("6281000003001"));
        WaitSender();
        QCoreApplication::processEvents();
        EXPECT_EQ(Stored(refused, QStringLiteral("State")), QStringLiteral("2"));
        EXPECT_EQ(pos->GlobalStatusBar1()->currentMessage(), QString::fromUtf8(c.Till).arg(Code(refused), reasons));
        guitest::saveScreenshot(pos, c.Lang == loArabic ? QStringLiteral("till-refused-ar")
                                                        : QStringLiteral("till-refused-en"));

        Answer([](const TestHttpRequest &) { return jsonAnswer(503, TJsonDoc::object()); });
        const qint64 waiting = Sell(pos, QStringLiteral("6281000003001"));
        WaitSender();
        {
            std::lock_guard<std::mutex> g(FLock);
            FWaiting.insert(Guid(waiting));
        }
        Answer(nullptr);
        EXPECT_EQ(Stored(waiting, QStringLiteral("State")), QStringLiteral("0"));
        pos->close();

        listed << TRow{Code(refused), true, reasons} << TRow{Code(waiting), false, QStringLiteral("HTTP 503")};
        QStringList want;
        for (const TRow &r : std::as_const(listed))
            want << r.Code + QLatin1Char('|') + QString::fromUtf8(r.Refused ? c.Refused : c.Waiting) + QLatin1Char('|') +
                        r.Reason;
        QStringList rows;
        auto w = NotSent(rows);
        EXPECT_EQ(rows, want);
        // The refused row chosen: its reasons in full beside the list.
        w->Grid1->FocusCell(1, int(listed.size()) - 1, true);
        EXPECT_EQ(w->EdtResponse->toPlainText(), Code(refused) + QStringLiteral("\n") + reasons);
        guitest::saveScreenshot(w.get(), c.Lang == loArabic ? QStringLiteral("zatca-not-sent-states-ar")
                                                            : QStringLiteral("zatca-not-sent-states-en"));
    }
    UseLanguage(loLatin);
    // Sent all again from the window, the authority now refusing every one: the list shown
    // after says so of each, with the reasons of that last answer.
    {
        std::lock_guard<std::mutex> g(FLock);
        FWaiting.clear();
    }
    Answer([this](const TestHttpRequest &R) { return Refused(R); });
    QStringList rows;
    auto w = NotSent(rows);
    w->FSendPauseMs = 0;
    QTest::mouseClick(w->btnSendAll, Qt::LeftButton);
    rows.clear();
    for (int r = 1; r <= int(w->GetData()->RowCount()); ++r)
        rows << w->Grid1->CellText(5, r) + QLatin1Char('|') + w->Grid1->CellText(6, r);
    EXPECT_EQ(rows, QStringList(4, QStringLiteral("Refused|") + reasons));
}

// Sales saved while the unit was suspended (at the till, and a credit invoice in the sales
// invoice window) wait, kept, and the window of documents not sent says so; once the
// suspension is cleared, the sender's timed pass gives them their e-invoices and sends them
// after the invoice left pending before, in the order they were saved, each once, with no
// one pressing "send all".
TEST_F(TillRefusal, SalesKeptWhileSuspendedGoAtTheTimedPassAfterResuming)
{
    // Sold by the kilo, a unit of the company's own (code "2"): a sale read back from its
    // rows goes in kilos too.
    const quint32 item = Item(QStringLiteral("6281000003011"), 30, 15);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_units (UnitId, UnitCode, UnitNameA, UnitNameL) VALUES (2, '2', "
                                  "'كيلو', 'Kilo')")),
              1);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_it_units SET UnitId=2 WHERE ItemId=%1").arg(item)), 1);
    const int unit = NewUnit(true);
    auto *pos = OpenPos();
    Answer([](const TestHttpRequest &) { return jsonAnswer(503, TJsonDoc::object()); });
    const qint64 pending = Sell(pos, QStringLiteral("6281000003011"));
    WaitSender();
    StopZatcaBackgroundSender();
    Answer(nullptr);

    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    Back(pos);
    const qint64 first = Sell(pos, QStringLiteral("6281000003011"));
    // A credit invoice to a company, saved in the sales invoice window meanwhile: no till
    // waits for its clearance. (Its type numbers its invoices apart from the till's, as every
    // sales type of a unit must.)
    ASSERT_EQ(Exec(QStringLiteral("UPDATE admn_doc_types SET DocNoFormat='INV#####' WHERE DocTypeId=301")), 1);
    const quint32 buyer = Party(QStringLiteral("V5"), 1, 1);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET TaxFile='300000000000003', FullAddress='{\"CityName\":"
                                  "\"جدة\",\"StreetName\":\"شارع التحلية\",\"BuildingNumber\":\"1111\",\"PostalZone\":"
                                  "\"22222\",\"CitySubdivisionName\":\"الروضة\",\"CountryId\":\"SA\"}' WHERE CustId=%1")
                       .arg(buyer)),
              1);
    auto *b2b = Open<TSale_FrmSalesInv>();
    b2b->SaleDoc()->SalesData()->SetCustId(buyer);
    Line(b2b->SaleDoc(), item, 2, 30);
    b2b->DoCtrlKey('S');
    ASSERT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=301")), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 standard = LastDocId();
    b2b->close();
    Back(pos);
    const qint64 second = Sell(pos, QStringLiteral("6281000003011"));
    EXPECT_EQ(Count(QStringLiteral("doc_tax_invoices"), QStringLiteral("DocId IN (%1, %2, %3)").arg(first).arg(standard).arg(second)),
              0);
    QStringList rows;
    NotSent(rows);
    EXPECT_EQ(rows, QStringList({Code(pending) + QStringLiteral("|Waiting to be sent|HTTP 503"),
                                 Code(first) + QStringLiteral("|Kept while the unit was suspended|"),
                                 Code(standard) + QStringLiteral("|Kept while the unit was suspended|"),
                                 Code(second) + QStringLiteral("|Kept while the unit was suspended|")}));
    TZatcaSendTimer timer;
    EXPECT_FALSE(timer.Pass());

    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    const int requests = int(Server.Requests().size());
    ASSERT_TRUE(timer.Pass());
    WaitSender();
    QStringList order;
    for (const TestHttpRequest &r : Server.Requests().mid(requests))
        order << SentUuid(r) + (r.Target.endsWith("/clearance/single") ? QStringLiteral(" cleared") : QString());
    EXPECT_EQ(order, QStringList({Guid(pending), Guid(first), Guid(standard) + QStringLiteral(" cleared"),
                                  Guid(second)}));
    for (const TestHttpRequest &r : Server.Requests().mid(requests)) {
        const QString sent = QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(
            TJsonDoc::parse(r.Body.toStdString(), nullptr, false).value("invoice", ""))));
        EXPECT_TRUE(sent.contains(QStringLiteral("unitCode=\"KGM\""))) << SentUuid(r).toStdString();
    }
    EXPECT_EQ(Stored(pending, QStringLiteral("State, Icv")), QStringLiteral("1:1"));
    EXPECT_EQ(Stored(first, QStringLiteral("State, Icv")), QStringLiteral("1:2"));
    EXPECT_EQ(Stored(standard, QStringLiteral("State, Icv")), QStringLiteral("1:3"));
    EXPECT_EQ(Stored(second, QStringLiteral("State, Icv")), QStringLiteral("1:4"));
    NotSent(rows);
    EXPECT_TRUE(rows.isEmpty()) << rows.join(QLatin1Char('\n')).toStdString();
    // Nothing left: the next pass hands nothing over, and the list of kept sales is empty.
    EXPECT_FALSE(timer.Pass());
    EXPECT_EQ(Count(QStringLiteral("zatca_egs_kept"), QStringLiteral("1")), 0);
    EXPECT_EQ(Server.Requests().size(), requests + 4);
}

// A till's sale left waiting (the authority did not answer) and refused later by the timed
// pass, with no sales window open: the main window says so, naming the sale and the window
// Documents not Sent, in the owner's language; the next log-in says it again until that window
// has shown the refusal (its button opens it with its list), and then says nothing more.
TEST_F(TillRefusal, ARefusalWithNoSalesWindowOpenIsToldInTheMainWindowUntilLookedAt)
{
    Item(QStringLiteral("6281000003001"), 20, 15);
    NewUnit(true);
    RegisterZatcaRepForms();
    RegisterZatcaRefusalNotice();
    const QString key = QStringLiteral("ZatcaRefused");
    QPointer<TFrm_Main> main;
    // The main window as a log-in makes it: a new run's, whose board holds nothing yet.
    const auto logIn = [&] {
        delete main.data();
        MainNotices().Withdraw(key);
        main = MakeForm<TFrm_Main>();
        SetApplicationMainForm(main);
        main->resize(1000, 640);
        main->show();
        QCoreApplication::processEvents();
    };
    const auto told = [&]() -> QString {
        auto *l = main->NoticeStrip()->findChild<QLabel *>(QStringLiteral("Notice_") + key);
        return main->NoticeStrip()->isVisible() && l ? l->text() : QString();
    };
    const struct
    {
        TLangOption Lang;
        const char *Notice, *Open;
    } cases[] = {
        {loLatin,
         "The tax authority refused the e-invoice of sale %1. Its reasons are in the window Documents not Sent (VAT "
         "and E-invoicing > Documents not Sent).",
         "Documents not Sent"},
        {loArabic,
         "رفضت هيئة الزكاة والضريبة والجمارك الفاتورة الإلكترونية للبيع %1. أسباب الرفض في نافذة المستندات غير "
         "المرسلة (الضريبة والفوترة > المستندات غير المرسلة).",
         "المستندات غير المرسلة"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        logIn();
        EXPECT_EQ(told(), QString());
        auto *pos = OpenPos();
        Answer([](const TestHttpRequest &) { return jsonAnswer(503, TJsonDoc::object()); });
        const qint64 sale = Sell(pos, QStringLiteral("6281000003001"));
        WaitSender();
        StopZatcaBackgroundSender();
        pos->close();
        QCoreApplication::processEvents();
        Answer([this](const TestHttpRequest &R) { return Refused(R); });
        TZatcaSendTimer timer;
        ASSERT_TRUE(timer.Pass());
        WaitSender();
        QCoreApplication::processEvents();
        ASSERT_EQ(Stored(sale, QStringLiteral("State")), QStringLiteral("2"));
        const QString notice = QString::fromUtf8(c.Notice).arg(Code(sale));
        EXPECT_EQ(told(), notice);
        guitest::saveScreenshot(main, c.Lang == loArabic ? QStringLiteral("main-window-refused-ar")
                                                         : QStringLiteral("main-window-refused-en"));

        logIn();
        EXPECT_EQ(told(), notice) << "told again at the next log-in";
        auto *open = main->NoticeStrip()->findChild<QPushButton *>(QStringLiteral("NoticeOpen_") + key);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->text(), QString::fromUtf8(c.Open));
        QTest::mouseClick(open, Qt::LeftButton);
        QCoreApplication::processEvents();
        auto *list = main->findChild<TFrm_ZatcaNotSentDocs *>();
        ASSERT_NE(list, nullptr);
        QStringList codes;
        for (int r = 1; list->GetData() && r <= int(list->GetData()->RowCount()); ++r)
            codes << list->Grid1->CellText(1, r);
        EXPECT_TRUE(codes.contains(Code(sale))) << codes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(told(), QString()) << "looked at";
        list->close();

        logIn();
        EXPECT_EQ(told(), QString());
        Answer(nullptr);
    }
    delete main.data();
    SetApplicationMainForm(nullptr);
    MainNotices().Withdraw(key);
    UseLanguage(loLatin);
}
