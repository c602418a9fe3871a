// The optics trade: a customer's spectacle prescription kept beside the rest of its custom
// data, printed on its invoices and typed into the customers window; purchase orders whose
// lines carry a prescription typed into the grid, saved, opened again and printed; stored
// purchases opening in their windows; and windows whose server went away.

#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "SaleWinFixture.h"
#include "appcore/StartUp.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CustomModule.h"
#include "documents/DocDetAdaptor.h"
#include "documents/print/BaseDocRep.h"
#include "documents/print/RepItems.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/config/LocalConfig.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "support/PdfText.h"
#include "support/ReportFields.h"
#include "support/TestEnv.h"
#include "trade/Customer.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/SaleModule.h"
#include "trade/forms/CustForms.h"
#include "trade/forms/PurchDocForms.h"
#include "trade/forms/SaleDocForms.h"
#include "variants/RegisterVariants.h"
#include "variants/optics/OpticsCustForms.h"
#include "variants/optics/OpticsEngine.h"
#include "variants/optics/OpticsPurchaseOrderForm.h"

namespace {

using namespace tradetest;
using namespace report;

class TQuietOrderModule : public TPurchaseOrderModule
{
public:
    using TPurchaseOrderModule::TPurchaseOrderModule;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &) override
    {
        Handled = true;
        Notified << MsgCode;
    }
    void AfterDocSave() override {}
    QList<int> Notified;
};

