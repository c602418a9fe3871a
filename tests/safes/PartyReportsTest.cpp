// The counter-party reports over vouchers saved through the engine: the movements of a
// customer in one safe, the statement and the totals of the expense clients, their rows and
// footers against totals worked out by hand, the opening row, the drill-down, the export to
// XLSX, Arabic typed into the filters, and a stopped server.

#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QXmlStreamReader>
#include <tuple>
#include <zip.h>

#include "../controls/GuiFixture.h"
#include "VoucherWinTest.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/grid/GridTypes.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/SafeCacheLists.h"
#include "documents/SafeOtherSide.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/FileRenderer.h"
#include "reportengine/ReportFields.h"
#include "reportengine/Renderer.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/forms/RepFormParts.h"
#include "safes/SafeDoc.h"
#include "safes/forms/FrmPartyReps.h"
#include "safes/forms/FrmSafeDoc.h"

namespace safestest {
namespace {

// The text fields a printed report draws, by code: text and place.
class PrintedFields : public report::TVR_Renderer
{
public:
    struct Drawn {
        QString Text;
        report::TVR_Rect Rect;
    };
    QMap<int, Drawn> byCode;
    double DoRenderField(report::TVR_Field *Field, const report::TVR_Rect &Rect) override
    {
        if (auto *t = dynamic_cast<report::TVR_FText *>(Field))
            byCode.insert(Field->GetFieldCode(), {t->GetFormatedText(), Rect});
        return Rect.Bottom - Rect.Top;
    }
};

// A picker that chooses the expense client it was given.
class ChoosingPicker : public TDlgSelectBiRecord
{
public:
    quint32 Id = 0;
    bool Execute() override
    {
        auto *l = CacheManager().FindList<TCacheExpensesList>(ckExpenses);
        Result = l ? l->GetItemById(Id) : nullptr;
        return Result != nullptr;
    }
};

class PartyReportsTest : public VoucherWinTest
{
protected:
    void SetUp() override
    {
        VoucherWinTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterPartyRepForms();
        // Client 5 (type 2) owes 50 at the start; client 6 (type 2) has nothing; client 7
        // (type 3) is owed 80.
        ASSERT_EQ(Exec(QStringLiteral("UPDATE saf_clients SET PrevFund=-50 WHERE ClientId=5")), 1);
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO saf_clients (ClientId, ClientCode, ClientNameA, ClientNameL, "
                                      "CTypeId, PrevFund) VALUES (6, 'E6', 'ماء', 'Water', 2, 0), (7, 'E7', 'إيجار', "
                                      "'Rent', 3, 80)")),
                  2);
        ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO saf_clients_types (CTypeId, CTypeCode, CTypeNameA, "
                                      "CTypeNameL) VALUES (2, '2', 'خدمات', 'Services'), (3, '3', 'إيجارات', "
                                      "'Rents')")),
                  0);
        // Customer 101 in safe 1: 50 received before the period, 100 received and 30 paid in
        // it; 999 received in safe 2. Client 5: 40 paid from safe 2 before the period, 200
        // paid from safe 1 and 20 received in bank account 7 in it.
        struct V {
            int Type;
            quint32 Safe;
            bool Bank;
            quint32 Kind, Party;
            const char *Amount;
            int Date;
        };
        const V vouchers[] = {
            {dtSafeReceipt, Safe1, false, 1, CustAll, "50", 45005},
            {dtSafeReceipt, Safe1, false, 1, CustAll, "100", 45010},
            {dtSafePayment, Safe1, false, 1, CustAll, "30", 45020},
            {dtSafeReceipt, Safe2, false, 1, CustAll, "999", 45012},
            {dtSafePayment, Safe2, false, 4, Client, "40", 45003},
            {dtSafePayment, Safe1, false, 4, Client, "200", 45010},
            {dtSafeReceipt, Bank7, true, 4, Client, "20", 45015},
        };
        for (const V &v : vouchers) {
            TTestSafesModule *m = Module(v.Type, v.Safe, nullptr, v.Bank);
            Fill(m->SafeDoc(), v.Kind, v.Party, v.Amount);
            m->SafeDoc()->Data()->SetDocDate(v.Date);
            ASSERT_TRUE(m->DocSave()) << v.Amount << " " << Shown.join('|').toStdString();
            Codes << m->SafeDoc()->Data()->DocCode();
            Ids << m->Doc()->DocId();
        }
    }
    template <class T>
    T *OpenRep()
    {
        auto *f = Open<T>();
        f->resize(1000, 520);
        return f;
    }
    static void SetPeriod(TSaf_FrmRepPartyBase *F, int From, int To)
    {
        F->ChkFrom->setChecked(From > 0);
        F->Period->EdtFrom->SetDate(From);
        F->ChkTo->setChecked(To > 0);
        F->Period->EdtTo->SetDate(To);
    }
    // The shown rows as the grid shows them, cells joined by "|".
    static QStringList Rows(TSaf_FrmRepPartyBase *F, int Cols)
    {
        QStringList rows;
        TAbstractRecordSet *d = F->GetData();
        for (int r = 0; d && r < d->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < Cols; ++c)
                cells << F->Grid1->CellText(c, r + F->Grid1->FixedRows());
            rows << cells.join('|');
        }
        return rows;
    }
    TSaf_FrmRepPartyTrans *CustomerMovements(int Effect)
    {
        auto *f = OpenRep<TSaf_FrmRepPartyTrans>();
        f->CmbPartyType->setCurrentIndex(f->CmbPartyType->findData(1));
        f->PartyTypeChange();
        f->EdtOwnerCode->setFocus();
        QTest::keyClicks(f->EdtOwnerCode, QStringLiteral("C101"));
        QTest::keyClick(f->EdtOwnerCode, Qt::Key_Return);
        f->CmbSafesOperation->setCurrentIndex(Effect);
        SetPeriod(f, 45008, 45030);
        f->BtnDisplayReport->click();
        return f;
    }

    QStringList Codes;
    QList<qint64> Ids;
};

