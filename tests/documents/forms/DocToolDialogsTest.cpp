// The go-to dialog of the document navigation, the printed-mark removal and the chooser of
// the other document.

#include "DocFormFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "appcore/login/Login.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/DocIdsList.h"
#include "documents/forms/DocSearchList.h"
#include "documents/tools/DocToolDialogs.h"
#include "documents/tools/DocUnPrintForm.h"
#include "documents/tools/OtherDocForm.h"
#include "foundation/DocDataHelpers.h"

namespace formtest {
namespace {

// Drives three tool dialogs, mostly through the hooks that the rest of the program calls. SetUp
// empties the hooks, lets RegisterDocToolDialogs fill them and grants the right to the window that
// removes printed marks. A modal dialog holds up its caller, so a test first gives onNextModal the
// clicks to make and then starts the dialog; other tests make the form themselves and show it
// without waiting. Results are read from the form, the recorded messages or the docs table.
class DocToolDialogsTest : public DocFormTest
{
protected:
    void SetUp() override
    {
        DocFormTest::SetUp();
        if (HasFatalFailure())
            return;
        // The cached document types are read afresh from this case's database.
        CacheManager().Reset();
        RegisterDocCacheLists();
        // The hooks are emptied first, so one that is found set later was set by
        // RegisterDocToolDialogs below.
        Goto.Install(TBaseDocIdsList::FSelectPosition, nullptr);
        OtherDoc.Install(FGetOtherDocId, nullptr);
        UnPrint.Install(FUnPrintDocFunc, nullptr);
        RegisterDocToolDialogs();
        Helper->WorkUser().Premissions->SetValues(QStringLiteral("TJoin_FrmDocUnPrint"), QString(AllRightsChar));
    }
    void TearDown() override
    {
        CacheManager().Reset();
        // Registered again after the reset, so that the lists exist for the next case but hold
        // nothing read from this database.
        RegisterDocCacheLists();
        UnPrint.Reset();
        OtherDoc.Reset();
        Goto.Reset();
        DocFormTest::TearDown();
    }
    // A stored document of a type in branch 2.
    qint64 AddDoc(int Type, const QString &Code, int Printed = 0)
    {
        // The main type is the hundreds of the type: 301 / 100 gives 3. One arg call takes all
        // four values and fills the places in a single pass, so a percent sign in a code is left
        // alone.
        Exec(QStringLiteral("INSERT INTO docs (DocTypeId, MainType, DocCode, DocDate, BranchId, UserId, Printed, "
                            "DocIntegrationResult, DocCustomData) VALUES (%1, %2, '%3', 45000, 2, 7, %4, '', '')")
                 .arg(QString::number(Type), QString::number(Type / 100), Code, QString::number(Printed)));
        // The new row is found by the highest id, which relies on ids that grow with each
        // document.
        return Scalar("SELECT MAX(DocId) FROM docs").toLongLong();
    }
    QString Printed(qint64 Id) { return Scalar(QStringLiteral("SELECT Printed FROM docs WHERE DocId=%1").arg(Id)); }

    ScopedHook<std::function<int(int, int)>> Goto;
    ScopedHook<TGetOtherDocIdFunc> OtherDoc;
    ScopedHook<std::function<void(int, const QString &)>> UnPrint;
};

} // namespace

TEST_F(DocToolDialogsTest, GotoDialogMovesTheWindowToTheChosenDocument)
{
    AddType(301);
    std::vector<qint64> ids;
    // Codes are padded to four digits, "0001" to "0020", so the number in the code is also the
    // document's position.
    for (int i = 1; i <= 20; ++i)
        ids.push_back(AddDoc(301, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))));
    TTestDocForm *f = Open(301);
    ASSERT_TRUE(bool(TBaseDocIdsList::FSelectPosition));
    // Set up before the key is sent, because Ctrl does not come back until the dialog is closed.
    guitest::onNextModal([&](QWidget *w) {
        auto *e = w->findChild<TMyIntEdit *>(QStringLiteral("DlgEdtValue"));
        ASSERT_NE(e, nullptr);
        // With the old content selected, the 7 replaces it and is not added to it.
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("7"));
        w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
    });
    Ctrl(f, 'G');
    // Positions count from 1 and the vector from 0, so the seventh document is ids[6].
    EXPECT_EQ(f->Doc()->DocId(), ids[6]);
    EXPECT_EQ(f->Doc()->Data()->DocCode(), QStringLiteral("0007"));

    // Cancel stays where the window was.
    guitest::onNextModal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("BtnCancel"))->click(); });
    Ctrl(f, 'G');
    EXPECT_EQ(f->Doc()->DocId(), ids[6]);
}

