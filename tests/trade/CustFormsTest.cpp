// The customers and suppliers windows on the trade database: what a save stores (groups,
// branch, codes), the checks of identity numbers, the branch's cash customer, system rows,
// the add-party pop-ups, texts longer than their columns, and Arabic typed in.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "MasterWinTest.h"
#include "appcore/forms/FormClasses.h"
#include "controls/ComboValues.h"
#include "controls/MyCheckListBox.h"
#include "controls/MyEdit.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractQuery.h"
#include "trade/Customer.h"
#include "trade/PurchaseDoc.h"
#include "trade/forms/CustForms.h"
#include "accounts/AccLinks.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportModel.h"
#include "support/PdfText.h"
#include <algorithm>
#include <latch>
#include <thread>
#include "foundation/db/TransactionGuard.h"

using namespace tradetest;

namespace {

class CustWinTest : public MasterWinTest
{
protected:
    void SetUp() override
    {
        MasterWinTest::SetUp();
        if (HasFatalFailure())
            return;
        Answer = msbOk;
        Helper->WorkUser().UserBranch = 0;
        Multi.Install(MultiBranch, false);
        // The windows and their add-party hooks, put back as they were when the test ends.
        KeptAddCustomer = FuncAddCustomer;
        KeptAddSupplier = PurchHooks::FuncAddSupplier;
        RegisterCustForms();
    }
    void TearDown() override
    {
        FuncAddCustomer = KeptAddCustomer;
        PurchHooks::FuncAddSupplier = KeptAddSupplier;
        Multi.Reset();
        MasterWinTest::TearDown();
    }
    TSale_FrmCusts *OpenCusts()
    {
        auto *f = dynamic_cast<TSale_FrmCusts *>(OpenByName(QStringLiteral("TSale_FrmCusts")));
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Closes a window for good before the next one of its class opens.
    static void Close(QWidget *F)
    {
        F->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A new customer typed in with the code and names given.
    static void Type(TSale_FrmCusts *F, const QString &Code, const QString &NameA)
    {
        F->DoNew();
        F->EdtCode->setText(Code);
        F->EdtNameA->setText(NameA);
        F->EdtNameL->setText(QStringLiteral("Customer ") + Code);
    }
    void Group(int Id, const QString &Name)
    {
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_custs_groups (GroupId, GroupCode, GroupNameA, GroupNameL) "
                                      "VALUES (%1, '%1', '%2', '%2')")
                           .arg(QString::number(Id), Name)),
                  1);
    }
    QString Field(const QString &Code, const QString &Column)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM sal_customers WHERE CustCode='%2'").arg(Column, Code));
    }
    ScopedHook<bool> Multi;
    std::function<bool(QWidget *, quint32 &)> KeptAddCustomer;
    std::function<bool(quint32 &, QString &, QString &)> KeptAddSupplier;
};

} // namespace