// The movements of a customer in one safe: the opening row, the running balance and the
// footer, for every operation.
TEST_F(PartyReportsTest, PartyMovementsInOneSafeMatchTheHandTotals)
{
    struct Case {
        int Effect;
        QStringList Rows;
        QStringList Footer;
    };
    const QString prev = QStringLiteral("Previous balance");
    const QString d10 = DateToStr(45010), d20 = DateToStr(45020), d08 = DateToStr(45008);
    const Case cases[] = {
        {0,
         {d08 + "||" + prev + "|||0.00|50.00|0.00|50.00",
          d10 + "|" + Codes[1] + "|Receipt voucher|Cash||0.00|100.00|0.00|150.00",
          d20 + "|" + Codes[2] + "|Payment voucher|Cash||30.00|0.00|0.00|120.00"},
         {"Total", "30.00", "150.00", "0.00", "120.00"}},
        {1,
         {d08 + "||" + prev + "|||0.00|50.00|0.00|50.00",
          d10 + "|" + Codes[1] + "|Receipt voucher|Cash||0.00|100.00|0.00|150.00"},
         {"Total", "0.00", "150.00", "0.00", "150.00"}},
        {2,
         {d08 + "||" + prev + "|||0.00|0.00|0.00|0.00",
          d20 + "|" + Codes[2] + "|Payment voucher|Cash||30.00|0.00|30.00|0.00"},
         {"Total", "30.00", "0.00", "30.00", "0.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Effect);
        auto *f = CustomerMovements(c.Effect);
        EXPECT_EQ(f->OtherSideId, qint64(CustAll));
        EXPECT_EQ(f->EdtOwnerName->text(), QStringLiteral("Customer of all"));
        EXPECT_EQ(Rows(f, 9), c.Rows);
        EXPECT_EQ(f->FooterTexts(), c.Footer);
        f->close();
    }
}

// The statement of an expense client over every safe, the opening balance included; a
// double click opens the voucher in the safe of its row.
TEST_F(PartyReportsTest, ExpenseStatementOverEverySafeAndItsDrillDown)
{
    auto *f = OpenRep<TSaf_FrmRepPartyStatement>();
    f->CmbSafeParty->setCurrentIndex(f->CmbSafeParty->findData(int(Client)));
    SetPeriod(f, 45008, 45030);
    f->BtnDisplayReport->click();
    const QString prev = QStringLiteral("Previous balance");
    EXPECT_EQ(Rows(f, 10), (QStringList{DateToStr(45008) + "||" + prev + "||||90.00|0.00|90.00|0.00",
                                        DateToStr(45010) + "|Main safe|Payment voucher|" + Codes[5] +
                                            "|Electricity||200.00|0.00|290.00|0.00",
                                        DateToStr(45015) + "|Bank 7|Receipt voucher|" + Codes[6] +
                                            "|Electricity||0.00|20.00|270.00|0.00"}));
    EXPECT_EQ(f->FooterTexts(), (QStringList{"Total", "290.00", "20.00", "270.00", "0.00"}));
    EXPECT_EQ(f->GroupCaptions(), (QStringList{"Voucher", "Movement", "Balance"}));

    std::vector<std::tuple<int, QVariantList, qint64>> opened;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> opener;
    opener.Install(OpenDocumentFunc2, [&](int Type, const QVariantList &Params, qint64 Id) {
        opened.emplace_back(Type, Params, Id);
        return true;
    });
    for (int row : {3, 1}) {
        f->Grid1->SetRow(row);
        f->Grid1DblClick();
    }
    ASSERT_EQ(opened.size(), 1u) << "the opening row opens nothing";
    EXPECT_EQ(std::get<0>(opened[0]), int(dtSafeReceipt));
    EXPECT_EQ(std::get<1>(opened[0]), (QVariantList{QStringLiteral("SID"), int(Bank7)}));
    EXPECT_EQ(std::get<2>(opened[0]), Ids[6]);
}

// A double click on a movement opens its voucher in the shown safe; the opening row opens nothing.
TEST_F(PartyReportsTest, PartyMovementOpensItsVoucherInTheShownSafe)
{
    auto *f = CustomerMovements(0);
    std::vector<std::tuple<int, QVariantList, qint64>> opened;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> opener;
    opener.Install(OpenDocumentFunc2, [&](int Type, const QVariantList &Params, qint64 Id) {
        opened.emplace_back(Type, Params, Id);
        return true;
    });
    for (int row : {1, 3}) {
        f->Grid1->SetRow(row);
        f->Grid1DblClick();
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_tuple(int(dtSafePayment), QVariantList{QStringLiteral("SID"), int(Safe1)}, Ids[2]));
}

// The totals of the clients: every type or one, with or without the zero balances; a double
// click on a client opens its statement for the same period.
TEST_F(PartyReportsTest, ExpenseTotalsMatchTheHandTotalsAndOpenTheStatement)
{
    auto *f = OpenRep<TSaf_FrmRepPartyTot>();
    EXPECT_EQ(f->CmbType->currentText(), QString());
    EXPECT_EQ(f->CmbType->findData(0), 0) << "the empty entry alone stands for every type";
    SetPeriod(f, 45008, 45030);
    struct Case {
        int Type;
        bool NoZero;
        QStringList Rows;
        QStringList Footer;
    };
    const QString e5 = "E5|Electricity|90.00|0.00|200.00|20.00|270.00|0.00";
    const QString e6 = "E6|Water|0.00|0.00|0.00|0.00|0.00|0.00";
    const QString e7 = "E7|Rent|0.00|80.00|0.00|0.00|0.00|80.00";
    const Case cases[] = {
        {0, false, {e5, e6, e7}, {"Total", "90.00", "80.00", "200.00", "20.00", "270.00", "80.00"}},
        {0, true, {e5, e7}, {"Total", "90.00", "80.00", "200.00", "20.00", "270.00", "80.00"}},
        {3, false, {e7}, {"Total", "0.00", "80.00", "0.00", "0.00", "0.00", "80.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type * 10 + c.NoZero);
        f->CmbType->setCurrentIndex(f->CmbType->findData(c.Type));
        f->ChkNoZero->setChecked(c.NoZero);
        f->BtnDisplayReport->click();
        EXPECT_EQ(Rows(f, 8), c.Rows);
        EXPECT_EQ(f->FooterTexts(), c.Footer);
    }

    f->CmbType->setCurrentIndex(0);
    f->ChkNoZero->setChecked(false);
    f->BtnDisplayReport->click();
    f->Grid1->SetRow(1);
    f->Grid1DblClick();
    TSaf_FrmRepPartyStatement *st = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<TSaf_FrmRepPartyStatement *>(w); s && s->isVisible())
            st = s;
    ASSERT_NE(st, nullptr);
    Forms.emplace_back(st);
    EXPECT_EQ(st->PartyId, qint64(Client));
    EXPECT_EQ(std::make_pair(st->Fd, st->Td), std::make_pair(45008, 45030));
    ASSERT_TRUE(st->GetData());
    EXPECT_EQ(st->GetData()->RowCount(), 3);
    EXPECT_EQ(st->FooterTexts().value(3), QStringLiteral("270.00"));
}

// A new counter-party kind drops the chosen counter-party and the shown rows; a code that
// is not found (typed in Arabic) chooses none, and Display then does nothing.
TEST_F(PartyReportsTest, ChangingTheKindClearsThePartyAndArabicCodesFindNothing)
{
    auto *f = CustomerMovements(0);
    ASSERT_EQ(f->GetData()->RowCount(), 3);
    f->CmbPartyType->setCurrentIndex(f->CmbPartyType->findData(4));
    f->PartyTypeChange();
    EXPECT_EQ(f->OtherSideId, 0);
    EXPECT_TRUE(f->EdtOwnerCode->text().isEmpty());
    EXPECT_TRUE(f->EdtOwnerName->text().isEmpty());
    EXPECT_TRUE(Rows(f, 9).isEmpty());
    EXPECT_TRUE(f->Grid1->CellText(1, 1).isEmpty()) << "the rows shown before are gone";
    EXPECT_EQ(f->FooterTexts(), QStringList{"Total"});

    f->EdtOwnerCode->setFocus();
    guitest::typeText(f->EdtOwnerCode, QStringLiteral("كهرباء"));
    QTest::keyClick(f->EdtOwnerCode, Qt::Key_Return);
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("كهرباء"));
    EXPECT_EQ(f->OtherSideId, 0);
    f->BtnDisplayReport->click();
    EXPECT_TRUE(Rows(f, 9).isEmpty());

    // The expense client by its code: its movements in safe 1 only.
    f->EdtOwnerCode->clear();
    QTest::keyClicks(f->EdtOwnerCode, QStringLiteral("E5"));
    QTest::keyClick(f->EdtOwnerCode, Qt::Key_Return);
    EXPECT_EQ(f->EdtOwnerName->text(), QStringLiteral("Electricity"));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f, 9).value(1).section('|', 5), QStringLiteral("200.00|0.00|200.00|0.00"));
}