TEST_F(DocToolDialogsTest, UnPrintPresetsTheDocumentAndRemovesItsMark)
{
    AddType(301);
    AddType(302);
    AddType(399); // not among the offered types
    ASSERT_GE(Exec("UPDATE admn_doc_types SET OtherOptions=16384 WHERE DocTypeId=302"), 0); // keeps its marks
    const qint64 a = AddDoc(301, QStringLiteral("A-٢"), 1);
    const qint64 b = AddDoc(302, QStringLiteral("0009"), 1);
    ASSERT_TRUE(bool(FUnPrintDocFunc));

    bool seen = false;
    // The hook returns only when the window closes, so the checks have to run in here. OK leaves
    // the window open, which is why the last step clicks Cancel.
    guitest::onNextModal([&](QWidget *w) {
        auto *f = dynamic_cast<TJoin_FrmDocUnPrint *>(w);
        ASSERT_NE(f, nullptr);
        // A failed ASSERT leaves only this lambda, and a window that never opens does not run it
        // at all; the flag lets the test notice the second case.
        seen = true;
        QStringList listed;
        for (int i = 0; i < f->CmbDocType->count(); ++i)
            listed << f->CmbDocType->itemText(i);
        EXPECT_EQ(listed, QStringList({"301 - Test invoice", "302 - Test invoice"}));
        EXPECT_EQ(f->CmbDocType->currentData().toInt(), 301);
        EXPECT_EQ(f->EdtDocNo->text(), QStringLiteral("A-٢"));
        // Showing the window again lists every type once.
        f->hide();
        f->show();
        EXPECT_EQ(f->CmbDocType->count(), 2);

        // Messages gather in Shown. It is emptied before a step, so its size counts the messages
        // of that step alone.
        Shown.clear();
        f->BtnOk->click();
        EXPECT_EQ(Printed(a), QStringLiteral("0"));
        EXPECT_EQ(Shown.size(), 1);
        EXPECT_TRUE(f->isVisible()) << "the window stays open";

        // A blank number does nothing.
        Shown.clear();
        f->EdtDocNo->clear();
        guitest::typeText(f->EdtDocNo, QStringLiteral("  "));
        f->BtnOk->click();
        EXPECT_TRUE(Shown.isEmpty());

        // The type that keeps its marks: the failure is said.
        f->CmbDocType->setCurrentIndex(1);
        f->EdtDocNo->clear();
        guitest::typeText(f->EdtDocNo, QStringLiteral(" 0009 "));
        f->BtnOk->click();
        EXPECT_EQ(Printed(b), QStringLiteral("1"));
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_TRUE(Shown[0].contains(QStringLiteral("not removed"))) << Shown[0].toStdString();
        f->BtnCancel->click();
    });
    FUnPrintDocFunc(301, QStringLiteral("A-٢"));
    EXPECT_TRUE(seen);
}

TEST_F(DocToolDialogsTest, UnPrintWithTheServerStoppedSaysSoAndStaysOpen)
{
    AddType(301);
    AddDoc(301, QStringLiteral("7"), 1);
    std::unique_ptr<TJoin_FrmDocUnPrint> f(MakeForm<TJoin_FrmDocUnPrint>(nullptr));
    // The unique_ptr deletes the form; if closing deleted it too, it would be deleted twice.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    guitest::typeText(f->EdtDocNo, QStringLiteral("7"));
    Answer = msbNo; // do not try to connect again
    Engine->DisConnect();
    // With the port changed as well, a new attempt to connect does not reach the test server.
    Engine->SetPort(1);
    Shown.clear();
    f->BtnOk->click();
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(f->isVisible());
    // The flag is put back whatever the lost connection did to it, so that no request to end the
    // program is left standing.
    AppTerminateRequested = false;
}

TEST_F(DocToolDialogsTest, UnPrintNeedsTheRightToTheWindow)
{
    AddType(301);
    // Replaces the full rights that SetUp gave for this window.
    Helper->WorkUser().Premissions->SetValues(QStringLiteral("TJoin_FrmDocUnPrint"), QStringLiteral("@"));
    // With the login hook empty, nobody can step in as administrator and lend the right.
    ScopedHook<std::function<bool(QString &, QString &)>> noAdmin(FGetLoginAsAdminFunc, nullptr);
    bool shown = false;
    // Closes the window should it open after all, so that the check below fails and the run does
    // not hang.
    guitest::onNextModal([&](QWidget *w) {
        shown = true;
        w->close();
    }, 3);
    DoUnPrintDoc(301, QStringLiteral("1"));
    EXPECT_FALSE(shown);
}