class OpticsTest : public SaleWinTest
{
protected:
    // The words of the program's refusals.
    QStringList ExtraFiles() const override { return {QStringLiteral("sql/seed/14_message_texts.sql")}; }
    void SetUp() override
    {
        SaleWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // The purchase types and windows' texts a company starts with.
        QFile seed(testenv::sourceDir() + QStringLiteral("/sql/seed/08_trade_purchase_windows.sql"));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        {
            TDbObject db(Engine.get());
            ASSERT_GE(db.ExecuteScript(QString::fromUtf8(seed.readAll())), 0);
        }
        Helper->LoadDbStrings();
        // What the trade replaces is put back when the case ends.
        CustomerClass.Install(FWorkCustomerClass, FWorkCustomerClass);
        PopupClass.Install(FFrmCustsPopupClass, FFrmCustsPopupClass);
        KeptAddCustomer = FuncAddCustomer;
        RegisterSaleModule();
        RegisterPurchaseModule();
        RegisterSaleDocForms();
        RegisterPurchDocForms();
        RegisterCustForms();
        Trades(QStringLiteral("1"));
    }
    void TearDown() override
    {
        FuncAddCustomer = KeptAddCustomer;
        PopupClass.Reset();
        CustomerClass.Reset();
        Unregister();
        if (AppLocalConfig)
            AppLocalConfig->SetValue(QStringLiteral("IsOptics"), QString());
        ResetStartUpValues();
        Fields.Restore();
        SaleWinTest::TearDown();
    }
    static void Unregister()
    {
        for (const char *c : {"TOptics_FrmPurchaseOrder", "TOptics_FrmCusts", "TOptics_FrmCustsPopup"})
            FormClasses::Unregister(QLatin1String(c));
        if (AppBaseHelper)
            AppBaseHelper->FormsMapping().Clear();
    }
    // A workstation started with "IsOptics" holding Value: the trades registered and the
    // window replacements made as the program does.
    void Trades(const QString &Value)
    {
        Unregister();
        FWorkCustomerClass = nullptr;
        FFrmCustsPopupClass = QStringLiteral("TSale_FrmCustsPopup");
        AppLocalConfig->SetValue(QStringLiteral("IsOptics"), Value);
        registerVariants();
        ApplyTradeFlags();
    }
    QString CustomData(quint32 CustId)
    {
        return Scalar(QStringLiteral("SELECT REPLACE(CustomData, '\\n', '|') FROM sal_customers WHERE CustId=%1")
                          .arg(CustId));
    }
    // A stored purchase of the type through the module class, one line of the item with the
    // prescription values given by index.
    template <class TMod>
    qint64 StorePurchase(int Type, quint32 ItemId, const QList<QPair<int, QString>> &Values = {})
    {
        auto m = MakeModule<TMod>(qint16(Type), Engine.get());
        m->SetPremissions(31);
        m->UseStore(1);
        auto *d = dynamic_cast<TPurchaseDoc *>(m->Doc());
        if (!d)
            return 0;
        TSalePurchDetItem *l = Line(d, ItemId, 2, 15);
        for (const auto &[index, text] : Values)
            if (auto *o = dynamic_cast<TPurchaseOrderDetItem *>(l))
                o->Optics()->SetProps(index, text);
        if (!d->Save()) {
            ADD_FAILURE() << "the purchase was not saved";
            return 0;
        }
        return d->DocId();
    }
    // A design (header text fields and line fields by code) stored under RepId for the
    // reports of RepType.
    void Design(int RepId, int RepType, std::initializer_list<int> HeaderCodes, std::initializer_list<int> LineCodes)
    {
        if (!Fields.Used()) {
            Fields.Use();
            RegisterCacheList<TCacheRepDesignList>(QStringLiteral("TCacheRepDesignList"));
        }
        CacheManager().GetListByKey(ckRepDesigns)->Clear();
        TVReportBase rep;
        TVR_Section *head = rep.Page()->GetHeader();
        head->SetHeight(10 + 8 * int(HeaderCodes.size()));
        double top = 2;
        for (int code : HeaderCodes) {
            AddRepField(head, vrftText, 10, top, 80, 7, {{QStringLiteral("Text"), QStringLiteral("#")}}, code);
            top += 8;
        }
        TVR_Section *details = rep.Page()->GetMainDetails()->GetDetails();
        double left = 0;
        for (int code : LineCodes) {
            auto f = std::dynamic_pointer_cast<TVR_FText>(details->AddField(vrftDbText));
            f->SetBounds({left, 0, 25, 6});
            f->SetFieldCode(code);
            left += 26;
        }
        details->SetHeight(6);
        QBuffer b;
        b.open(QIODevice::ReadWrite);
        ASSERT_TRUE(ExportRep(&rep, b));
        Exec(QStringLiteral("DELETE FROM admn_rep WHERE RepId=%1").arg(RepId));
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_rep (RepId, RepCode, RepNameA, RepNameL, RepTypeId, RepData) "
                                      "VALUES (%1, '%1', 'نظارات', 'Optics', %2, %3)")
                           .arg(QString::number(RepId), QString::number(RepType), Engine->EscapeBlob(b.data()))),
                  0);
    }
    // The text of the document printed with design RepId to a PDF.
    static QString Printed(TBaseDocRep *Rep, int RepId)
    {
        if (!Rep || !Rep->SetRepId(quint32(RepId)))
            return QStringLiteral("<no design>");
        Rep->PrintPrepare();
        return testpdf::RenderedText(Rep->Report());
    }
    static int Col(TPurch_DocFormBase *F, int Id) { return F->GridManager()->FieldIndexToGridCol(Id); }
    static TPurchDocDetails *Lines(TPurch_DocFormBase *F) { return F->GetPurchDoc()->Items(); }
    // Types Text into the cell of field Id on grid row Row and confirms it.
    static void TypeCell(TPurch_DocFormBase *F, int Id, int Row, const QString &Text)
    {
        const guitest::GridDriver d{F->GridItems};
        d.GoTo(Col(F, Id), Row);
        d.Type(Text);
        d.Key(Qt::Key_Return);
    }
    void StopServer()
    {
        FPort = Engine->Port();
        Engine->DisConnect();
        Engine->SetPort(1);
    }
    void StartServer()
    {
        Engine->SetPort(FPort);
        Engine->Connect();
        ASSERT_TRUE(Engine->Connected());
        ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    }

    ScopedHook<std::function<std::unique_ptr<TBaseCustomer>(TDbObject *)>> CustomerClass;
    ScopedHook<QString> PopupClass;
    std::function<bool(QWidget *, quint32 &)> KeptAddCustomer;
    testreport::TEngineFields Fields;
    int FPort = 0;
};

class OpticsCustomerTest : public OpticsTest
{
};
class OpticsOrderTest : public OpticsTest
{
};
class OpticsCustFormsTest : public OpticsTest
{
};

} // namespace

// ---- the customer ------------------------------------------------------------------------------

