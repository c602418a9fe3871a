// The history of a serial number on the fixture company: a serial with a quote in it is
// found as typed, its item named and the documents that moved it listed; an unknown serial
// says "ItmSearchCountNone", clears the item and leaves the rows; a row opens its document at
// the line with "D"; the menu entry, Arabic typed into the serial and a stopped server.

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "controls/MsgBox.h"
#include "SalesmenWinTest.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "reports/salesmen/FrmSerialHistory.h"
#include "stores/StoreDetSerials.h"

namespace {

using namespace companyfx;

class SerialHistoryReportTest : public SalesmenWinTest
{
protected:
    void SetUp() override
    {
        SalesmenWinTest::SetUp();
        if (HasFatalFailure())
            return;
        Opens.Install(OpenDocumentFunc2, [this](int Type, const QVariantList &Params, qint64 Id) {
            Asked.push_back({Type, Params, Id});
            return true;
        });
        Answers.Reset();
        Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                 TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Said << Msg;
            return msbOk;
        });
        // The serials' tables, as the start-up step adds them to a company.
        TDbObject db(Engine.get());
        ASSERT_TRUE(UpgradeStoreSerials(&db)) << Engine->ErrorMsg().toStdString();
        // The piece "SN'1" of the pen bought in P1 and sold in S1.
        const QString p1 = Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=%1 ORDER BY DocDate LIMIT 1").arg(int(TypePurchase)));
        const QString s1 = Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=%1 ORDER BY DocDate LIMIT 1").arg(int(TypeSale)));
        ASSERT_FALSE(p1.isEmpty());
        ASSERT_FALSE(s1.isEmpty());
        Exec(QStringLiteral("INSERT INTO stor_it_serials (SerialId, ItemId, StoreId, SerialText) VALUES (901, %1, 1, 'SN''1')")
                 .arg(int(ItemVat15)));
        Exec(QStringLiteral("INSERT INTO stor_it_serials_hist (DetId, SerialId, StoreId, DocId) SELECT MIN(DetId), 901, 1, DocId "
                            "FROM doc_det WHERE DocId IN (%1, %2) AND ItemId=%3 GROUP BY DocId ORDER BY DocId")
                 .arg(p1, s1, QString::number(int(ItemVat15))));
    }
    void TearDown() override
    {
        Opens.Reset();
        ServerBack();
        SalesmenWinTest::TearDown();
    }
    void Exec(const QString &Sql) { ASSERT_GE(Engine->ExecuteSimpleQuery(Sql), 0) << Engine->ErrorMsg().toStdString(); }
    TSale_FrmSerialHistory *Find(const QString &Serial)
    {
        auto *f = Open<TSale_FrmSerialHistory>();
        f->EdtSerial->setText(Serial);
        f->BtnDisplayReport->click();
        return f;
    }

    struct Ask
    {
        int Type;
        QVariantList Params;
        qint64 Id;
    };
    std::vector<Ask> Asked;
    QStringList Said;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> Opens;
};

TEST_F(SerialHistoryReportTest, ASerialWithAQuoteIsFoundAndItsRowsOpenTheirLines)
{
    auto *f = Find(QStringLiteral("SN'1"));
    EXPECT_TRUE(Said.isEmpty()) << qPrintable(Said.join('\n'));
    EXPECT_EQ(f->ItemId, quint32(ItemVat15));
    EXPECT_FALSE(f->EdtItemName->text().isEmpty());
    ASSERT_EQ(Rows(f), 2);
    const QStringList rows = GridRows(f, 4);
    EXPECT_EQ(rows[0].section('|', 3, 3), Scalar(QStringLiteral("SELECT CustNameL FROM sal_customers WHERE CustId=%1").arg(int(Supplier))))
        << qPrintable(rows[0]);
    EXPECT_EQ(rows[1].section('|', 3, 3), Scalar(QStringLiteral("SELECT CustNameL FROM sal_customers WHERE CustId=%1").arg(int(CustAll))))
        << qPrintable(rows[1]);
    DoubleClickRow(f, 1);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, int(TypeSale));
    const QString det = Scalar(QStringLiteral("SELECT DetId FROM stor_it_serials_hist WHERE SerialId=901 AND DocId=%1").arg(Asked[0].Id));
    ASSERT_EQ(Asked[0].Params.size(), 2);
    EXPECT_EQ(Asked[0].Params[0].toString(), QStringLiteral("D"));
    EXPECT_EQ(Asked[0].Params[1].toLongLong(), det.toLongLong());
    EXPECT_TRUE(f->RepReadTextField(10).endsWith(QStringLiteral(" : SN'1")));

    // An unknown serial (or one differing by a quote) says so, clears the item, keeps the rows.
    for (const QString &s : {QStringLiteral("SN1"), QStringLiteral("SN'1' OR '1'='1"), QString()}) {
        Said.clear();
        f->EdtSerial->setText(s);
        f->BtnDisplayReport->click();
        ASSERT_EQ(Said.size(), 1) << s.toStdString();
        EXPECT_EQ(Said[0], QStringLiteral("No record matches the search"));
        EXPECT_TRUE(f->EdtItemName->text().isEmpty());
        EXPECT_EQ(Rows(f), 2);
    }
}

TEST_F(SerialHistoryReportTest, MenuArabicAndAStoppedServer)
{
    ExpectMenuEntriesOpen({QStringLiteral("TSale_FrmSerialHistory")});

    UseLanguage(loArabic);
    auto *f = Open<TSale_FrmSerialHistory>();
    f->EdtSerial->setFocus();
    guitest::typeText(f->EdtSerial, QStringLiteral("رقم' \\%"));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Said.size(), 1);
    EXPECT_EQ(Rows(f), -1);
    ServerDown();
    Said.clear();
    f->EdtSerial->setText(QStringLiteral("SN'1"));
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    ServerBack();
    Said.clear();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 2);
    UseLanguage(loLatin);
}

} // namespace