// The printed page of the movements: the safe, the period and the counter-party over the grey
// row of the groups, and the footer's label and totals under the amount columns.
TEST_F(PartyReportsTest, PrintedMovementsCarryTheirHeaderGroupsAndTotals)
{
    registerReportEngine();
    auto *f = CustomerMovements(0);
    auto printer = std::make_shared<PrintedFields>();
    f->PrintReport(printer);
    const auto &p = printer->byCode;
    const auto text = [&](int Code) { return p.value(Code).Text; };
    EXPECT_EQ(text(10), QStringLiteral("Safe : Main safe"));
    EXPECT_TRUE(text(11).contains(DateToStr(45008)) && text(11).contains(DateToStr(45030))) << text(11).toStdString();
    EXPECT_EQ(text(12), QStringLiteral("Customer : C101 - Customer of all"));
    EXPECT_EQ((QStringList{text(1000), text(1001), text(1002)}), (QStringList{"Voucher", "Movement", "Balance"}));
    EXPECT_EQ((QStringList{text(5000), text(5005), text(5006), text(5007), text(5008)}),
              (QStringList{"Total", "30.00", "150.00", "0.00", "120.00"}));
    ASSERT_TRUE(p.contains(2000) && p.contains(1000) && p.contains(12));
    // The counter-party on its own line, the groups between it and the column captions.
    EXPECT_GT(p[12].Rect.Top, p[10].Rect.Top);
    EXPECT_GT(p[1000].Rect.Top, p[12].Rect.Top);
    EXPECT_GT(p[2000].Rect.Top, p[1000].Rect.Top);
    EXPECT_NEAR(p[1001].Rect.Top, p[1000].Rect.Top, 0.01);
    EXPECT_LT(p[1000].Rect.Left, p[1001].Rect.Left);
    // Amounts flush right on screen and on paper.
    EXPECT_EQ(f->GetRep()->GetColAlignment(5), int(vcaRightJustify));
    EXPECT_NE(f->GetRep()->GetColAlignment(4), int(vcaRightJustify));
}