// The menu entries open both windows; a customer of every branch in groups 1 and 3 stores
// 0 and 5 and shows again as it was; groups above 32 survive a save; a new customer with
// automatic codes in branch 2 gets 200001.
TEST_F(CustWinTest, WhatACustomerSaveStores)
{
    for (const char *cls : {"TSale_FrmCusts", "TPurch_FrmSuppliers"}) {
        QWidget *w = OpenByName(QString::fromLatin1(cls));
        ASSERT_NE(w, nullptr) << cls;
        EXPECT_TRUE(w->isVisible());
        Close(w);
    }
    Group(1, QStringLiteral("جملة"));
    Group(3, QStringLiteral("تجزئة"));
    Group(40, QStringLiteral("كبار"));
    auto *f = OpenCusts();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->LstGroups->Count(), 3);
    Type(f, QStringLiteral("C1"), QStringLiteral("عميل واحد"));
    f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(0));
    for (int i = 0; i < 3; ++i)
        if (f->LstGroups->GetItemData(i) != 40) {
            f->LstGroups->SetChecked(i, true);
            f->LstGroups->OnClickCheck(f->LstGroups);
        }
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Field(QStringLiteral("C1"), QStringLiteral("CONCAT_WS('|', BranchId, CustGroups, CustMainType, IsCustomer)")),
              QStringLiteral("0|5|1|1"));
    EXPECT_EQ(Field(QStringLiteral("C1"), QStringLiteral("FullAddress")), QStringLiteral("{}"));

    // Group 40 stored by another program is still there after the name is changed.
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustGroups=%1 WHERE CustCode='C1'")
                       .arg(QString::number((quint64(1) << 39) | 5))),
              1);
    Close(f);
    f = OpenCusts();
    ASSERT_NE(f, nullptr);
    const qint64 row = f->Table1->Find(2, QStringLiteral("C1"));
    ASSERT_GE(row, 0);
    f->GotoRecord(row);
    EXPECT_EQ(GetComboValue(f->CmbBranches), 0);
    int checked = 0;
    for (int i = 0; i < f->LstGroups->Count(); ++i)
        checked += f->LstGroups->GetChecked(i) ? 1 : 0;
    EXPECT_EQ(checked, 3);
    f->EdtNameL->setText(QStringLiteral("Renamed"));
    ASSERT_TRUE(f->DoSave());
    EXPECT_EQ(Field(QStringLiteral("C1"), QStringLiteral("CustGroups")), QString::number((quint64(1) << 39) | 5));

    // Automatic codes by the chosen branch.
    ASSERT_EQ(Exec(QStringLiteral("INSERT IGNORE INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, "
                                  "FullAddress, CustomFlds) VALUES (2, '2', 'فرع ٢', 'Branch 2', '', '')")),
              1);
    Set(QStringLiteral("AutoCodeCustomer"), QStringLiteral("1"));
    Close(f);
    f = OpenCusts();
    ASSERT_NE(f, nullptr);
    f->DoNew();
    f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(2));
    f->EdtNameA->setText(QStringLiteral("عميل الفرع الثاني"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CustCode FROM sal_customers WHERE CustNameA='عميل الفرع الثاني'")),
              QStringLiteral("200001"));
}

// Another workstation has taken the next automatic code and not committed yet: the window's
// save waits for it and takes the code after, it never stores the same code. A typed code
// another party of the kind holds is refused by name; the other kind may have it.
TEST_F(CustWinTest, AutomaticCodesWaitForAnotherWorkstationAndTypedOnesAreKeptOnce)
{
    Set(QStringLiteral("AutoCodeCustomer"), QStringLiteral("1"));
    Set(QStringLiteral("AutoCodeSupplier"), QStringLiteral("1"));
    for (const int mainType : {2, 1}) {
        SCOPED_TRACE(mainType);
        auto other = SecondEngine();
        ASSERT_TRUE(other && other->Connected());
        std::latch inserted(1);
        std::thread there([&] {
            TDbObject db(other.get());
            TTransactionGuard trans(other.get());
            std::unique_ptr<TBaseCustomer> p = mainType == 2 ? std::unique_ptr<TBaseCustomer>(TBaseCustomer::Make<TSupplier>(&db))
                                                             : std::unique_ptr<TBaseCustomer>(TBaseCustomer::Make<TCustomer>(&db));
            p->SetA(QStringLiteral("هناك"));
            if (auto *c = dynamic_cast<TCustomer *>(p.get()))
                c->SetBranchId(0);
            const bool saved = p->DoSave();
            inserted.count_down();
            // Committed once the window's save waits on its locks (or after a while, when it
            // does not wait at all).
            for (int i = 0; saved && i < 3000; ++i)
                if (other->GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE "
                                                   "trx_state='LOCK WAIT'"),
                                    0)
                        .toInt()
                    > 0)
                    break;
            if (saved)
                trans.Commit();
        });
        inserted.wait();
        auto *f = dynamic_cast<TSale_FrmPartyBase *>(
            OpenByName(mainType == 2 ? QStringLiteral("TPurch_FrmSuppliers") : QStringLiteral("TSale_FrmCusts")));
        ASSERT_NE(f, nullptr);
        f->DoNew();
        // The other workstation's series: customers of every branch.
        if (auto *c = dynamic_cast<TSale_FrmCusts *>(f))
            c->CmbBranches->setCurrentIndex(c->CmbBranches->findData(0));
        f->EdtNameA->setText(QStringLiteral("هنا"));
        Shown.clear();
        const bool saved = f->DoSave();
        there.join();
        EXPECT_TRUE(saved) << Shown.join(QLatin1Char('|')).toStdString();
        const QString codes = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CustCode ORDER BY CustNameA) FROM sal_customers "
                                                    "WHERE CustMainType=%1 AND CustNameA IN ('هنا', 'هناك')")
                                         .arg(mainType));
        const QStringList two = codes.split(QLatin1Char(','));
        ASSERT_EQ(two.size(), 2) << codes.toStdString();
        EXPECT_EQ(two[0].toLongLong(), two[1].toLongLong() + 1) << codes.toStdString();
        Close(f);
    }

    // Typed codes: a supplier may not take a customer's (a document typed with it would find
    // the other party), nor a second customer the first one's: each is refused before the
    // save, in words that name the code.
    Set(QStringLiteral("AutoCodeCustomer"), QStringLiteral("0"));
    Set(QStringLiteral("AutoCodeSupplier"), QStringLiteral("0"));
    const struct
    {
        int MainType;
        bool Saves;
        const char *Words;
    } typed[] = {{1, true, ""}, {2, false, "The code \"77\" is the customer"}, {1, false, "Code \"77\" is already used"}};
    for (const auto &c : typed) {
        auto *f = dynamic_cast<TSale_FrmPartyBase *>(
            OpenByName(c.MainType == 2 ? QStringLiteral("TPurch_FrmSuppliers") : QStringLiteral("TSale_FrmCusts")));
        ASSERT_NE(f, nullptr);
        f->DoNew();
        f->EdtCode->setText(QStringLiteral("77"));
        f->EdtNameA->setText(QStringLiteral("طرف"));
        f->EdtNameL->setText(QStringLiteral("Party"));
        Shown.clear();
        EXPECT_EQ(f->DoSave(), c.Saves) << c.MainType;
        if (!c.Saves) {
            ASSERT_EQ(Shown.size(), 1);
            EXPECT_TRUE(Shown[0].contains(QLatin1String(c.Words))) << Shown[0].toStdString();
        }
        Close(f);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CustMainType ORDER BY CustMainType) FROM sal_customers "
                                    "WHERE CustCode='77'")),
              QStringLiteral("1"));
}

