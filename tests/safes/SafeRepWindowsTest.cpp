// The report windows of safes and bank accounts over a small company of vouchers saved
// through the engines: the statement's rows and footer against totals worked out by hand,
// the period rules, the opening-balance row, the voucher behind a row, the papers, movements
// and balances, the detailed statement's summary and its rollback, the menu entries, the
// printed statement read back from a PDF, Arabic typed into the filters and a stopped server.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "../controls/GuiFixture.h"
#include "SafeRepTest.h"
#include "VoucherWinTest.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/Renderer.h"
#include "reportengine/forms/RepFormParts.h"
#include "safes/SafeDoc.h"
#include "safes/SafesEngine.h"
#include "safes/SafesModule.h"
#include "safes/forms/FrmSafeReps.h"
#include "support/TestEnv.h"
#include "trade/TradeSql.h"

namespace safestest {
namespace {

// The days of the company's vouchers.
enum : int { DayBefore = 45005, Day1 = 45010, Day2 = 45020, Day3 = 45030, Day4 = 45040 };

class SafeRepWindowsTest : public VoucherWinTest
{
protected:
    void SetUp() override
    {
        VoucherWinTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterSafeRepForms();
        // Safe 1: 200 received before the period; in it 100 received, 30 paid to the
        // expense client, 25 sent to bank account 7 and 50 received from the supplier.
        // Safe 2: 40 paid.
        Before = Voucher(dtSafeReceipt, Safe1, 1, CustAll, "200", DayBefore, QStringLiteral("قبل الفترة"));
        Rec1 = Voucher(dtSafeReceipt, Safe1, 1, CustAll, "100", Day1, QStringLiteral("تحصيل أول"));
        Pay1 = Voucher(dtSafePayment, Safe1, 4, Client, "30", Day2, QStringLiteral("كهرباء"));
        ASSERT_TRUE(TSafesModule::DoTransfare(Day3, Safe1, Bank7, M("25"), QStringLiteral("إيداع"), Engine.get()));
        Rec2 = Voucher(dtSafeReceipt, Safe1, 2, Supplier, "50", Day4, QStringLiteral("رد مورد"));
        Pay2 = Voucher(dtSafePayment, Safe2, 1, CustAll, "40", Day2, QString());
        ASSERT_GT(Rec2, 0);
        Opens.Install(OpenDocumentFunc2, [this](int Type, const QVariantList &Params, qint64 Id) {
            Asked.push_back({Type, Params, Id});
            return OpenDoc(Type, Params, Id);
        });
    }
    void TearDown() override
    {
        Opens.Reset();
        VoucherWinTest::TearDown();
    }