TEST_F(DocToolDialogsTest, OtherDocumentNeedsAChoiceBeforeOk)
{
    AddType(301);
    AddType(302);
    AddType(401);
    // The party tables the number search of invoices reads, as small as it needs them.
    ASSERT_GE(Exec("CREATE TABLE sal_customers (CustId INT PRIMARY KEY, CustNameA VARCHAR(50), CustNameL VARCHAR(50))"),
              0);
    ASSERT_GE(Exec("CREATE TABLE docs_sales (DocId BIGINT PRIMARY KEY, CustId INT)"), 0);
    Exec("INSERT INTO sal_customers VALUES (1, 'عميل', 'Customer')");
    const qint64 inv = AddDoc(301, QStringLiteral("١٢٣"));
    // A second number that the digits typed later must not find.
    AddDoc(301, QStringLiteral("555"));
    // Gives customer 1 to the documents stored so far, so it has to come after the AddDoc calls.
    Exec(QStringLiteral("INSERT INTO docs_sales SELECT DocId, 1 FROM docs"));
    // Declared before the form and so destroyed after it, which keeps the module alive as long as
    // the form that was given it.
    auto m = MakeModule<TFormTestModule>(301);

    // Sales invoices fixed by their main type.
    std::unique_ptr<TJoin_FrmOtherDocOption> f(MakeForm<TJoin_FrmOtherDocOption>(nullptr));
    f->SetParams(m.get(), mpMainType, 3);
    EXPECT_TRUE(f->RbSales->isChecked());
    EXPECT_FALSE(f->GrpModule->isEnabled());
    // Types 301 and 302 share main type 3; 401 belongs to main type 4 and is left out.
    EXPECT_EQ(f->CmbDocType->count(), 2);
    EXPECT_EQ(f->DocType(), 301);
    EXPECT_TRUE(f->BtnSearch->isEnabled());
    f->show();
    f->BtnOk->click();
    EXPECT_TRUE(f->isVisible()) << "no document chosen yet";

    // Typing the number offers the document; choosing it allows OK.
    f->CmbDocCode->setFocus();
    // The first two digits are enough to find the number of three, and they leave 555 out.
    guitest::typeText(f->CmbDocCode->lineEdit(), QStringLiteral("١٢"));
    ASSERT_EQ(f->CmbDocCode->count(), 1);
    f->CmbDocCode->setCurrentIndex(0);
    QTest::keyClick(f->CmbDocCode->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f->SelectedDocId(), inv);
    EXPECT_EQ(f->CmbDocCode->currentText(), QStringLiteral("١٢٣"));
    f->BtnOk->click();
    EXPECT_TRUE(f->Confirmed());
}

TEST_F(DocToolDialogsTest, OtherDocumentOfAFixedTypeHidesTheModules)
{
    AddType(301);
    AddType(401);
    auto m = MakeModule<TFormTestModule>(301);
    std::unique_ptr<TJoin_FrmOtherDocOption> f(MakeForm<TJoin_FrmOtherDocOption>(nullptr));
    // Shown before SetParams, the other way round than in the test above, so the parameters must
    // also take effect on a visible window.
    f->show();
    f->SetParams(m.get(), mpDocType, 401);
    EXPECT_TRUE(f->GrpModule->isHidden());
    EXPECT_FALSE(f->CmbDocType->isEnabled());
    ASSERT_EQ(f->CmbDocType->count(), 1);
    EXPECT_EQ(f->DocType(), 401);

    // Without a module: stores types, and no search window to open.
    std::unique_ptr<TJoin_FrmOtherDocOption> g(MakeForm<TJoin_FrmOtherDocOption>(nullptr));
    g->SetParams(nullptr, mpNone, 0);
    EXPECT_TRUE(g->RbStores->isChecked());
    EXPECT_FALSE(g->BtnSearch->isEnabled());
    EXPECT_EQ(g->MainType(), 2);
    // Cancel through the hook: false and 0.
    guitest::onNextModal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("BtnCancel"))->click(); });
    // Starts at 5, so the 0 checked afterwards must have been written by the call.
    qint64 id = 5;
    EXPECT_FALSE(FGetOtherDocId(m.get(), mpNone, 0, id));
    EXPECT_EQ(id, 0);
}

} // namespace formtest
