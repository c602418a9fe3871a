// Every document window on a company as the program makes it (a plain new company and the
// demo company): each document type that has a window to open it is entered in that window,
// saved there, and opened again from anywhere, in a window that names its type (a new
// company had no store receipt or issue type, and a stored order could not be opened again).

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

#include "accounts/AccDoc.h"
#include "accounts/AccountsEngine.h"
#include "accounts/DalilTree.h"
#include "accounts/forms/FrmEntry.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/BaseMainForm.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/UserPrompts.h"
#include "documents/forms/DocForm.h"
#include "documents/forms/FrmDocForm.h"
#include "fixture/NewCompany.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/AbstractQuery.h"
#include "safes/SafesEngine.h"
#include "safes/forms/FrmCompDoc.h"
#include "stores/ItemComponents.h"
#include "stores/ItemUnits.h"
#include "stores/StoreEngine.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/AssemblyForms.h"
#include "stores/forms/InventoryForms.h"
#include "stores/forms/StoreMasterForms.h"
#include "stores/forms/TransferForms.h"
#include "trade/Customer.h"
#include "trade/SalePurchDoc.h"
#include "trade/SalesEngine.h"

namespace {

Money M(double V)
{
    return Money::fromDouble(V);
}

class DocWindowsTest : public newco::NewCompanyTest
{
protected:
    // What an owner sets up before the first documents, in the windows that keep it: an item
    // and a compound item made of it, a second store, a customer and a supplier with codes,
    // two accounts of the chart and (Plain: a company without one yet) a cash safe.
    void FirstSteps(bool Plain)
    {
        auto item = [](const char *Code, const char *Name, TItemNature Nature, const char *Part) {
            auto i = TStoreItem::Make<TStoreItem>();
            i->New();
            i->SetItemNature(Nature);
            i->SetCode(QLatin1String(Code));
            i->SetNameA(QString::fromUtf8(Name));
            i->SetNameL(QLatin1String(Code));
            i->Units()->Items(0)->SetUnitId(1);
            i->Units()->Items(0)->SetPPrice(M(6));
            i->Units()->Items(0)->SetPrices(0, M(10));
            if (Part) {
                TItemComp *c = i->Components()->AddItem(QLatin1String(Part));
                ASSERT_NE(c, nullptr);
                c->SetUnitQty(M(2));
            }
            ASSERT_TRUE(i->Save()) << Code << ": " << i->GetErrorMsg().toStdString();
        };
        item("A1", "صنف أول", inReadyProduct, nullptr);
        item("K1", "طقم", inProduct, "A1");

        // The stores window: a second store of the branch.
        auto *stores = dynamic_cast<TStore_FrmStores *>(OpenFormClass(QStringLiteral("TStore_FrmStores"), nullptr));
        ASSERT_NE(stores, nullptr);
        stores->DoCtrlKey('N');
        stores->Box.EdtCode->setText(QStringLiteral("M2"));
        stores->Box.EdtNameA->setText(QStringLiteral("المستودع الثاني"));
        stores->Box.EdtNameL->setText(QStringLiteral("Second store"));
        ASSERT_TRUE(stores->DoSave()) << Shown.join('|').toStdString();
        StoreM2 = Scalar(QStringLiteral("SELECT StoreId FROM stor_stores WHERE StoreCode='M2'")).toInt();
        CloseChildren();

        auto party = [](auto Party, const char *Code, const char *Name) {
            Party->SetCode(QLatin1String(Code));
            Party->SetAllowanceDays(30);
            Party->SetA(QString::fromUtf8(Name));
            Party->SetL(QLatin1String(Code));
            ASSERT_TRUE(Party->Save()) << Code;
        };
        party(TBaseCustomer::Make<TCustomer>(), "C1", "عميل آجل");
        party(TBaseCustomer::Make<TSupplier>(), "S1", "مورد");

        // The chart window: a cash account and a capital account under the frame.
        TAccountsEngine engine;
        TDalilTree tree;
        ASSERT_TRUE(tree.Load(engine));
        for (const auto &[parent, name, code] : {std::tuple{"11", "صندوق التجربة", &FAccCash},
                                                 std::tuple{"12", "رأس مال التجربة", &FAccCapital}}) {
            TDalilEditResult r = derOk;
            TDalilNode *n = tree.AddChild(tree.FindByCode(QLatin1String(parent)), 2, r);
            ASSERT_NE(n, nullptr) << parent;
            tree.SetName(n, loArabic, QString::fromUtf8(name));
            tree.SetName(n, loLatin, QString::fromUtf8(name));
            *code = n->Item.Code;
        }
        ASSERT_TRUE(tree.Save(engine));

        if (Plain) {
            TSafe safe;
            safe.BranchId = 1;
            safe.Code = QStringLiteral("1");
            safe.Names.AL[loArabic] = QStringLiteral("الصندوق");
            safe.Names.AL[loLatin] = QStringLiteral("Cash safe");
            ASSERT_TRUE(SaveSafe(safe, true) && SetSalesSafe(1, safe.Id));
            // The salesmen and cashiers windows: a salesman who may sell on 30 days' credit
            // and a cashier of the branch; the users window: the user sells as both.
            auto worker = [](int Kind, const char *Code) {
                TAbstractTable t;
                EXPECT_TRUE(SalesEngine::OpenTable_SalesMenByType(&t, Kind, 1) && t.Append());
                // WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, PListId, PListIdMin,
                // DiscountPerc, DeptLimit, AllowanceDays, IsSystem, WtypeId
                const QVariant values[] = {QVariant(), QLatin1String(Code), QLatin1String(Code), QLatin1String(Code),
                                           1, 1, 1, 0, 5000, 30, 0, Kind};
                for (int i = 1; i < 12; ++i)
                    t.SetFieldValue(i, values[i]);
                EXPECT_TRUE(t.Update());
                return int(t.LastInsertedId());
            };
            const int user = AppBaseHelper->WorkUser().UserId;
            ASSERT_TRUE(SetUserPremited(user, udtSalesmen, {worker(2, "11")}));
            ASSERT_TRUE(SetUserPremited(user, udtCashier, {worker(5, "51")}));
            ASSERT_TRUE(SetUserPremited(user, udtSafes, {safe.Id}));
        }
        // The program started again on what was set up (the lists a window reads are read
        // afresh); with two stores a document window asks which one to work in: the main
        // store.
        StopProgram();
        StartProgram();
        AppHelper->SetSelectedStore(1);
    }
    int AccountId(const QString &Code)
    {
        return Scalar(QStringLiteral("SELECT AccountId FROM acc_dalil WHERE AccountCode='%1'").arg(Code)).toInt();
    }