// Values given to the customer object are saved beside the other custom data and read back
// by report text: 1251 the first key to 1258 the last; a code past them is empty, one below
// them the base customer's.
TEST_F(OpticsCustomerTest, APrescriptionIsKeptBesideTheOtherCustomDataAndPrintsByCode)
{
    TDbObject db(Engine.get());
    auto c = TBaseCustomer::Make<TOpticsCustomer>(&db);
    c->SetCode(QStringLiteral("OPT1"));
    c->SetAL(loArabic, QStringLiteral("نورة السبيعي"));
    c->SetAL(loLatin, QStringLiteral("Noura"));
    c->CustomData() = QStringList{QStringLiteral("GLN=6281000000113")};
    const char *values[OpticsPropCount] = {"64", "+2.00", "-1.25", "-0.50", "90", "-1.00", "-0.75", "180"};
    for (int i = 0; i < OpticsPropCount; ++i)
        c->SetPrescription(i, QString::fromLatin1(values[i]));
    EXPECT_TRUE(c->GetModified());
    ASSERT_TRUE(c->DoSave());
    const quint32 id = c->GetId();
    ASSERT_GT(id, 0u);
    EXPECT_EQ(CustomData(id), QStringLiteral("GLN=6281000000113|C_IPD=64|C_ADD=+2.00|L_Sph=-1.25|L_Cyl=-0.50|"
                                             "L_Axis=90|R_Sph=-1.00|R_Cyl=-0.75|R_Axis=180"));

    auto loaded = TBaseCustomer::Make<TOpticsCustomer>(&db);
    ASSERT_TRUE(loaded->Load(id));
    for (int i = 0; i < OpticsPropCount; ++i) {
        QString text = QStringLiteral("stale");
        loaded->GetRepText(OpticsFirstRepText + i, text);
        EXPECT_EQ(text, QString::fromLatin1(values[i])) << OpticsFirstRepText + i;
    }
    QString past = QStringLiteral("stale"), code;
    loaded->GetRepText(1259, past);
    loaded->GetRepText(1201, code);
    EXPECT_EQ(past, QString());
    EXPECT_EQ(code, QStringLiteral("OPT1"));
    // A value emptied leaves its line; the rest stay.
    loaded->SetPrescription(1, QString());
    ASSERT_TRUE(loaded->DoSave());
    EXPECT_FALSE(CustomData(id).contains(QStringLiteral("C_ADD")));
    EXPECT_TRUE(CustomData(id).startsWith(QStringLiteral("GLN=6281000000113|C_IPD=64|L_Sph=-1.25")));
}

// The invoice of a customer whose left sphere is -1.25 prints it as text 1253, on paper
// too; without the trade key the invoice's customer is the general one and prints nothing
// there.
TEST_F(OpticsCustomerTest, TheInvoiceOfAnOpticsCustomerPrintsThePrescription)
{
    const quint32 cust = Party(QStringLiteral("C700"), 1, 1);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET CustomData='C_IPD=63\\nL_Sph=-1.25\\nR_Axis=175' WHERE "
                                  "CustId=%1")
                       .arg(cust)),
              1);
    const quint32 item = Item(QStringLiteral("F1"), 250);
    Design(61, 3, {1253, 1251, 1258, 1252}, {2102});
    for (bool optics : {true, false}) {
        SCOPED_TRACE(optics ? "optics" : "general");
        Trades(optics ? QStringLiteral("1") : QString());
        EXPECT_EQ(bool(FWorkCustomerClass), optics);
        const qint64 id = StoreSale(TypeSale, {{item, 1, 250}}, cust);
        ASSERT_GT(id, 0);
        auto m = MakeModule<TNoteSaleModule>(qint16(TypeSale), Engine.get());
        ASSERT_TRUE(m->Doc()->Load(id));
        TBaseCustomer *c = m->Doc()->SalesData()->Customer();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(dynamic_cast<TOpticsCustomer *>(c) != nullptr, optics);
        QString text;
        m->Report()->RepReadTextField(1253, text);
        EXPECT_EQ(text, optics ? QStringLiteral("-1.25") : QString());
        const QString printed = Printed(m->Report(), 61);
        EXPECT_TRUE(printed.contains(QStringLiteral("F1"))) << printed.toStdString();
        EXPECT_EQ(printed.contains(QStringLiteral("-1.25")), optics) << printed.toStdString();
        EXPECT_EQ(printed.contains(QStringLiteral("175")), optics) << printed.toStdString();
    }
}