    qint64 Voucher(int Type, quint32 Safe, quint32 Kind, quint32 Party, const char *Amount, int Date,
                   const QString &Notes)
    {
        TTestSafesModule *m = Module(Type, Safe);
        Fill(m->SafeDoc(), Kind, Party, Amount);
        m->SafeDoc()->Data()->SetDocDate(Date);
        m->SafeDoc()->Data()->SetDocNotes(Notes);
        EXPECT_TRUE(m->DocSave()) << m->Notified.size();
        return m->Doc()->DocId();
    }
    static void SetPeriod(TSafeRepWindow *F, int From, int To) { safereptest::SetPeriod(F, From, To); }
    static void ChooseSafe(TSafeRepWindow *F, int Id)
    {
        const int i = F->CmbSafes->findData(Id);
        ASSERT_GE(i, 0) << Id;
        F->CmbSafes->setCurrentIndex(i);
    }
    // The grid's texts, one line per row, cells joined by "|".
    static QStringList Shown(TSafeRepWindow *F, int Cols)
    {
        QStringList rows;
        TAbstractRecordSet *d = F->GetData();
        for (qint64 r = 0; d && r < d->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < Cols; ++c)
                cells << F->Grid1->CellText(c, int(r) + F->Grid1->FixedRows());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    static void DoubleClickRow(TSafeRepWindow *F, int Row)
    {
        F->Grid1->SetRow(Row + F->Grid1->FixedRows());
        if (F->Grid1->OnDblClick)
            F->Grid1->OnDblClick(F->Grid1);
    }

    struct Ask {
        int Type;
        QVariantList Params;
        qint64 Id;
    };
    std::vector<Ask> Asked;
    qint64 Before = 0, Rec1 = 0, Pay1 = 0, Rec2 = 0, Pay2 = 0;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> Opens;
};

QString day(int Day)
{
    return DateToStr(Day);
}

TEST_F(SafeRepWindowsTest, TheStatementShowsTheRowsAndTheFooterWorkedOutByHand)
{
    auto *f = Open<TSaf_FrmRepSafeStatement>();
    EXPECT_EQ(f->FormId(), 521);
    ASSERT_EQ(f->CmbSafes->currentData().toInt(), int(Safe1)) << "the current safe is selected";
    SetPeriod(f, Day1, Day4);
    f->BtnDisplayReport->click();
    const QStringList rows = Shown(f, 9);
    const QStringList expected{
        day(Day1) + "||Previous balance|||0.00|0.00|200.00|0.00",
        day(Day1) + "|01/00043|Receipt Voucher|Cash|تحصيل أول|100.00|0.00|300.00|0.00",
        day(Day2) + "|01/00001|Payment Voucher|Cash|كهرباء|0.00|30.00|270.00|0.00",
        day(Day3) + "|01/00002|Payment Voucher|Cash|إيداع|0.00|25.00|245.00|0.00",
        day(Day4) + "|01/00044|Receipt Voucher|Cash|رد مورد|50.00|0.00|295.00|0.00",
    };
    ASSERT_EQ(rows.size(), expected.size()) << rows.join('\n').toStdString();
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList got = rows[i].split('|'), want = expected[i].split('|');
        // The voucher numbers and type names are the engines'; the rest is worked out here.
        for (int c : {0, 4, 5, 6, 7, 8})
            EXPECT_EQ(got.value(c), want.value(c)) << "row " << i << " col " << c;
    }
    EXPECT_EQ(rows[0].split('|').value(2), QStringLiteral("Previous balance"));
    // The period's debit and credit, and the balance of the last row (not a sum).
    EXPECT_EQ(f->FooterTexts(), (QStringList{"Total", "150.00", "55.00", "295.00", "0.00"}));
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(f->FooterGrid->CellText(c, 0), f->FooterTexts().value(c)) << c;
    EXPECT_EQ(f->HeaderGrid->CellText(2, 0), QStringLiteral("Balance"));
}

TEST_F(SafeRepWindowsTest, ThePeriodRulesOfTheStatement)
{
    struct Case {
        const char *What;
        int From, To, Safe;
        int Rows;
        QStringList Footer;
    } const cases[] = {
        {"no date: every date, nothing before", 0, 0, Safe1, 6, {"Total", "350.00", "55.00", "295.00", "0.00"}},
        {"only the to-date: up to it", 0, Day2, Safe1, 4, {"Total", "300.00", "30.00", "270.00", "0.00"}},
        {"dates in reverse order are swapped", Day4, Day1, Safe1, 5, {"Total", "150.00", "55.00", "295.00", "0.00"}},
        {"one day", Day3, Day3, Safe1, 2, {"Total", "0.00", "25.00", "245.00", "0.00"}},
        {"a safe that paid out more than it took: a credit balance", 0, 0, Safe2, 2,
         {"Total", "0.00", "40.00", "0.00", "40.00"}},
    };
    auto *f = Open<TSaf_FrmRepSafeStatement>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        ChooseSafe(f, c.Safe);
        SetPeriod(f, c.From, c.To);
        f->BtnDisplayReport->click();
        ASSERT_TRUE(f->GetData());
        EXPECT_EQ(f->GetData()->RowCount(), c.Rows) << Shown(f, 9).join('\n').toStdString();
        EXPECT_EQ(f->FooterTexts(), c.Footer);
    }
}

TEST_F(SafeRepWindowsTest, ADoubleClickOpensTheVoucherInTheReportsSafe)
{
    auto *f = Open<TSaf_FrmRepSafeStatement>();
    SetPeriod(f, Day1, Day4);
    f->BtnDisplayReport->click();
    // The opening row has no voucher.
    DoubleClickRow(f, 0);
    EXPECT_TRUE(Asked.empty());
    DoubleClickRow(f, 1);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, dtSafeReceipt);
    EXPECT_EQ(Asked[0].Id, Rec1);
    EXPECT_EQ(Asked[0].Params, (QVariantList{QStringLiteral("SID"), int(Safe1)}));
    auto *r = Opened<TSafe_FrmDocFormRecive>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->SafeDoc()->DocId(), Rec1);

    // The bank account's statement shows the transfer's receiving half and opens it there.
    auto *b = Open<TSaf_FrmRepBankAccStatement>();
    EXPECT_EQ(b->FormId(), 631);
    ChooseSafe(b, Bank7);
    SetPeriod(b, 0, 0);
    b->BtnDisplayReport->click();
    ASSERT_EQ(b->GetData()->RowCount(), 2);
    EXPECT_EQ(b->FooterTexts(), (QStringList{"Total", "25.00", "0.00", "25.00", "0.00"}));
    DoubleClickRow(b, 1);
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1].Params, (QVariantList{QStringLiteral("SID"), int(Bank7)}));

    // With no opener installed nothing happens.
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> none;
    none.Install(OpenDocumentFunc2, nullptr);
    DoubleClickRow(b, 1);
    EXPECT_EQ(Asked.size(), 2u);
}