// In Arabic: the previous balance, the names and the groups in Arabic; the statement keeps
// its client when the language changes, its list then in the new language.
TEST_F(PartyReportsTest, InArabicAndAcrossALanguageChange)
{
    UseLanguage(loArabic);
    auto *f = OpenRep<TSaf_FrmRepPartyStatement>();
    f->CmbSafeParty->setCurrentIndex(f->CmbSafeParty->findData(int(Client)));
    EXPECT_EQ(f->CmbSafeParty->currentText(), QStringLiteral("كهرباء"));
    SetPeriod(f, 45008, 45030);
    f->BtnDisplayReport->click();
    const QStringList rows = Rows(f, 10);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].section('|', 2, 2), QStringLiteral("رصيد سابق"));
    EXPECT_EQ(rows[1].section('|', 1, 2), QStringLiteral("الخزينة الرئيسية|سند صرف"));
    EXPECT_EQ(f->GroupCaptions(), (QStringList{"السند", "الحركة", "الرصيد"}));
    EXPECT_EQ(f->FooterTexts().value(0), QStringLiteral("الإجمالي"));

    ASSERT_EQ(f->Lang(), loArabic);
    // The program reloads its lists in the new language, then tells the windows.
    UseLanguage(loLatin);
    f->SetLang(loLatin);
    ASSERT_EQ(f->Lang(), loLatin);
    EXPECT_EQ(f->CmbSafeParty->count(), 3);
    EXPECT_EQ(f->CmbSafeParty->currentText(), QStringLiteral("Electricity"));
    EXPECT_EQ(f->CmbSafeParty->currentData().toInt(), int(Client));
    EXPECT_EQ(f->GroupCaptions(), (QStringList{"Voucher", "Movement", "Balance"}));
}