// ---- purchase orders -----------------------------------------------------------------------

// The order grid shows the prescription columns after the quantity (the right eye's axis
// after its cylinder) under their own captions; a right cylinder typed on a line is kept in
// the line's properties, saved, shown again when the order is opened, and printed through
// field 14.
TEST_F(OpticsOrderTest, APrescriptionTypedOnALineIsSavedShownAgainAndPrinted)
{
    Item(QStringLiteral("L1"), 120);
    Design(62, 4, {2214}, {2102, 2110, 2114, 2115});
    auto *f = qobject_cast<TOptics_FrmPurchaseOrder *>(OpenByName(QStringLiteral("TOptics_FrmPurchaseOrder")));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(dynamic_cast<TPurchaseOrderDoc *>(f->GetPurchDoc()), nullptr);
    EXPECT_EQ(f->GetPurchDoc()->DocType(), 403);
    std::vector<int> shown;
    for (int c = 1; c < f->GridItems->Columns()->Count(); ++c)
        shown.push_back(f->GridManager()->GridColToFieldIndex(c));
    const std::vector<int> start = {2, 3, 5, 4, 8, 9, 10, 11, 12, 13};
    ASSERT_GE(shown.size(), start.size() + 2);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + long(start.size())), start);
    EXPECT_EQ(Col(f, 15), Col(f, 14) + 1);
    EXPECT_EQ(f->GridItems->Columns()->Items(Col(f, 14))->Caption(), QStringLiteral("R Cyl"));
    EXPECT_EQ(f->GridItems->Columns()->Items(Col(f, 10))->Caption(), QStringLiteral("L Sph"));

    SaleWinTest::EnterCode(f, Col(f, sgfCode), 0, QStringLiteral("L1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    auto *line = dynamic_cast<TPurchaseOrderDetItem *>(Lines(f)->Items(0));
    ASSERT_NE(line, nullptr);
    const struct
    {
        int Field;
        const char *Text;
    } typed[] = {{sgfQty, "1"}, {8, "62"}, {9, "+٢٫٠٠"}, {10, "-1.25"}, {14, "-0.75"}, {15, "180"}};
    for (const auto &t : typed)
        TypeCell(f, t.Field, 1, QString::fromUtf8(t.Text));
    EXPECT_EQ(line->Optics()->GetProps(1), QStringLiteral("+٢٫٠٠")) << "typed in Arabic, kept as typed";
    EXPECT_EQ(line->Optics()->GetProps(6), QStringLiteral("-0.75"));
    EXPECT_EQ(line->Optics()->GetProps(7), QStringLiteral("180"));
    EXPECT_EQ(f->GridItems->CellText(Col(f, 14), 1), QStringLiteral("-0.75"));
    EXPECT_TRUE(f->GetPurchDoc()->GetModified());
    f->DoCtrlKey('S');
    const qint64 id = f->GetPurchDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT REPLACE(LineProps, '\\n', '|') FROM doc_det WHERE DocId=%1").arg(id)),
              QStringLiteral("C_IPD=62|C_ADD=+٢٫٠٠|L_Sph=-1.25|R_Cyl=-0.75|R_Axis=180"));

    // Opened from anywhere: the optics window with the values in their cells.
    auto *again = qobject_cast<TOptics_FrmPurchaseOrder *>(OpenStored(QStringLiteral("TOptics_FrmPurchaseOrder"), id));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetPurchDoc()->DocId(), id);
    EXPECT_EQ(again->GridItems->CellText(Col(again, 14), 1), QStringLiteral("-0.75"));
    EXPECT_EQ(again->GridItems->CellText(Col(again, 10), 1), QStringLiteral("-1.25"));

    // The reader: field 14 of the line, nothing past the last line.
    TBaseDocDetReader *reader = again->Module()->DetAdaptor()->Reader();
    ASSERT_NE(dynamic_cast<TOpticDocDetReader *>(reader), nullptr);
    QString text, past = QStringLiteral("stale");
    QVariant data;
    reader->GetTableText(14, 0, text);
    reader->GetTableData(14, 0, data);
    reader->GetTableText(14, 1, past);
    EXPECT_EQ(text, QStringLiteral("-0.75"));
    EXPECT_EQ(data.toString(), QStringLiteral("-0.75"));
    EXPECT_EQ(past, QString());

    const QString printed = Printed(again->Module()->Report(), 62);
    for (const char *s : {"R Cyl", "L1", "-1.25", "-0.75", "180"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(s))) << s << "\n" << printed.toStdString();
}