// The papers of one direction: safes, a payment method and a counter-party kind narrow
// them; "All" in the bank window means the bank accounts.
TEST_F(SafeRepWindowsTest, PapersReceivedAndPaid)
{
    auto *in = Open<TSaf_FrmRepPapersTransIn>();
    EXPECT_EQ(in->CmbSafes->currentIndex(), 0);
    EXPECT_EQ(in->CmbSafes->currentText(), QStringLiteral("All"));
    EXPECT_EQ(in->CmbPayment->itemText(0), QStringLiteral("All"));
    EXPECT_EQ(in->cmbOtherType->findData(0), 0) << "\"All\" first, the unknown kind is not offered";
    in->BtnDisplayReport->click();
    EXPECT_EQ(in->GetData()->RowCount(), 3);
    EXPECT_EQ(in->FooterTexts(), (QStringList{"350.00", "Total"}));
    SetComboValue(in->cmbOtherType, 2);
    in->BtnDisplayReport->click();
    ASSERT_EQ(in->GetData()->RowCount(), 1);
    EXPECT_EQ(Shown(in, 8).value(0).split('|').mid(5),
              (QStringList{"S103", "Supplier", "Supplier"}));
    DoubleClickRow(in, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Id, Rec2);
    EXPECT_EQ(Asked[0].Params, (QVariantList{QStringLiteral("SID"), 0})) << "\"All\": the opener reads the safe";

    auto *out = Open<TSaf_FrmRepPapersTransOut>();
    out->BtnDisplayReport->click();
    // 30 and 40 from the safes, and the transfer's paying half (the receiving half is in a bank account).
    EXPECT_EQ(out->FooterTexts().value(0), QStringLiteral("95.00"));

    auto *bankIn = Open<TBank_FrmRepPapersTransIn>();
    EXPECT_EQ(bankIn->CmbSafes->currentText(), QStringLiteral("All"));
    bankIn->BtnDisplayReport->click();
    EXPECT_EQ(bankIn->FooterTexts().value(0), QStringLiteral("25.00"));
    auto *bankOut = Open<TBank_FrmRepPapersTransOut>();
    EXPECT_EQ(bankOut->CmbSafes->findData(0), -1) << "no \"All\" entry";
    EXPECT_EQ(bankOut->CmbSafes->currentData().toInt(), int(Bank7));

    // "All" is every safe the user may use: the clerk limited to safe 1 and bank account 7.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (50, 1, 1), "
                                  "(50, 2, 7)")),
              2);
    Helper->LogOffDone();
    auto *mine = Open<TSaf_FrmRepPapersTransOut>();
    EXPECT_EQ(mine->CmbSafes->count(), 2);
    mine->BtnDisplayReport->click();
    EXPECT_EQ(mine->FooterTexts().value(0), QStringLiteral("55.00"));
}