// The movements start on the list's first safe whatever safe is current; the statement
// shows a client chosen in the expense picker at once.
TEST_F(PartyReportsTest, StartingSafeAndTheExpensePicker)
{
    Helper->SetSelectedSafe(int(Safe2));
    auto *trans = OpenRep<TSaf_FrmRepPartyTrans>();
    ASSERT_GE(trans->CmbSafes->count(), 2);
    EXPECT_EQ(trans->CmbSafes->currentIndex(), 0);
    EXPECT_EQ(trans->SafeId, trans->CmbSafes->itemData(0).toInt());
    EXPECT_NE(trans->SafeId, int(Safe2));
    EXPECT_EQ(trans->CmbSafes->findData(int(Bank7)), -1) << "bank accounts are not safes";

    ChoosingPicker picker;
    picker.Id = 7;
    TDlgSelectBiRecord *saved = FSelectExpense;
    FSelectExpense = &picker;
    auto *st = OpenRep<TSaf_FrmRepPartyStatement>();
    st->BtnSearch->click();
    FSelectExpense = saved;
    EXPECT_EQ(st->CmbSafeParty->currentText(), QStringLiteral("Rent"));
    EXPECT_EQ(Rows(st, 10), QStringList{"||Previous balance||||0.00|80.00|0.00|80.00"});

    // The find button of the movements asks the kind's picker, here the expense picker.
    picker.Id = Client;
    FSelectExpense = &picker;
    trans->CmbPartyType->setCurrentIndex(trans->CmbPartyType->findData(4));
    trans->PartyTypeChange();
    trans->BtnFindCust->click();
    FSelectExpense = saved;
    EXPECT_EQ(trans->OtherSideId, qint64(Client));
    EXPECT_EQ(trans->EdtOwnerCode->text() + " " + trans->EdtOwnerName->text(), QStringLiteral("E5 Electricity"));
}

// The search of the movements does not reach the voucher windows that share the program's
// cached counter-party kinds (they follow every search of those kinds).
TEST_F(PartyReportsTest, ASearchOfTheReportLeavesTheSharedKindsAlone)
{
    auto *kinds = CacheManager().FindList<TSafeOtherSideTypeList>(ckOtherSideTypes);
    ASSERT_NE(kinds, nullptr);
    kinds->EnsureLoaded();
    TSafeOtherSideType *shared = kinds->KindById(1);
    ASSERT_NE(shared, nullptr);
    int told = 0;
    shared->OnSearchDone = [&](TSafeOtherSideType *, TBiRecord *) { ++told; };
    auto *f = CustomerMovements(0);
    EXPECT_EQ(f->OtherSideId, qint64(CustAll));
    EXPECT_EQ(told, 0);
    shared->OnSearchDone = nullptr;
}