// With the trade, a stored purchase order opens in the optics window (its prescription with
// it) and the menu's order and customers entries open the optics windows; a purchase
// invoice still opens in the general window. Without the key none of them is registered.
TEST_F(OpticsOrderTest, StoredPurchasesAndMenuEntriesOpenTheirWindows)
{
    const quint32 item = Item(QStringLiteral("L2"), 80);
    const qint64 order = StorePurchase<TQuietOrderModule>(403, item, {{5, QStringLiteral("-2.25")}});
    const qint64 inv = StorePurchase<TPurchaseModule>(401, item);
    ASSERT_GT(order, 0);
    ASSERT_GT(inv, 0);
    auto *o = qobject_cast<TOptics_FrmPurchaseOrder *>(OpenStored(QStringLiteral("TOptics_FrmPurchaseOrder"), order));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GridItems->CellText(Col(o, 13), 1), QStringLiteral("-2.25"));
    QWidget *i = OpenStored(QStringLiteral("TPurch_FrmPurchasesInv"), inv);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(qobject_cast<TOptics_FrmPurchaseOrder *>(i), nullptr);
    EXPECT_EQ(TDocOpenerPurchaseOrder().GetFormClass(), QString()) << "no type: the base mapping";

    const struct
    {
        const char *Value;
        const char *Order, *Custs;
    } cases[] = {{"1", "TOptics_FrmPurchaseOrder", "TOptics_FrmCusts"},
                 {"", "TPurch_FrmPurchaseOrder", "TSale_FrmCusts"},
                 {"yes", "TPurch_FrmPurchaseOrder", "TSale_FrmCusts"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Value);
        Trades(QLatin1String(c.Value));
        for (const char *base : {"TPurch_FrmPurchaseOrder", "TSale_FrmCusts"}) {
            QWidget *w = OpenFormClass(QLatin1String(base), nullptr);
            ASSERT_NE(w, nullptr) << base << Shown.join(QLatin1Char('|')).toStdString();
            Forms.emplace_back(w);
            EXPECT_EQ(FormClassNameOf(w), QLatin1String(base[1] == 'P' ? c.Order : c.Custs));
        }
        EXPECT_EQ(FFrmCustsPopupClass, QLatin1String(c.Value == QLatin1String("1") ? "TOptics_FrmCustsPopup"
                                                                                   : "TSale_FrmCustsPopup"));
    }
}