TEST_F(SafeRepWindowsTest, MovementsAndBalances)
{
    auto *m = Open<TSaf_FrmRepSafeTrans>();
    EXPECT_EQ(m->FormId(), 524);
    EXPECT_EQ(m->CmbType->count(), 3);
    EXPECT_EQ(m->CmbFlags->currentIndex(), -1) << "no flag chosen";
    SetPeriod(m, Day1, Day4);
    m->BtnDisplayReport->click();
    ASSERT_TRUE(m->GetData()) << m->GetSql().toStdString();
    EXPECT_EQ(m->GetData()->RowCount(), 4);
    m->CmbType->setCurrentIndex(2);
    m->BtnDisplayReport->click();
    const QStringList rows = Shown(m, 7);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].split('|').mid(4, 2), (QStringList{"0.00", "30.00"}));
    EXPECT_EQ(rows[1].split('|').value(6), QStringLiteral("إيداع"));

    auto *b = Open<TSaf_FrmRepSafesBalance>();
    EXPECT_EQ(b->CmbSafes->currentData().toInt(), int(Safe1));
    EXPECT_EQ(b->TotalText(), QStringLiteral("0.00")) << "nothing before the first Display";
    b->BtnDisplayReport->click();
    ASSERT_EQ(b->GetData()->RowCount(), 1);
    EXPECT_EQ(b->TotalText(), QStringLiteral("295.00"));
    // Up to a date.
    SetPeriod(b, 0, Day2);
    b->BtnDisplayReport->click();
    EXPECT_EQ(b->TotalText(), QStringLiteral("270.00"));

    auto *bb = Open<TBank_FrmRepBAccBalance>();
    EXPECT_EQ(bb->CmbSafes->currentData().toInt(), int(Bank7));
    bb->BtnDisplayReport->click();
    EXPECT_EQ(bb->TotalText(), QStringLiteral("25.00"));
}

// The detailed statement: numbered rows of the period, the summary by payment kind under
// the window's titles (a quote in a title changes no statement), and whatever its two
// statements make for the report is rolled back.
TEST_F(SafeRepWindowsTest, TheDetailedStatementAndItsSummary)
{
    // A probe the summary statement calls: it writes a row each time it is called.
    ASSERT_EQ(Exec(QStringLiteral("CREATE TABLE rep_probe (n INT) ENGINE=InnoDB")), 0);
    ASSERT_EQ(Exec(QStringLiteral("CREATE FUNCTION rep_probe_mark() RETURNS INT MODIFIES SQL DATA BEGIN INSERT INTO "
                                  "rep_probe VALUES (1); RETURN 0; END")),
              0);
    ScopedHook<std::function<QString(const QString &)>> reader;
    reader.Install(FTradeSqlReader, [this](const QString &Name) {
        QString sql = Lib->GetRawSql(Name);
        if (Name == QStringLiteral("SafeRepSafeStatment2t"))
            sql.replace(QStringLiteral("SELECT s.Title"), QStringLiteral("SELECT rep_probe_mark() AS t0, s.Title"));
        return sql;
    });

    auto *f = Open<TSaf_FrmRepSafeStatement2>();
    EXPECT_EQ(f->CmbSafes->currentData().toInt(), int(Safe1));
    f->Titles[0] = QStringLiteral("Balance's before");
    SetPeriod(f, Day1, Day4);
    f->BtnDisplayReport->click();
    ASSERT_TRUE(f->GetData());
    const QStringList rows = Shown(f, 9);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].split('|').value(0), QStringLiteral("1"));
    EXPECT_EQ(rows[3].split('|').value(0), QStringLiteral("4"));
    EXPECT_EQ(rows[1].split('|').value(5), QStringLiteral("Electricity"));
    EXPECT_EQ(rows[2].split('|').value(5), QStringLiteral("Bank 7"));
    EXPECT_EQ(f->FooterTexts(), (QStringList{"Total", "150.00", "55.00"}));
    ASSERT_TRUE(f->RSet);
    ASSERT_EQ(f->RSet->RowCount(), 4);
    EXPECT_EQ(f->RSet->FieldsCount(), 5) << "the probe's column";
    EXPECT_EQ(Count(QStringLiteral("rep_probe")), 0) << "the display's work is rolled back";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT @@in_transaction")), QStringLiteral("0"));
}