    static inline int StoreM2 = 0;
    // The code of the customer who buys on credit.
    QString Credit = QStringLiteral("C1");
    QString FAccCash, FAccCapital;

    TFrm_DocForm *Window(QWidget *W) { return dynamic_cast<TFrm_DocForm *>(W); }
    // A new document window of the class, opened as its menu entry opens it.
    TFrm_DocForm *OpenNew(const QString &Class)
    {
        QWidget *w = OpenFormClass(Class, nullptr);
        Settle();
        auto *f = Window(w);
        EXPECT_NE(f, nullptr) << Class.toStdString() << ": " << Shown.join('|').toStdString();
        if (f)
            f->activateWindow();
        return f;
    }
    qint64 LastDoc(int Type)
    {
        return Scalar(QStringLiteral("SELECT IFNULL(MAX(DocId), 0) FROM docs WHERE DocTypeId=%1").arg(Type)).toLongLong();
    }
    // Saves the window's document as Ctrl+S does; whether a document of the type newer than
    // Before was stored.
    bool Save(TFrm_DocForm *F, int Type, qint64 Before)
    {
        if (LastDoc(Type) == Before)
            F->DoCtrlKey('S');
        Settle();
        const bool saved = LastDoc(Type) > Before;
        EXPECT_TRUE(saved) << "type " << Type << " was not saved: " << Shown.join('|').toStdString();
        return saved;
    }
    // The window OpenDoc opened for a stored document (a child of the main window).
    TFrm_DocForm *Reopen(qint64 Id)
    {
        CloseChildren();
        Shown.clear();
        EXPECT_TRUE(OpenDoc(0, {}, Id)) << Id << ": " << Shown.join('|').toStdString() << " " << Scalar(QStringLiteral("SELECT CONCAT_WS(',', DocTypeId, StoreId, BranchId) FROM docs WHERE DocId=%1").arg(Id)).toStdString() << " sel " << AppHelper->SelectedStore();
        Settle();
        QList<QWidget *> windows = QApplication::topLevelWidgets();
        if (Main() && Main()->MdiArea())
            for (QMdiSubWindow *s : Main()->MdiArea()->subWindowList())
                windows << s->widget();
        for (QWidget *w : windows)
            if (TFrm_DocForm *f = Window(w); f && f->Doc() && f->Doc()->DocId() == Id)
                return f;
        return nullptr;
    }
    static TStoreDoc *Items(TFrm_DocForm *F) { return F ? dynamic_cast<TStoreDoc *>(F->Doc()) : nullptr; }
    static void Line(TFrm_DocForm *F, const QString &Code, double Qty, double Price = 10)
    {
        TStoreDoc *d = Items(F);
        ASSERT_NE(d, nullptr);
        TStoreDetItem *l = d->Items()->Add(Code);
        ASSERT_NE(l, nullptr) << Code.toStdString();
        l->SetUnitQty(M(Qty));
        l->SetUnitPrice(Price);
    }
    // A credit sale is paid two weeks on: the date typed where the window shows it.
    static void PayLater(TFrm_DocForm *F)
    {
        auto *pay = F->findChild<TDateEdit *>(QStringLiteral("EdtPayDate"));
        if (!pay || !pay->isVisibleTo(F))
            return;
        pay->setFocus();
        pay->SetMyDate(int(QDate(1899, 12, 30).daysTo(QDate::currentDate())) + 14);
        Child(F, "EdtOwnerCode")->setFocus();
        Settle();
    }
    template <class T = QLineEdit>
    static T *Child(QWidget *F, const char *Name)
    {
        T *c = F->findChild<T *>(QLatin1String(Name));
        EXPECT_NE(c, nullptr) << Name;
        return c;
    }
    // Types into an edit and confirms with Return.
    static void Enter(QWidget *F, const char *Name, const QString &Text)
    {
        auto *e = Child(F, Name);
        if (!e)
            return;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, Text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    static void Pick(QComboBox *C, int Index)
    {
        ASSERT_GE(Index, 0);
        C->setCurrentIndex(Index);
        emit C->activated(Index);
    }

    // Every registered window type entered, saved and opened again.
    void EveryWindowSaves();
};

void DocWindowsTest::EveryWindowSaves()
{
    // How each window is filled. Made: the types its save makes besides its own (the halves
    // of an assembly, the sheet of a count), opened again too. Source: the type a document
    // is made from (picked as the load-source button picks it).
    struct Case
    {
        const char *Class;
        std::function<void(TFrm_DocForm *)> Fill;
        std::vector<int> Made = {};
        int Source = 0;
        // The key that saves, where the window saves on a key of its own.
        Qt::Key SaveKey = Qt::Key_unknown;
    };
    auto lines = [](double Qty) { return [Qty](TFrm_DocForm *f) { Line(f, QStringLiteral("A1"), Qty); }; };
    auto party = [](const QString &Code, double Qty = 1) {
        return [Code, Qty](TFrm_DocForm *f) {
            Enter(f, "EdtOwnerCode", Code);
            Line(f, QStringLiteral("A1"), Qty);
            PayLater(f);
        };
    };
    // The source's lines come with it; a note also says why it is made.
    auto fromSource = [](bool Note) {
        return [Note](TFrm_DocForm *f) {
            // The returns' and purchases' load-source button, else the header's source button.
            auto *b = f->findChild<QAbstractButton *>(QStringLiteral("btnLoadSrcInvoice"));
            if (!b)
                b = Child<QAbstractButton>(f, "BtnGetOtherDoc");
            ASSERT_NE(b, nullptr);
            b->click();
            Settle();
            if (Note)
                f->Doc()->Data()->SetDocNotes(QStringLiteral("فرق سعر"));
            PayLater(f);
            EXPECT_GE(Items(f)->Items()->Count(), 1) << "the source's lines";
        };
    };
    auto amount = [](const QString &Code, const char *Amount) {
        return [Code, Amount](TFrm_DocForm *f) {
            Enter(f, "EdtOwnerCode", Code);
            auto *total = Child<TMyFloatEdit>(f, "EdtTotal");
            ASSERT_NE(total, nullptr);
            total->setFocus();
            total->selectAll();
            QTest::keyClicks(total, QLatin1String(Amount));
        };
    };
    auto compound = [Credit = Credit](TFrm_DocForm *f) {
        auto *w = dynamic_cast<TSaf_FrmCompDocForm *>(f);
        ASSERT_NE(w, nullptr);
        // A customer's line: kind, code and amount typed into the grid's cells.
        const std::pair<int, QString> cells[] = {{TSaf_FrmCompDocForm::gcKind, QStringLiteral("1")},
                                                 {TSaf_FrmCompDocForm::gcCode, Credit},
                                                 {TSaf_FrmCompDocForm::gcValue, QStringLiteral("15")}};
        for (const auto &[col, text] : cells) {
            TCustomVStringGrid *g = w->Grid1;
            g->SetEditorMode(false);
            g->setFocus();
            g->SetCol(col);
            g->SetRow(1);
            g->SetEditorMode(true);
            QWidget *e = g->Columns()->Items(col)->Editor();
            ASSERT_NE(e, nullptr) << col;
            if (auto *c = qobject_cast<QComboBox *>(e))
                SetComboValueBi(c, text.toUInt());
            else if (auto *v = qobject_cast<TMyFloatEdit *>(e))
                v->SetValue(text.toDouble());
            else if (auto *l = qobject_cast<QLineEdit *>(e))
                l->setText(text);
            ASSERT_TRUE(g->DoValidateEditor(e)) << col;
            g->DoHideEditor(e, true);
        }
    };
    auto assembly = [](TFrm_DocForm *f) {
        auto *a = dynamic_cast<TStore_FrmAssemblyBase *>(f);
        ASSERT_NE(a, nullptr);
        Pick(a->CmbMaterialsStore, a->CmbMaterialsStore->findData(1));
        Pick(a->CmbProductsStore, a->CmbProductsStore->findData(1));
        a->EdtProductCode->setFocus();
        QTest::keyClicks(a->EdtProductCode, QStringLiteral("K1"));
        QTest::keyClick(a->EdtProductCode, Qt::Key_Return);
        a->EdtQty->setFocus();
        a->EdtQty->selectAll();
        QTest::keyClicks(a->EdtQty, QStringLiteral("1"));
        QTest::mouseClick(a->BtnApply, Qt::LeftButton);
    };
    auto count = [](TFrm_DocForm *f) {
        // The count's header is saved first; a sheet then counts an item.
        auto *c = dynamic_cast<TStore_FrmDocFormInventoryNew *>(f);
        ASSERT_NE(c, nullptr);
        c->DoCtrlKey('S');
        Settle();
        ASSERT_GT(c->Doc()->DocId(), 0);
        TStore_FrmDocSubInventory *sheet = c->SubForm();
        ASSERT_NE(sheet, nullptr);
        Line(sheet, QStringLiteral("A1"), 5);
        sheet->DoCtrlKey('S');
        Settle();
    };
    auto entry = [this](TFrm_DocForm *f) {
        auto *e = dynamic_cast<TAcc_FrmBaseDoc *>(f);
        ASSERT_NE(e, nullptr);
        // Cash against capital, 100 each way.
        for (const auto &[code, debit] : {std::pair{FAccCash, true}, std::pair{FAccCapital, false}}) {
            auto *l = static_cast<TEntryDetItem *>(e->AccDoc()->Items()->Insert(-1));
            ASSERT_TRUE(l->LoadById(AccountId(code))) << code.toStdString();
            if (debit)
                l->SetValueD(M(100));
            else
                l->SetValueM(M(100));
        }
    };
    const std::map<int, Case> cases{
        {101, {"TAcc_FrmEntry", entry}},
        {201, {"TStore_FrmDocAdd", lines(40)}},
        {202, {"TStore_FrmDocStart", lines(20)}},
        {204, {"TStore_FrmDocOut", lines(2)}},
        {205, {"TStore_FrmDocTransOut", [](TFrm_DocForm *f) {
                   auto *t = dynamic_cast<TStore_FrmTransfare *>(f);
                   ASSERT_NE(t, nullptr);
                   Pick(t->cmbOtherStore, t->cmbOtherStore->findData(StoreM2));
                   Line(f, QStringLiteral("A1"), 3);
               }}},
        // Received in the second store (the window of its store takes it).
        {203, {"TStore_FrmDocTransIn", [](TFrm_DocForm *f) {
                   auto *t = dynamic_cast<TStore_FrmTransfare *>(f);
                   ASSERT_NE(t, nullptr);
                   Pick(t->cmbOtherStore, 0);
               }}},
        {206, {"TStore_FrmDocFormInventoryNew", count, {226}}},
        {210, {"TStore_FrmDocAssembly", assembly, {212, 213}}},
        {211, {"TStore_FrmDocDisassembly", assembly, {216, 217}}},
        {301, {"TSale_FrmSalesInv", party(Credit)}},
        {302, {"TSale_FrmSalesInvCash", party(QStringLiteral("1"))}},
        {303, {"TSale_FrmSalesInvDept", party(Credit)}},
        // The point of sale saves a cash sale on F5.
        {304, {"TSale_FrmSalesPOS", lines(1), {}, 0, Qt::Key_F5}},
        {305, {"TSale_FrmInvReturn", party(Credit)}},
        {306, {"TSale_FrmInvReturnCash", party(QStringLiteral("1"))}},
        {307, {"TSale_FrmInvReturnDebt", party(Credit)}},
        {308, {"TSale_FrmInvReturnPOS", fromSource(false), {}, 304}},
        {309, {"TSale_FrmTenders", party(Credit)}},
        {315, {"TSale_FrmReservation", party(Credit)}},
        {316, {"TSale_FrmReservationRecive", fromSource(false), {}, 315}},
        {317, {"TSale_FrmSalesInvTender", fromSource(false), {}, 309}},
        {320, {"TSettl_FrmAllowed", amount(Credit, "5")}},
        {321, {"TSale_FrmDebtNote", fromSource(true), {}, 301}},
        {322, {"TSale_FrmCreditNote", fromSource(true), {}, 301}},
        {323, {"TSale_FrmSalesInvExport", party(Credit)}},
        {324, {"TSale_FrmSalesInvExportRet", party(Credit)}},
        {401, {"TPurch_FrmPurchasesInv", party(QStringLiteral("S1"), 5)}},
        {402, {"TPurch_FrmInvReturn", party(QStringLiteral("S1"))}},
        {403, {"TPurch_FrmPurchaseOrder", party(QStringLiteral("S1"))}},
        {406, {"TPurch_FrmPurchasesInvOrder", fromSource(false), {}, 403}},
        {420, {"TSettl_FrmGained", amount(QStringLiteral("S1"), "5")}},
        {501, {"TSafe_FrmDocFormRecive", amount(Credit, "20")}},
        {502, {"TSafe_FrmDocFormPay", amount(Credit, "10")}},
        {503, {"TSafe_FrmCompDocRecive", compound}},
        {504, {"TSafe_FrmCompDocPay", compound}},
    };
    // The count's adjustments (207, 208) are only shown, never entered; a safe's opening
    // voucher (500) is entered in the safes' opening balances, not in a window of its own.
    const std::map<int, const char *> shownOnly{{207, "TStore_FrmDocAddInvent"}, {208, "TStore_FrmDocOutInvent"}};
    std::set<int> covered{500};
    for (const auto &[type, c] : cases) {
        covered.insert(type);
        covered.insert(c.Made.begin(), c.Made.end());
    }
    for (const auto &[type, name] : shownOnly)
        covered.insert(type);
    // Every type a window opens has its case here.
    for (int t = 1; t < 1000; ++t) {
        if (TOpenDocList::Instance()->IndexOfType(qint16(t)) >= 0) {
            EXPECT_TRUE(covered.count(t)) << "no case for the window of type " << t;
        }
    }

    // The order of the cases: sources before what is made of them, stock before it goes.
    const int order[] = {201, 202, 204, 205, 203, 206, 210, 211, 401, 402, 403, 406, 301, 302, 303, 304, 305, 306,
                         307, 308, 309, 315, 316, 317, 321, 322, 323, 324, 320, 420, 501, 502, 503, 504, 101};
    ASSERT_EQ(std::size(order), cases.size());
    // A dialog nobody here answers fails the case instead of waiting for a person.
    QTimer unanswered;
    QObject::connect(&unanswered, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "an unanswered dialog: " << FormClassNameOf(w).toStdString();
            w->close();
        }
    });
    unanswered.start(2000);
    // The lines of a source document: the window that offers them is answered with all.
    ScopedHook<StoreHooks::TPopupStoreDocFunc> allLines;
    allLines.Install(StoreHooks::DoPopupStoreDocFunc, [](TModule *, int, std::vector<bool> &Selection) {
        Selection.clear();
        return true;
    });
    ScopedHook<TGetOtherDocIdFunc> pick;
    int source = 0;
    pick.Install(FGetOtherDocId, [&](TModule *, int, int, qint64 &Id) {
        Id = LastDoc(source);
        return Id > 0;
    });
    for (int type : order) {
        const Case &c = cases.at(type);
        SCOPED_TRACE(c.Class);
        source = c.Source;
        AppHelper->SetSelectedStore(type == 203 ? StoreM2 : 1);
        TFrm_DocForm *f = OpenNew(QLatin1String(c.Class));
        ASSERT_NE(f, nullptr);
        // Once the opening balances are ended (the demo company ends them) the opening stock
        // window only shows.
        if (type == 202 && f->IsReadOnly()) {
            EXPECT_EQ(Setting(QStringLiteral("StartedUp02")), QStringLiteral("1"));
            CloseChildren();
            continue;
        }
        const int last = type == 206 ? 226 : type;
        const qint64 before = LastDoc(last);
        Shown.clear();
        c.Fill(f);
        if (HasFatalFailure())
            return;
        if (c.SaveKey != Qt::Key_unknown) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : f;
            QTest::keyPress(target, c.SaveKey);
            QTest::keyRelease(target, c.SaveKey);
        }
        if (!Save(f, last, before))
            continue;
        const qint64 id = LastDoc(type);
        std::vector<std::pair<int, qint64>> saved{{type, id}};
        for (int made : c.Made)
            saved.emplace_back(made, LastDoc(made));
        for (const auto &[t, doc] : saved) {
            SCOPED_TRACE(t);
            TFrm_DocForm *again = Reopen(doc);
            ASSERT_NE(again, nullptr);
            // The window names the type as the company keeps it.
            const QString name =
                Scalar(QStringLiteral("SELECT DocTypeName%1 FROM admn_doc_types WHERE DocTypeId=%2")
                           .arg(AppBaseHelper->Lang() == loArabic ? QStringLiteral("A") : QStringLiteral("L"), QString::number(t)));
            EXPECT_FALSE(name.isEmpty()) << "the company has no type " << t;
            // A voucher window is named as its menu entry, the window's own name.
            const QString window =
                Scalar(QStringLiteral("SELECT FormName%1 FROM admn_forms WHERE FormId=%2")
                           .arg(AppBaseHelper->Lang() == loArabic ? QStringLiteral("A") : QStringLiteral("L"),
                                QString::number(again->FormId())));
            EXPECT_TRUE(again->windowTitle().startsWith(name)
                        || (t / 100 == 5 && !window.isEmpty() && again->windowTitle().startsWith(window)))
                << again->windowTitle().toStdString();
            if (TStoreDoc *d = Items(again)) {
                EXPECT_GE(d->Items()->Count(), 1);
            }
        }
        CloseChildren();
    }
    AppHelper->SetSelectedStore(1);
    for (const auto &[type, name] : shownOnly) {
        SCOPED_TRACE(name);
        EXPECT_NE(OpenNew(QLatin1String(name)), nullptr);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_doc_types WHERE DocTypeId=%1").arg(type)),
                  QStringLiteral("1"));
        CloseChildren();
    }
}