// The identity check only with its setting: 13 characters are refused with its message and
// nothing is written, 14 pass; a repeated number passes while the check is off.
TEST_F(CustWinTest, IdentityNumbersAreCheckedOnlyWhenAsked)
{
    Set(QStringLiteral("SalNoRepeatCustIdNo"), QStringLiteral("1"));
    auto *f = OpenCusts();
    ASSERT_NE(f, nullptr);
    const int before = Count(QStringLiteral("sal_customers"));
    struct Case {
        const char *Check, *Code, *Identity;
        bool Saved;
        const char *Message;
    } cases[] = {
        {"1", "I1", "1234567890123", false, "NotfiyCustID"},
        {"1", "I2", "12345678901234", true, nullptr},
        {"0", "I3", "12345678901234", true, nullptr},
    };
    int saved = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Code);
        Set(QStringLiteral("SalCheckCustIdenty"), QString::fromLatin1(c.Check));
        Shown.clear();
        Type(f, QString::fromLatin1(c.Code), QStringLiteral("عميل ") + QString::fromLatin1(c.Code));
        f->EdtIdentityNo->setText(QString::fromLatin1(c.Identity));
        EXPECT_EQ(f->DoSave(), c.Saved);
        saved += c.Saved ? 1 : 0;
        EXPECT_EQ(Count(QStringLiteral("sal_customers")), before + saved);
        if (c.Message) {
            ASSERT_FALSE(Shown.isEmpty());
            EXPECT_EQ(Shown.first(), Helper->GlobalTexts().Values(QString::fromLatin1(c.Message)));
            EXPECT_FALSE(Shown.first().isEmpty());
            f->DoUndo();
        }
    }
}