// A prescription typed while the server is away stays on the line and in the grid when the
// save fails, and is saved once the server is back.
TEST_F(OpticsOrderTest, APrescriptionTypedWhileTheServerIsAwayIsSavedOnceItIsBack)
{
    Item(QStringLiteral("L3"), 60);
    auto *f = Open<TOptics_FrmPurchaseOrder>();
    SaleWinTest::EnterCode(f, Col(f, sgfCode), 0, QStringLiteral("L3"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    TypeCell(f, sgfQty, 1, QStringLiteral("2"));
    TypeCell(f, 11, 1, QStringLiteral("-0.25"));
    StopServer();
    f->DoCtrlKey('S');
    EXPECT_EQ(f->GetPurchDoc()->DocId(), 0);
    EXPECT_EQ(f->GridItems->CellText(Col(f, 11), 1), QStringLiteral("-0.25")) << "nothing typed is lost";
    StartServer();
    f->DoCtrlKey('S');
    const qint64 id = f->GetPurchDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LineProps FROM doc_det WHERE DocId=%1").arg(id)),
              QStringLiteral("L_Cyl=-0.25"));
}

// A prescription value that cannot be (an axis of 200, a sphere of -35, a cylinder of 16) is
// refused in words in its cell, in the window's language, and the line keeps what it had;
// one that reached the line otherwise is refused at the save, naming it.
TEST_F(OpticsOrderTest, AValueThatCannotBeIsRefusedInItsCellAndAtTheSave)
{
    Item(QStringLiteral("L4"), 80);
    struct Case
    {
        TLangOption Lang;
        int Field;
        const char *Typed, *Told;
    } const cases[] = {
        {loLatin, 15, "200", "The R Axis \"200\" cannot be: it runs from 0 to 180."},
        {loArabic, 15, "٢٠٠", "قيمة R Axis \"٢٠٠\" لا يمكن أن تكون: تكون من 0 إلى 180."},
        {loLatin, 10, "-35", "The L Sph \"-35\" cannot be: it runs from -30.00 to +30.00."},
        {loLatin, 14, "+16.00", "The R Cyl \"+16.00\" cannot be: it runs from -15.00 to +15.00."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        UseLanguage(c.Lang);
        auto *f = Open<TOptics_FrmPurchaseOrder>();
        SaleWinTest::EnterCode(f, Col(f, sgfCode), 0, QStringLiteral("L4"));
        ASSERT_EQ(Lines(f)->Count(), 1);
        auto *line = dynamic_cast<TPurchaseOrderDetItem *>(Lines(f)->Items(0));
        ASSERT_NE(line, nullptr);
        Shown.clear();
        TypeCell(f, c.Field, 1, QString::fromUtf8(c.Typed));
        EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QString::fromUtf8(c.Told)))
            << Shown.join(QLatin1Char('|')).toStdString();
        const guitest::GridDriver d{f->GridItems};
        d.Key(Qt::Key_Escape);
        EXPECT_EQ(line->Optics()->GetProps(c.Field - OpticsFirstField), QString());
        f->close();
    }
    UseLanguage(loLatin);
    auto *f = Open<TOptics_FrmPurchaseOrder>();
    SaleWinTest::EnterCode(f, Col(f, sgfCode), 0, QStringLiteral("L4"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    TypeCell(f, sgfQty, 1, QStringLiteral("1"));
    // The ends of the ranges are values.
    TypeCell(f, 15, 1, QStringLiteral("180"));
    TypeCell(f, 10, 1, QStringLiteral("-30.00"));
    auto *line = dynamic_cast<TPurchaseOrderDetItem *>(Lines(f)->Items(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Optics()->GetProps(7), QStringLiteral("180"));
    line->Optics()->SetProps(4, QStringLiteral("181"));
    Shown.clear();
    f->DoCtrlKey('S');
    EXPECT_EQ(f->GetPurchDoc()->DocId(), 0);
    EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("The L Axis \"181\" cannot be: it runs from 0 to 180.")))
        << Shown.join(QLatin1Char('|')).toStdString();
    line->Optics()->SetProps(4, QStringLiteral("0"));
    f->DoCtrlKey('S');
    const qint64 id = f->GetPurchDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT REPLACE(LineProps, '\\n', '|') FROM doc_det WHERE DocId=%1").arg(id)),
              QStringLiteral("R_Axis=180|L_Sph=-30.00|L_Axis=0"));
}

// ---- the customers window ----------------------------------------------------------------------

// A customer's axis of 200 is refused in words in the window's language, the axis edit takes
// the cursor and nothing is saved; 180 is saved.
TEST_F(OpticsCustFormsTest, AnAxisThatCannotBeIsRefusedAndNothingIsSaved)
{
    struct Case
    {
        TLangOption Lang;
        const char *Code, *Typed, *Told;
    } const cases[] = {
        {loLatin, "X1", "200", "The R Axis \"200\" cannot be: it runs from 0 to 180."},
        {loArabic, "X2", "٢٠٠", "قيمة R Axis \"٢٠٠\" لا يمكن أن تكون: تكون من 0 إلى 180."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Code);
        Helper->SetLang(c.Lang);
        WorkLang = c.Lang;
        Helper->LoadDbStrings();
        auto *f = Open<TOptics_FrmCusts>();
        f->DoNew();
        f->EdtCode->setFocus();
        guitest::typeText(f->EdtCode, QLatin1String(c.Code));
        f->EdtNameA->setFocus();
        guitest::typeText(f->EdtNameA, QStringLiteral("عميل ") + QLatin1String(c.Code));
        f->EdtNameL->setFocus();
        guitest::typeText(f->EdtNameL, QStringLiteral("Customer ") + QLatin1String(c.Code));
        f->EdtAxis_R->setFocus();
        guitest::typeText(f->EdtAxis_R, QString::fromUtf8(c.Typed));
        Shown.clear();
        EXPECT_FALSE(f->DoSave());
        EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QString::fromUtf8(c.Told)))
            << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QApplication::focusWidget(), f->EdtAxis_R);
        EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustCode='%1'").arg(QLatin1String(c.Code))), 0);
        f->EdtAxis_R->clear();
        guitest::typeText(f->EdtAxis_R, QStringLiteral("180"));
        ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
        const quint32 id =
            Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='%1'").arg(QLatin1String(c.Code))).toUInt();
        EXPECT_EQ(CustomData(id), QStringLiteral("R_Axis=180"));
        f->close();
    }
    Helper->SetLang(loLatin);
    WorkLang = loLatin;
}

