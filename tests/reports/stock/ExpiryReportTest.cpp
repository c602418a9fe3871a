// The stock that expires soon on the fixture company: the report of one store for a span of
// days, and the notice of every store's stock shown once at start.

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "StockReportWinTest.h"

#include <QMap>
#include <memory>
#include <optional>

#include "appcore/AppBaseHelper.h"
#include "appcore/AppUser.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MyEdit.h"
#include "fixture/CompanyTotals.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/ExpiryForms.h"
#include "stores/StoreConsts.h"

namespace {

using namespace companyfx;

class ExpiryReportTest : public stockreptest::StockReportWinTest
{
protected:
    void Setting(const char *Name, const char *Value)
    {
        Env->Helper()->Settings().SetValues(QLatin1String(Name), QLatin1String(Value));
    }
    static void Leave(QWidget *W)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(W, &out);
    }
    // Runs the start-up notice; the rows it showed (closed at once), or nullopt when none showed.
    std::optional<QStringList> RunNotice()
    {
        auto rows = std::make_shared<std::optional<QStringList>>();
        QTimer::singleShot(0, qApp, [rows] {
            if (auto *n = qobject_cast<TStore_FrmExpireNotify *>(QApplication::activeModalWidget())) {
                *rows = GridRows(n, 6);
                n->BtnCancel->click();
            }
        });
        FItemsExpireNotify();
        QCoreApplication::processEvents();
        return *rows;
    }
};

QString day(int D) { return DateToStr(D, 0); }

TEST_F(ExpiryReportTest, TheStoreStockThatExpiresInTheSpan)
{
    auto *f = Open<TStore_FrmRepItemsExpire>();
    // The first of the user's stores is chosen; 20 days ahead when the company set no period.
    EXPECT_EQ(repfilt::ComboId(f->CmbStores), int(Store1));
    EXPECT_EQ(f->EdtDays->Value(), 20);
    EXPECT_EQ(f->dpFromDate->GetMyDate(), TodayDayNumber());
    EXPECT_EQ(f->dpToDate->GetMyDate(), TodayDayNumber() + 20);

    const QString row1 = "X205|Eye drops||6|Piece|" + day(ExpiryDay1);
    const QString row2 = "X205|Eye drops||6|Piece|" + day(ExpiryDay2);
    const struct {
        quint32 Store;
        int From, To;
        QStringList Rows;
    } cases[] = {
        {Store1, ExpiryDay1 - 10, ExpiryDay2, {row1, row2}},
        {Store1, ExpiryDay1 + 1, ExpiryDay2 + 30, {row2}},
        {Store1, ExpiryDay1, ExpiryDay1, {row1}},
        // The days given in the wrong order are put in order.
        {Store1, ExpiryDay2, ExpiryDay1 - 1, {row1, row2}},
        {Store2, ExpiryDay1 - 10, ExpiryDay2, {"X205|Eye drops||3|Piece|" + day(ExpiryDay1)}},
        {Store1, ExpiryDay2 + 1, ExpiryDay2 + 90, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.From);
        f->CmbStores->setCurrentIndex(f->CmbStores->findData(int(c.Store)));
        f->dpFromDate->SetMyDate(c.From);
        f->dpToDate->SetMyDate(c.To);
        f->BtnDisplayReport->click();
        EXPECT_EQ(GridRows(f, 6), c.Rows);
    }
    EXPECT_TRUE(Shown.isEmpty());
}

// Leaving the days moves the last day; leaving a date puts the days between them back.
TEST_F(ExpiryReportTest, TheDaysAndTheLastDayFollowEachOther)
{
    auto *f = Open<TStore_FrmRepItemsExpire>();
    const int from = f->dpFromDate->GetMyDate();
    f->EdtDays->selectAll();
    QTest::keyClicks(f->EdtDays, QStringLiteral("45"));
    Leave(f->EdtDays);
    EXPECT_EQ(f->dpToDate->GetMyDate(), from + 45);
    f->dpToDate->SetMyDate(from + 12);
    Leave(f->dpToDate);
    EXPECT_EQ(f->EdtDays->Value(), 12);
    f->dpFromDate->SetMyDate(from + 2);
    Leave(f->dpFromDate);
    EXPECT_EQ(f->EdtDays->Value(), 10);
    // Arabic typed into the days leaves a number there.
    f->EdtDays->selectAll();
    guitest::typeText(f->EdtDays, QStringLiteral("عشرة"));
    Leave(f->EdtDays);
    EXPECT_EQ(f->dpToDate->GetMyDate(), from + 2 + int(f->EdtDays->Value()));
}