TEST_F(SafeRepWindowsTest, TheSummaryRowsByPaymentKind)
{
    auto *f = Open<TSaf_FrmRepSafeStatement2>();
    SetPeriod(f, Day1, Day4);
    f->Titles[0] = QStringLiteral("Balance's before");
    f->BtnDisplayReport->click();
    ASSERT_TRUE(f->RSet);
    const QStringList want[] = {{"Balance's before", "200.00", "0.00", "0.00"},
                                {"Movement of the period", "95.00", "0.00", "0.00"},
                                {"Balance at the end of the period", "295.00", "0.00", "0.00"},
                                {"Current balance", "295.00", "0.00", "0.00"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(f->SummaryText(r, c), want[r][c]) << r << "," << c;
    EXPECT_EQ(f->GridSummary->CellText(1, 2), QStringLiteral("95.00"));
}

// Each menu entry of these reports opens its window, whose form id is its stored row's.
TEST_F(SafeRepWindowsTest, EachMenuEntryOpensItsWindow)
{
    QFile seed(testenv::sourceDir() + QStringLiteral("/sql/seed/09_safes_reports.sql"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    for (const QString &stmt : QString::fromUtf8(seed.readAll()).split(QStringLiteral(";\n"))) {
        if (!stmt.contains(QStringLiteral("INSERT")))
            continue;
        ASSERT_GT(Exec(stmt.mid(stmt.indexOf(QStringLiteral("INSERT")))), 0) << stmt.toStdString();
    }
    const QStringList mine{"TSaf_FrmRepPapersTransIn",      "TSaf_FrmRepPapersTransOut",
                           "TBank_FrmRepPapersTransIn",     "TBank_FrmRepPapersTransOut",
                           "TSaf_FrmRepSafeTrans",          "TSaf_FrmRepBankAccTrans",
                           "TSaf_FrmRepSafeStatement",      "TSaf_FrmRepBankAccStatement",
                           "TBank_FrmRepBAccStatement",     "TSaf_FrmRepSafe_Sale_Statement",
                           "TSaf_FrmRepBank_Sale_Statement", "TSaf_FrmRepBankAccSaleStatement",
                           "TSaf_FrmRepSafesBalance",       "TBank_FrmRepBAccBalance",
                           "TSaf_FrmRepSafeStatement2"};
    int inMenu = 0;
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n'))) {
        const QString cls = line.section(QLatin1Char('|'), 3, 3);
        if (mine.contains(cls))
            ++inMenu;
    }
    EXPECT_EQ(inMenu, 9);
    // The stored rows as seeded (opening a window may learn rows of its own).
    QMap<int, QString> seeded;
    if (auto rs = Engine->CreateRecordSet(QString(), QStringLiteral("SELECT FormId, FormClass FROM admn_forms WHERE "
                                                                    "ModuleId=5 AND FormClass LIKE 'T%Rep%'")))
        for (qint64 r = 0; r < rs->RowCount(); ++r)
            seeded.insert(rs->GetValue(r, 0).toInt(), rs->GetValue(r, 1).toString());
    EXPECT_EQ(seeded.size(), 14);
    for (const QString &cls : mine) {
        SCOPED_TRACE(cls.toStdString());
        QWidget *w = Helper->ShowFormX(cls, nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), cls);
        auto *f = dynamic_cast<TSafeRepWindow *>(w);
        ASSERT_NE(f, nullptr);
        // The second bank statement class shares the first one's form.
        EXPECT_EQ(seeded.value(f->FormId()),
                  cls == QStringLiteral("TBank_FrmRepBAccStatement") ? QStringLiteral("TSaf_FrmRepBankAccStatement") : cls)
            << f->FormId();
        EXPECT_FALSE(f->windowTitle().isEmpty());
        w->close();
    }
}

// The sales statements read the voucher lines made from sales payments; the bank account's
// card and transfer statement leaves out the cash and cheques.
TEST_F(SafeRepWindowsTest, TheSalesStatementsTakeTheSalesPaymentsOnly)
{
    TTestSafesModule *m = Module(dtSafeReceipt, Bank7, nullptr, true);
    Fill(m->SafeDoc(), 1, CustAll, "80");
    m->SafeDoc()->Data()->SetDocDate(Day2);
    ASSERT_TRUE(m->DocSave());
    const qint64 card = m->Doc()->DocId();
    // As a day's end makes them: 100 cash and 30 by card in safe 1, 80 by card and the
    // transfer's 25 in cash in bank account 7.
    const QString mark = QStringLiteral("UPDATE docs_safes SET IsSales=1, PmId=%1 WHERE DocId=%2");
    ASSERT_EQ(Exec(mark.arg(QString::number(1), QString::number(Rec1))), 1);
    ASSERT_EQ(Exec(mark.arg(QString::number(4), QString::number(Pay1))), 1);
    ASSERT_EQ(Exec(mark.arg(QString::number(4), QString::number(card))), 1);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE docs_safes SET IsSales=1 WHERE SafeId=7 AND Effect=1 AND PmId=1")), 1);
    const struct {
        const char *Class;
        int FormId;
        int Safe;
        int Rows;
        QStringList Footer;
    } cases[] = {
        {"TSaf_FrmRepSafe_Sale_Statement", 528, Safe1, 3, {"Total", "100.00", "30.00", "70.00", "0.00"}},
        {"TSaf_FrmRepBank_Sale_Statement", 628, Bank7, 3, {"Total", "105.00", "0.00", "105.00", "0.00"}},
        {"TSaf_FrmRepBankAccSaleStatement", 640, Bank7, 2, {"Total", "80.00", "0.00", "80.00", "0.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Class);
        auto *f = dynamic_cast<TSafeRepWindow *>(Helper->ShowFormX(QString::fromLatin1(c.Class), nullptr));
        ASSERT_NE(f, nullptr);
        Forms.emplace_back(f);
        EXPECT_EQ(f->FormId(), c.FormId);
        ChooseSafe(f, c.Safe);
        f->BtnDisplayReport->click();
        ASSERT_TRUE(f->GetData());
        EXPECT_EQ(f->GetData()->RowCount(), c.Rows) << Shown(f, 9).join('\n').toStdString();
        EXPECT_EQ(f->FooterTexts(), c.Footer);
    }
}


// The statement printed to a PDF and read back: the safe, the period, the rows and the
// totals in the window's language.
TEST_F(SafeRepWindowsTest, ThePrintedStatementReadBackFromAPdf)
{
    registerReportEngine();
    struct Case {
        TLangOption Lang;
        QStringList Texts;
    } const cases[] = {
        {loLatin, {"Main safe", "Previous balance", "100.00", "150.00", "55.00", "295.00", "Total"}},
        {loArabic, {"الخزينة الرئيسية", "رصيد سابق", "تحصيل أول", "100.00", "150.00", "55.00", "295.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = Open<TSaf_FrmRepSafeStatement>();
        ASSERT_EQ(f->Lang(), c.Lang);
        SetPeriod(f, Day1, Day4);
        f->BtnDisplayReport->click();
        ASSERT_EQ(f->GetData()->RowCount(), 5);
        // The text layer may carry Arabic presentation forms: compared after NFKC.
        const QString printed = safereptest::PrintedText(f, true);
        ASSERT_FALSE(printed.isEmpty());
        QStringList wanted = c.Texts;
        wanted << f->GetDateInfo(f->Fd, f->Td);
        for (const QString &w : wanted)
            EXPECT_TRUE(printed.contains(w.normalized(QString::NormalizationForm_KC)))
                << w.toStdString() << "\n" << printed.toStdString();
        f->close();
    }
    UseLanguage(loLatin);
}

// Arabic typed into the filters is kept, and a Display with the server stopped shows no
// rows and leaves the window usable.
TEST_F(SafeRepWindowsTest, ArabicInTheFiltersAndAStoppedServer)
{
    // The filters are lists: typing Arabic finds the entry by its Arabic name.
    UseLanguage(loArabic);
    auto *f = Open<TSaf_FrmRepPapersTransIn>();
    f->CmbSafes->setFocus();
    guitest::typeText(f->CmbSafes, QStringLiteral("خزينة"));
    EXPECT_EQ(f->CmbSafes->currentText(), QStringLiteral("خزينة 2"));
    f->cmbOtherType->setFocus();
    guitest::typeText(f->cmbOtherType, QStringLiteral("مور"));
    EXPECT_EQ(f->cmbOtherType->currentData().toInt(), 2);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->GetData()->RowCount(), 0) << "safe 2 received nothing from a supplier";
    UseLanguage(loLatin);
    auto *s = Open<TSaf_FrmRepSafeStatement2>();
    SetPeriod(s, Day1, Day4);
    ServerDown();
    s->BtnDisplayReport->click();
    EXPECT_TRUE(!s->GetData() || s->GetData()->RowCount() == 0);
    EXPECT_TRUE(s->SummaryText(0, 1).isEmpty());
    auto *st = Open<TSaf_FrmRepSafeStatement>();
    st->BtnDisplayReport->click();
    EXPECT_TRUE(!st->GetData() || st->GetData()->RowCount() == 0);
    ServerBack();
    st->BtnDisplayReport->click();
    ASSERT_TRUE(st->GetData());
    EXPECT_EQ(st->GetData()->RowCount(), 6);
    // A Display that fails after one that showed rows leaves no rows of the earlier one.
    ServerDown();
    st->BtnDisplayReport->click();
    EXPECT_TRUE(!st->GetData() || st->GetData()->RowCount() == 0);
    EXPECT_TRUE(st->Grid1->CellText(4, 1).isEmpty()) << st->Grid1->CellText(4, 1).toStdString();
    EXPECT_EQ(st->FooterTexts().value(3), QStringLiteral("0.00"));
    ServerBack();
}


// A language change keeps the chosen safe, payment method and every other list's choice in
// every report window and shows the names in the new language.
TEST_F(SafeRepWindowsTest, ALanguageChangeKeepsTheChosenSafe)
{
    std::vector<TSafeRepWindow *> windows{Open<TSaf_FrmRepSafeStatement>(), Open<TSaf_FrmRepSafeTrans>(),
                                          Open<TSaf_FrmRepSafesBalance>(), Open<TSaf_FrmRepPapersTransIn>(),
                                          Open<TSaf_FrmRepSafeStatement2>()};
    auto *moves = static_cast<TSaf_FrmRepSafeTrans *>(windows[1]);
    auto *papers = static_cast<TSaf_FrmRepPapersTrans *>(windows[3]);
    auto *detailed = static_cast<TSaf_FrmRepSafeStatement2 *>(windows[4]);
    for (TSafeRepWindow *w : windows)
        ChooseSafe(w, Safe2);
    SetComboValue(moves->CmbPayment, 2);
    moves->CmbType->setCurrentIndex(1);
    SetComboValue(papers->CmbPayment, 2);
    SetComboValue(papers->cmbOtherType, 4);
    UseLanguage(loArabic);
    for (TSafeRepWindow *w : windows) {
        SCOPED_TRACE(FormClassNameOf(w).toStdString());
        w->SetLang(loArabic);
        EXPECT_EQ(w->CmbSafes->currentData().toInt(), int(Safe2));
        EXPECT_EQ(w->CmbSafes->currentText(), QStringLiteral("خزينة 2"));
    }
    EXPECT_EQ(moves->CmbPayment->currentData().toInt(), 2);
    EXPECT_EQ(moves->CmbType->currentIndex(), 1);
    EXPECT_EQ(moves->CmbFlags->currentIndex(), -1);
    EXPECT_EQ(papers->CmbPayment->currentData().toInt(), 2);
    EXPECT_EQ(papers->cmbOtherType->currentData().toInt(), 4);
    EXPECT_EQ(detailed->Titles.value(3), QStringLiteral("الرصيد الحالي"));
    UseLanguage(loLatin);
}


// With Hijri dates the summary compares its period with the stored dates as the rows do:
// the period's movement in the summary is the rows' debit less their credit.
TEST_F(SafeRepWindowsTest, TheSummaryReadsHijriDatesLikeTheRows)
{
    ScopedHook<bool> hijri(IsHijriDate, true);
    std::unique_ptr<TAbstractRecordSet> summary;
    QString sql;
    GetRepSafeStatmentSql2(Date_J2H(int(Day1)), Date_J2H(int(Day4)), Safe1, summary, QStringLiteral("a"),
                           QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), sql);
    ASSERT_TRUE(summary);
    ASSERT_EQ(summary->RowCount(), 4);
    auto rows = Engine->CreateRecordSet(QString(), sql.replace(QStringLiteral("$LangChar"), QStringLiteral("L")));
    ASSERT_TRUE(rows);
    ASSERT_GT(rows->RowCount(), 0);
    Money movement;
    for (qint64 r = 0; r < rows->RowCount(); ++r)
        movement = movement + Money::fromString(rows->GetValue(r, 7).toString()) -
                   Money::fromString(rows->GetValue(r, 8).toString());
    EXPECT_EQ(Money::fromString(summary->GetValue(1, 1).toString()), movement);
}


// The papers print on a landscape page with their column groups and total.
TEST_F(SafeRepWindowsTest, ThePapersPrintOnALandscapePage)
{
    registerReportEngine();
    auto *f = Open<TSaf_FrmRepPapersTransIn>();
    f->BtnDisplayReport->click();
    const QString printed = safereptest::PrintedText(f, false);
    ASSERT_FALSE(printed.isEmpty());
    ASSERT_NE(f->GetReport1(), nullptr);
    EXPECT_EQ(f->GetReport1()->GetOrientation(), report::vrpoLandscape);
    EXPECT_NEAR(f->GetRep()->Page_NetWidth() + 20, 297, 15) << "the page is turned";
    for (const char *s : {"Voucher", "Party", "350.00", "Total", "Supplier"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(s))) << s << "\n" << printed.toStdString();
}

} // namespace
} // namespace safestest