// Arabic typed into every text field of the optics customers window, the prescription too,
// is stored as typed; the values show again when the customer is shown again, and a left
// sphere of -1.25 is in EdtSph_L.
TEST_F(OpticsCustFormsTest, APrescriptionIsTypedSavedAndShownAgain)
{
    auto *f = dynamic_cast<TOptics_FrmCusts *>(OpenFormClass(QStringLiteral("TSale_FrmCusts"), nullptr));
    ASSERT_NE(f, nullptr);
    Forms.emplace_back(f);
    EXPECT_TRUE(f->GrpOptics->isVisible());
    EXPECT_EQ(f->GrpOptics->title(), QStringLiteral("Optics Data"));
    EXPECT_EQ(f->LblSph->text(), QStringLiteral("Sph"));
    f->DoNew();
    f->EdtCode->setFocus();
    guitest::typeText(f->EdtCode, QStringLiteral("O1"));
    for (TMyEdit *e : {f->EdtNameA, f->EdtNameL, f->EdtAddressA, f->EdtAddressL, f->EdtContactA, f->EdtContactL,
                       f->EdtIdentityNo}) {
        e->setFocus();
        guitest::typeText(e, QStringLiteral("سالم"));
    }
    const char *typed[OpticsPropCount] = {"٦٤", "+2.00", "-1.25", "-0.50", "٩٠", "يمين", "-0.75", "180"};
    const auto edits = f->Edits();
    for (int i = 0; i < OpticsPropCount; ++i) {
        edits[size_t(i)]->setFocus();
        guitest::typeText(edits[size_t(i)], QString::fromUtf8(typed[i]));
    }
    EXPECT_TRUE(f->IsModified());
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    const quint32 id = Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='O1'")).toUInt();
    ASSERT_GT(id, 0u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CustNameA, CustNameL, CustAddressA, ContactPersonL, "
                                    "IdentityNo) FROM sal_customers WHERE CustId=%1")
                         .arg(id)),
              QStringLiteral("سالم|سالم|سالم|سالم|سالم"));
    EXPECT_EQ(CustomData(id), QStringLiteral("C_IPD=٦٤|C_ADD=+2.00|L_Sph=-1.25|L_Cyl=-0.50|L_Axis=٩٠|R_Sph=يمين|"
                                             "R_Cyl=-0.75|R_Axis=180"));

    // A new customer starts empty; the saved one shows its values again.
    f->DoNew();
    EXPECT_EQ(f->EdtSph_L->text(), QString());
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = dynamic_cast<TOptics_FrmCusts *>(OpenByName(QStringLiteral("TOptics_FrmCusts")));
    ASSERT_NE(f, nullptr);
    f->GotoRecord(f->Table1->Find(2, QStringLiteral("O1")));
    EXPECT_EQ(f->EdtSph_L->text(), QStringLiteral("-1.25"));
    EXPECT_EQ(f->EdtIPD->text(), QStringLiteral("٦٤"));
    EXPECT_FALSE(f->IsModified()) << "showing a customer changes nothing";
    // An edit emptied takes its value out.
    f->EdtADD->clear();
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(CustomData(id).contains(QStringLiteral("C_ADD")));
    EXPECT_TRUE(CustomData(id).contains(QStringLiteral("L_Sph=-1.25")));
}