// The cash customer of the branch: no changes nothing, yes sets it; a system row is not
// deleted; a text longer than its column is refused by the name of its field.
TEST_F(CustWinTest, CashCustomerSystemRowsAndTooLongTexts)
{
    Helper->WorkUser().UserBranch = 1;
    auto *f = OpenCusts();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->BtnSetCash->isVisibleTo(f));
    Type(f, QStringLiteral("K1"), QStringLiteral("عميل نقدي"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    const QString id = Field(QStringLiteral("K1"), QStringLiteral("CustId"));
    const QString before = Scalar(QStringLiteral("SELECT DefCustomer FROM admn_branches WHERE BranchId=1"));
    for (TMsgBoxButton a : {msbNo, msbYes}) {
        Answer = a;
        Shown.clear();
        f->BtnSetCash->click();
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_TRUE(Shown.first().endsWith(QStringLiteral("\nعميل نقدي")));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DefCustomer FROM admn_branches WHERE BranchId=1")),
                  a == msbYes ? id : before);
    }

    // The cash customer the database starts with is a system row.
    Answer = msbYes;
    f->GotoRecord(f->Table1->Find(0, QVariant(qint64(1))));
    ASSERT_TRUE(f->ChkSystem->isChecked());
    Shown.clear();
    EXPECT_FALSE(f->DoDelete());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown.first(), Helper->GlobalTexts().Values(QStringLiteral("MsgCantDelSystem")));
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustId=1")), 1);

    // The window's own length stops typing; a narrower column is still refused by name.
    Answer = msbOk;
    Type(f, QStringLiteral("L1"), QString(101, QChar(0x0639)));
    EXPECT_EQ(f->EdtNameA->text().size(), 60);
    f->EdtNameA->setMaxLength(200);
    f->EdtNameA->setText(QString(101, QChar(0x0639)));
    Shown.clear();
    EXPECT_FALSE(f->DoSave());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.first().contains(f->LblNameA->text())) << Shown.first().toStdString();
    EXPECT_TRUE(Shown.first().contains(QStringLiteral("100"))) << Shown.first().toStdString();
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustCode='L1'")), 0);
}

// The add-party hooks: the pop-up opens empty, the party typed in is saved and the hook
// answers its id, code and name; cancelled, nothing is added.
TEST_F(CustWinTest, PopupsAddOneParty)
{
    struct Case {
        bool Customer;
        const char *Code;
        bool Save;
    } cases[] = {{true, "P1", true}, {false, "S1", true}, {true, "P2", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Code);
        const QString code = QString::fromLatin1(c.Code);
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *p = dynamic_cast<TSale_FrmPartyBase *>(w);
                if (!p || !p->isVisible() || !p->IsPopup())
                    continue;
                EXPECT_EQ(p->Table1->RowCount(), 0);
                EXPECT_FALSE(p->ButtonsPanel()->isVisible());
                p->EdtCode->setFocus();
                guitest::typeText(p->EdtCode, code);
                p->EdtNameA->setFocus();
                guitest::typeText(p->EdtNameA, QStringLiteral("طرف جديد"));
                p->EdtNameL->setText(QStringLiteral("New party"));
                if (c.Save)
                    p->DoSave();
                else {
                    Answer = msbNo;
                    p->close();
                }
                return;
            }
            ADD_FAILURE() << "no pop-up";
        });
        quint32 id = 0;
        QString gotCode, name;
        const bool ok = c.Customer ? AddCustomer(id, gotCode, name) : PurchHooks::FuncAddSupplier(id, gotCode, name);
        Answer = msbOk;
        EXPECT_EQ(ok, c.Save) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustCode='%1'").arg(code)), c.Save ? 1 : 0);
        if (!c.Save)
            continue;
        EXPECT_EQ(QString::number(id), Field(code, QStringLiteral("CustId")));
        EXPECT_EQ(gotCode, code);
        EXPECT_EQ(name, Helper->Lang() == loLatin ? QStringLiteral("New party") : QStringLiteral("طرف جديد"));
        EXPECT_EQ(Field(code, QStringLiteral("CONCAT_WS('|', CustMainType, BranchId, CustNameA)")),
                  c.Customer ? QStringLiteral("1|0|طرف جديد") : QStringLiteral("2|0|طرف جديد"));
    }
}