TEST_F(DocWindowsTest, EveryDocumentWindowSavesOnANewCompany)
{
    StartProgram();
    FirstSteps(true);
    if (!HasFatalFailure())
        EveryWindowSaves();
}

// The demo company (--create-demo), set up by its own steps.
class DemoDocWindowsTest : public DocWindowsTest
{
protected:
    testdb::Recipe CompanyRecipe() const override { return newco::demoCompanyRecipe(); }
};

TEST_F(DemoDocWindowsTest, EveryDocumentWindowSavesOnTheDemoCompany)
{
    StartProgram();
    // The demo's own credit customer, with its salesman's terms.
    Credit = QStringLiteral("1001");
    FirstSteps(false);
    if (!HasFatalFailure())
        EveryWindowSaves();
}

// A company made by an older version, without the receipt and issue types, gets them when
// the program starts on it.
TEST_F(DocWindowsTest, TheReceiptAndIssueTypesReachAnOlderCompanyAtStart)
{
    ASSERT_EQ(Exec(QStringLiteral("DELETE FROM admn_doc_types WHERE DocTypeId IN (201, 204)")), 2);
    StartProgram();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DocTypeId, ':', StoreEffect) ORDER BY DocTypeId) FROM "
                                    "admn_doc_types WHERE DocTypeId IN (201, 204)")),
              QStringLiteral("201:1,204:-1"));
}

} // namespace