// The pop-up of a document adds an optics customer with the prescription typed into it.
TEST_F(OpticsCustFormsTest, ThePopupAddsACustomerWithItsPrescription)
{
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *p = dynamic_cast<TOptics_FrmCustsPopup *>(w);
            if (!p || !p->isVisible())
                continue;
            EXPECT_TRUE(p->IsPopup());
            EXPECT_FALSE(p->ButtonsPanel()->isVisible());
            EXPECT_FALSE(p->BtnSetCash->isVisible());
            EXPECT_TRUE(p->ChkSupp->isVisible());
            EXPECT_FALSE(p->ChkCust->isVisible());
            p->EdtCode->setFocus();
            guitest::typeText(p->EdtCode, QStringLiteral("OP1"));
            p->EdtNameA->setFocus();
            guitest::typeText(p->EdtNameA, QStringLiteral("عميل نظارات"));
            p->EdtNameL->setText(QStringLiteral("Optics customer"));
            p->EdtSph_R->setFocus();
            guitest::typeText(p->EdtSph_R, QStringLiteral("-3.00"));
            p->DoSave();
            return;
        }
        ADD_FAILURE() << "no optics pop-up";
    });
    quint32 id = 0;
    QString code, name;
    ASSERT_TRUE(AddCustomer(id, code, name)) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(code, QStringLiteral("OP1"));
    EXPECT_EQ(CustomData(id), QStringLiteral("R_Sph=-3.00"));
}

// A save while the server is away stores nothing and loses nothing: once the server is back
// the window shows what was typed, the prescription with it, and saves it.
TEST_F(OpticsCustFormsTest, APrescriptionTypedWhileTheServerIsAwayIsKept)
{
    auto *f = Open<TOptics_FrmCusts>();
    f->DoNew();
    f->EdtCode->setText(QStringLiteral("O9"));
    f->EdtNameA->setText(QStringLiteral("زائر"));
    f->EdtNameL->setText(QStringLiteral("Visitor"));
    f->EdtCyl_L->setFocus();
    guitest::typeText(f->EdtCyl_L, QStringLiteral("-1.50"));
    StopServer();
    EXPECT_FALSE(f->DoSave());
    EXPECT_EQ(f->EdtCyl_L->text(), QStringLiteral("-1.50")) << "nothing typed is lost";
    StartServer();
    // The program tells every window that the connection is back.
    f->DbReconnected();
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("O9"));
    EXPECT_EQ(f->EdtCyl_L->text(), QStringLiteral("-1.50"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    const quint32 id = Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='O9'")).toUInt();
    EXPECT_EQ(CustomData(id), QStringLiteral("L_Cyl=-1.50"));
}

// The window in both languages, as people see it.
TEST_F(OpticsCustFormsTest, TheWindowInEnglishAndArabic)
{
    const struct
    {
        TLangOption Lang;
        const char *File, *Group, *Left;
        const char *NameA, *NameL;
    } cases[] = {{loLatin, "optics-prescription-en", "Optics Data", "Left", "نورة السبيعي", "Noura Al-Subaie"},
                 {loArabic, "optics-prescription-ar", "بيانات النظارة", "يسار", "نورة السبيعي", "Noura Al-Subaie"}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        Helper->SetLang(c.Lang);
        WorkLang = c.Lang;
        Helper->LoadDbStrings();
        auto *f = Open<TOptics_FrmCusts>();
        f->resize(1150, 560);
        f->DoNew();
        f->EdtCode->setText(QStringLiteral("P") + QString::number(++n));
        f->EdtNameA->setText(QString::fromUtf8(c.NameA));
        f->EdtNameL->setText(QString::fromLatin1(c.NameL));
        f->EdtPhone->setText(QStringLiteral("0551234567"));
        const char *values[OpticsPropCount] = {"64", "+2.00", "-1.25", "-0.50", "90", "-1.00", "-0.75", "180"};
        const auto edits = f->Edits();
        for (int i = 0; i < OpticsPropCount; ++i)
            edits[size_t(i)]->setText(QString::fromLatin1(values[i]));
        ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->GrpOptics->title(), QString::fromUtf8(c.Group));
        EXPECT_EQ(f->LblLeft->text(), QString::fromUtf8(c.Left));
        // A signed value keeps its sign in front in an Arabic window too.
        EXPECT_EQ(f->EdtSph_L->layoutDirection(), Qt::LeftToRight);
        QCoreApplication::processEvents();
        EXPECT_GT(QFileInfo(guitest::saveScreenshot(f, QString::fromLatin1(c.File))).size(), 0);
        f->close();
    }
}