// Arabic typed into every text field of the customers window is stored as typed; the window
// in both languages, as people see it.
TEST_F(CustWinTest, ArabicTypedInBothLanguages)
{
    struct Case {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "customers-en"}, {loArabic, "customers-ar"}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        Helper->SetLang(c.Lang);
        WorkLang = c.Lang;
        Helper->LoadDbStrings();
        auto *f = OpenCusts();
        ASSERT_NE(f, nullptr);
        f->resize(900, 560);
        const QString code = QStringLiteral("A") + QString::number(++n);
        f->DoNew();
        f->EdtCode->setFocus();
        guitest::typeText(f->EdtCode, code);
        for (TMyEdit *e : {f->EdtNameA, f->EdtNameL, f->EdtAddressA, f->EdtAddressL, f->EdtContactA, f->EdtContactL}) {
            e->setFocus();
            guitest::typeText(e, QStringLiteral("سالم"));
        }
        ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Field(code, QStringLiteral("CONCAT_WS('|', CustNameA, CustNameL, CustAddressA, CustAddressL, "
                                             "ContactPersonA, ContactPersonL)")),
                  QStringLiteral("سالم|سالم|سالم|سالم|سالم|سالم"));
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->RepReadTextField(1102), QStringLiteral("سالم"));
        EXPECT_EQ(f->RepReadTextField(1170), QLatin1Char('*') + code + QLatin1Char('*'));
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFileInfo(guitest::saveScreenshot(f, QString::fromLatin1(c.File))).size() > 0);
        Close(f);
    }
}


// With "LinkedWithAccount" and the customers' default link on, the save makes the ledger
// account; where that fails (this company has no ledger tables) the failure is shown and the
// customer stays saved.
TEST_F(CustWinTest, AFailedLedgerLinkIsShownAndTheSaveKept)
{
    if (!LinkIdToLinkObject(1))
        RegisterCustomersLink();
    Set(QStringLiteral("LinkedWithAccount"), QStringLiteral("1"));
    Set(QStringLiteral("CUST/0$0"), QStringLiteral("1"));
    auto *f = OpenCusts();
    ASSERT_NE(f, nullptr);
    Type(f, QStringLiteral("G1"), QStringLiteral("عميل بحساب"));
    Shown.clear();
    EXPECT_TRUE(f->DoSave());
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustCode='G1'")), 1);
    const QString failed = Helper->GlobalTexts().Values(QStringLiteral("MsgPartyAccLinkFailed"));
    ASSERT_FALSE(failed.isEmpty());
    EXPECT_TRUE(std::any_of(Shown.begin(), Shown.end(), [&](const QString &m) { return m.startsWith(failed); }))
        << Shown.join(QLatin1Char('|')).toStdString();
}