// No store: nothing is asked of the server and the user is told what is missing; with the
// server stopped the window stays empty.
TEST_F(ExpiryReportTest, NoStoreOrNoServerShowsNothing)
{
    auto *f = Open<TStore_FrmRepItemsExpire>();
    f->CmbStores->setCurrentIndex(-1);
    guitest::typeText(f->CmbStores, QStringLiteral("مستودع"));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);
    ASSERT_EQ(Shown.size(), 1);

    f->CmbStores->setCurrentIndex(f->CmbStores->findData(int(Store1)));
    f->dpFromDate->SetMyDate(ExpiryDay1 - 10);
    f->dpToDate->SetMyDate(ExpiryDay2);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    ServerBack();
}

// The report in Arabic: the names and units of the rows, the store and days over the print.
TEST_F(ExpiryReportTest, InArabicTheRowsAndThePrintedFilters)
{
    UseLanguage(loArabic);
    auto *f = Open<TStore_FrmRepItemsExpire>();
    EXPECT_EQ(f->Label1->text(), QStringLiteral("الأصناف التي سوف تنتهي صلاحيتها بعد"));
    f->dpFromDate->SetMyDate(ExpiryDay1 - 10);
    f->dpToDate->SetMyDate(ExpiryDay1 + 10);
    Leave(f->dpToDate);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 1, 4), (QStringList{QStringLiteral("قطرة عين||6|حبة")}));
    const QString pdf = Flat(PdfText(f));
    EXPECT_TRUE(pdf.contains(Flat(QStringLiteral("المستودع الرئيسي")))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("20"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(Flat(QStringLiteral("قطرة عين")))) << pdf.toStdString();
}

TEST_F(ExpiryReportTest, TheNoticeAtStartNeedsTheSettingsRowsAndTheRight)
{
    ASSERT_TRUE(FItemsExpireNotify);
    const QString store1 = "Main store|X205|Eye drops|6|Piece|" + day(ExpiryDay1);
    const QString store2 = "Second store|X205|Eye drops|3|Piece|" + day(ExpiryDay1);
    const QString later = "Main store|X205|Eye drops|6|Piece|" + day(ExpiryDay2);
    // The company does not use expiry dates, or does not ask for the notice.
    Setting("StartNotifyExpire", "1");
    EXPECT_FALSE(RunNotice());
    Setting("UseExpireDate", "1");
    Setting("StartNotifyExpire", "0");
    EXPECT_FALSE(RunNotice());
    Setting("StartNotifyExpire", "1");
    EXPECT_EQ(RunNotice(), (QStringList{store1, store2, later}));

    // The notice looks 20 days ahead when the company set no period.
    const int today = TodayDayNumber();
    ASSERT_EQ(Exec(QStringLiteral("UPDATE doc_det SET Expire=Expire-%1+%2 WHERE ItemId=%3")
                       .arg(QString::number(ExpiryDay1), QString::number(today + 15), QString::number(ItemExpiry))),
              4);
    // ExpiryDay2 now lies beyond 20 days (today + 15 + 92).
    EXPECT_EQ(RunNotice(), (QStringList{"Main store|X205|Eye drops|6|Piece|" + day(today + 15),
                                        "Second store|X205|Eye drops|3|Piece|" + day(today + 15)}));
    Setting("ExpireNotifyPeriod", "10");
    EXPECT_FALSE(RunNotice());
    Setting("ExpireNotifyPeriod", "");

    // A user without the right to the notice gets none.
    Env->Helper()->WorkUser().Premissions->SetValues(QStringLiteral("TStore_FrmExpireNotify"),
                                                     QString(NoRightsChar));
    EXPECT_FALSE(RunNotice());
    Env->Helper()->WorkUser().Premissions->SetValues(QStringLiteral("TStore_FrmExpireNotify"),
                                                     QString(AllRightsChar));
    // The server stopped: no notice.
    ServerDown();
    EXPECT_FALSE(RunNotice());
    ServerBack();
}

// Each menu entry of these windows opens its window, whose form id is its stored row's.
TEST_F(ExpiryReportTest, EachMenuEntryOpensItsWindow)
{
    const QMap<QString, int> ids{{"TStore_FrmRepItemsExpire", 234},
                                 {"TStore_FrmItemsFlag", 265},
                                 {"TStore_FrmRepFlagsAllItems", 266},
                                 {"TStore_FrmRepFlagsItems", 267}};
    int inMenu = 0;
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n'))) {
        const QString cls = line.section(QLatin1Char('|'), 3, 3);
        if (!ids.contains(cls))
            continue;
        ++inMenu;
        SCOPED_TRACE(cls.toStdString());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT FormId FROM admn_forms WHERE FormClass='%1'").arg(cls)).toInt(),
                  ids.value(cls));
        QWidget *w = Env->Helper()->ShowFormX(cls, nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), cls);
        auto *f = dynamic_cast<report::TBaseRepFormCore *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(int(f->FormId()), ids.value(cls));
        EXPECT_FALSE(f->windowTitle().isEmpty());
        w->close();
    }
    EXPECT_EQ(inMenu, 4);
}

} // namespace