// The group row and the footer line up with the grid's columns, also after a column is
// widened: groups 0-4, 5-6 and 7-8; the footer's label over 0-4, then one cell a column.
TEST_F(PartyReportsTest, GroupAndFooterRowsFollowTheColumns)
{
    auto *f = CustomerMovements(0);
    const auto sum = [f](int First, int Last) {
        // The lines between the columns of a span are part of it.
        int w = (Last - First) * f->Grid1->GridLineWidth();
        for (int c = First; c <= Last; ++c)
            w += f->Grid1->ColWidths(c);
        return w;
    };
    const auto check = [&] {
        EXPECT_EQ(f->HeaderGrid->ColWidths(0), sum(0, 4));
        EXPECT_EQ(f->HeaderGrid->ColWidths(1), sum(5, 6));
        EXPECT_EQ(f->HeaderGrid->ColWidths(2), sum(7, 8));
        EXPECT_EQ(f->FooterGrid->ColWidths(0), sum(0, 4));
        for (int c = 5; c <= 8; ++c)
            EXPECT_EQ(f->FooterGrid->ColWidths(c - 4), sum(c, c)) << c;
    };
    check();
    const int wider = f->Grid1->ColWidths(6) + 40;
    f->Grid1->Columns()->Items(6)->SetWidth(wider);
    ASSERT_TRUE(f->Grid1->OnColWidthChanged);
    f->Grid1->OnColWidthChanged(f->Grid1, 6, wider);
    EXPECT_EQ(f->FooterGrid->ColWidths(2), wider);
    check();
}

// Each menu entry of these reports opens its window by class name.
TEST_F(PartyReportsTest, EachMenuClassNameOpensItsWindow)
{
    for (const char *name : {"TSaf_FrmRepPartyTrans", "TSaf_FrmRepPartyStatement", "TSaf_FrmRepPartyTot"}) {
        SCOPED_TRACE(name);
        QWidget *w = Helper->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        w->close();
    }
}

// The party movements exported to XLSX hold the shown rows.
TEST_F(PartyReportsTest, PartyMovementsExportedToXlsxHoldTheRows)
{
    registerReportEngine();
    auto *f = CustomerMovements(0);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("party.xlsx"));
    auto xlsx = report::CreateRender_ExcelN();
    xlsx->SetFileName(file);
    f->PrintReport(xlsx);
    ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();

    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr) << "no workbook written";
    const auto entry = [z](const char *Name) {
        QByteArray data;
        zip_stat_t st;
        if (zip_stat(z, Name, 0, &st) != 0)
            return data;
        data.resize(qsizetype(st.size));
        zip_file_t *e = zip_fopen(z, Name, 0);
        zip_fread(e, data.data(), st.size);
        zip_fclose(e);
        return data;
    };
    const QByteArray shared = entry("xl/sharedStrings.xml");
    const QByteArray sheet = entry("xl/worksheets/sheet1.xml");
    zip_close(z);
    QStringList strings;
    for (QXmlStreamReader r(shared); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("t"))
            strings << r.readElementText();
    // Every row of the sheet as its cells' texts.
    QList<QStringList> rows;
    for (QXmlStreamReader r(sheet); !r.atEnd();) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("row"))
            rows << QStringList();
        else if (r.isStartElement() && r.name() == QLatin1String("v") && !rows.isEmpty())
            rows.last() << strings.value(r.readElementText().toInt());
    }
    // The sheet leaves empty cells out.
    QStringList expected;
    for (const QString &row : Rows(f, 9))
        expected << row.split('|', Qt::SkipEmptyParts).join('|');
    ASSERT_EQ(expected.size(), 3);
    QStringList found;
    for (const QStringList &row : rows)
        if (expected.contains(row.join('|')))
            found << row.join('|');
    QStringList all;
    for (const QStringList &row : rows)
        all << row.join(QLatin1Char('|'));
    EXPECT_EQ(found, expected) << all.join(QLatin1Char('\n')).toStdString();
}

// With the server stopped a display shows no rows and no totals, and the window stays.
TEST_F(PartyReportsTest, WithTheServerStoppedTheReportsShowNothing)
{
    auto *trans = CustomerMovements(0);
    ASSERT_EQ(trans->GetData()->RowCount(), 3);
    auto *tot = OpenRep<TSaf_FrmRepPartyTot>();
    ServerDown();
    trans->BtnDisplayReport->click();
    tot->BtnDisplayReport->click();
    for (TSaf_FrmRepPartyBase *f : {static_cast<TSaf_FrmRepPartyBase *>(trans), static_cast<TSaf_FrmRepPartyBase *>(tot)}) {
        EXPECT_TRUE(Rows(f, 9).isEmpty());
        EXPECT_TRUE(f->Grid1->CellText(1, 1).isEmpty());
        EXPECT_EQ(f->FooterTexts(), QStringList{"Total"});
        EXPECT_TRUE(f->isVisible());
    }
}

} // namespace
} // namespace safestest