// The customers window prints its stored design 1 with the current customer's values; the
// suppliers window, which has no design of its own, still prints its list.
TEST_F(CustWinTest, CustomersPrintTheirDesignSuppliersTheirList)
{
    using namespace report;
    const auto savedFields = FieldTypeRegistrar().Classes();
    ScopedHook<std::function<bool(TFrmSingleTable *)>> list(TFrmSingleTable::ListPrintHook,
                                                            TFrmSingleTable::ListPrintHook);
    const TFrmSingleTable::TDesignPrintHooks savedDesign = TFrmSingleTable::DesignPrintHooks;
    FieldTypeRegistrar().Clear();
    registerReportEngine();
    struct PutBack {
        decltype(savedFields) Fields;
        TFrmSingleTable::TDesignPrintHooks Design;
        ~PutBack()
        {
            FieldTypeRegistrar().Clear();
            FieldTypeRegistrar().RegisterClasses(Fields);
            TFrmSingleTable::DesignPrintHooks = Design;
        }
    } putBack{savedFields, savedDesign};

    // Design 1: a heading of its own and the customer's code, Latin name and identity number.
    Exec(QStringLiteral("DELETE FROM admn_rep WHERE RepId=1"));
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_rep (RepId, RepCode, RepNameA, RepNameL) "
                                  "VALUES (1, 'C1', 'بطاقة عميل', 'Customer card')")),
              1);
    {
        TVReport design;
        TVR_Section *head = design.Page()->GetHeader();
        head->SetHeight(60);
        const struct {
            int Code;
            const char *Text;
            double Top;
        } fields[] = {{0, "Customer card", 2}, {1101, "#code", 12}, {1102, "#name", 22}, {1111, "#identity", 32}};
        for (const auto &fl : fields)
            AddRepField(head, vrftText, 10, fl.Top, 120, 8, {{QStringLiteral("Text"), QString::fromUtf8(fl.Text)}},
                        fl.Code);
        ASSERT_TRUE(SaveRepById(&design, 1));
    }

    auto *f = OpenCusts();
    ASSERT_NE(f, nullptr);
    Type(f, QStringLiteral("P7"), QStringLiteral("عميل مطبوع"));
    f->EdtIdentityNo->setText(QStringLiteral("4455"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(f->GetCustomPrintId(), 1);
    ASSERT_TRUE(f->DoPrint());
    auto core = std::static_pointer_cast<TReportCore>(f->MyBaseReport);
    ASSERT_TRUE(core);
    TVReport *rep = core->GetReport();
    EXPECT_EQ(rep->DisplayFormsCount(), 1);
    EXPECT_EQ(rep->Page()->GetHeader()->GetCount(), 4) << "the stored design, not the list";
    const struct {
        int Code;
        const char *Printed;
    } reads[] = {{1101, "P7"}, {1102, "Customer P7"}, {1103, "عميل مطبوع"}, {1111, "4455"}};
    for (const auto &r : reads) {
        QString text;
        rep->ReportReadTextField(-1, r.Code, text);
        EXPECT_EQ(text, QString::fromUtf8(r.Printed)) << r.Code;
    }

    // The design as it prints.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("customer.pdf"));
    auto pdf = CreateRender_Pdf(false, nullptr);
    pdf->SetFileName(file);
    const auto kept = rep->GetRenderEngine();
    rep->SetRenderEngine(pdf);
    rep->Render();
    rep->SetRenderEngine(kept);
    ASSERT_TRUE(pdf->LastSaveSucceeded());
    const QString printed = testpdf::FileText(file);
    for (const char *s : {"Customer card", "P7", "Customer P7", "4455"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(s))) << s << "\n" << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("#name"))) << printed.toStdString();

    // Without the print right nothing is printed.
    f->SetPremissions(0);
    EXPECT_FALSE(f->DoPrint());
    Close(f);

    auto *s = dynamic_cast<TFrmSingleTable *>(OpenByName(QStringLiteral("TPurch_FrmSuppliers")));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCustomPrintId(), 0);
    ASSERT_TRUE(s->DoPrint());
    auto listCore = std::static_pointer_cast<TReportCore>(s->MyBaseReport);
    ASSERT_TRUE(listCore);
    TVR_SectionMain *main = listCore->GetReport()->Page()->GetMainDetails();
    ASSERT_NE(main, nullptr);
    int dataFields = 0;
    for (int i = 0; i < main->GetDetailsBand()->GetCount(); ++i)
        dataFields += main->GetDetailsBand()->GetFields(i)->GetFieldType() == vrftDbText ? 1 : 0;
    EXPECT_EQ(dataFields, 3) << "the list's three columns";
    EXPECT_EQ(listCore->GetReport()->GetRowCount(), int(s->WorkTable()->RowCount()));
    Close(s);
}

// While the server is away every press of Save says that nothing was saved (the second press
// finds the table closed by the first); once the program is told the connection is back, what
// was typed is in the window again and saves.
TEST_F(CustWinTest, EverySaveWhileTheServerIsAwaySaysNothingWasSaved)
{
    auto *f = OpenCusts();
    ASSERT_NE(f, nullptr);
    Type(f, QStringLiteral("L1"), QStringLiteral("عميل غائب"));
    ServerDown();
    const QString lost = Helper->SaveLostText(QString());
    for (int press = 1; press <= 2; ++press) {
        Shown.clear();
        EXPECT_FALSE(f->DoSave());
        EXPECT_TRUE(std::any_of(Shown.begin(), Shown.end(), [&](const QString &m) { return m.startsWith(lost); }))
            << press << ": " << Shown.join(QLatin1Char('|')).toStdString();
    }
    ServerBack();
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustCode='L1'")), 0);
    f->DbReconnected();
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("L1"));
    EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("عميل غائب"));
    Shown.clear();
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Field(QStringLiteral("L1"), QStringLiteral("CustNameA")), QStringLiteral("عميل غائب"));
}
