// The settlement windows: a party typed by code among the window's own kind, the amount
// typed and saved, a stored settlement opened from anywhere, Arabic typed into the text
// fields, the pictures people look at, and a window whose server went away.

#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "../controls/GuiFixture.h"
#include "appcore/AppBaseHelper.h"
#include "controls/grid/VStringGrid.h"
#include "SafesWinTest.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/forms/BasicDataManager.h"
#include "documents/forms/DocForm.h"
#include "foundation/ScopedHook.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportFields.h"
#include "reportengine/Renderer.h"
#include "safes/Settlement.h"
#include "safes/forms/FrmRepSettlTrans.h"
#include "safes/forms/FrmSettlement.h"
#include "stores/StoreCacheLists.h"
#include "support/TestEnv.h"
#include "trade/Customer.h"

namespace safestest {
namespace {

using report::TVR_Field;
using report::TVR_Font;
using report::TVR_FText;
using report::TVR_Rect;

// Records the text fields a report draws: code, text, font and place.
class FieldRecorder : public report::TVR_Renderer
{
public:
    struct Drawn {
        QString Text;
        TVR_Font Font;
        TVR_Rect Rect;
    };
    // Keyed by field code. insert() replaces an entry, so a code drawn more than once keeps only
    // its last drawing.
    QMap<int, Drawn> byCode;
    // Draws nothing: it notes the text fields and returns the full height of the given rectangle
    // for every field, as if each filled exactly the place it was given.
    double DoRenderField(TVR_Field *field, const TVR_Rect &rect) override
    {
        if (auto *t = dynamic_cast<TVR_FText *>(field))
            byCode.insert(field->GetFieldCode(), {t->GetFormatedText(), t->GetFont(), rect});
        return rect.Bottom - rect.Top;
    }
};

// Fixture of the window tests. SetUp points the global engine at the test's own and registers the
// settlements, their windows and their reports; the helpers then work a window as a user would, by
// focus and keys.
class SettlementFormsTest : public SafesWinTest
{
protected:
    void SetUp() override
    {
        SafesWinTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // lines below would go on with a database that may not be there.
        if (HasFatalFailure())
            return;
        WorkEngine.Install(WorkDbEngine, Engine.get());
        TOpenDocList::Reset();
        RegisterSettlements();
        RegisterSettlForms();
        RegisterSettlRepForms();
    }
    void TearDown() override
    {
        TOpenDocList::Reset();
        // Undone before the base class tears down, so that WorkDbEngine no longer names the test's
        // engine when that part runs.
        WorkEngine.Reset();
        SafesWinTest::TearDown();
    }
    // Fills a line edit in one step and then presses Return, the key that makes the window act on
    // the text. A widget that is no QLineEdit only gets the focus and the key.
    static void Enter(QWidget *W, const QString &Text)
    {
        auto *e = qobject_cast<QLineEdit *>(W);
        W->setFocus();
        if (e)
            e->setText(Text);
        QTest::keyPress(W, Qt::Key_Return);
        QTest::keyRelease(W, Qt::Key_Return);
    }
    // Types the amount key by key, so the field's own key handling takes part. The selection makes
    // the first key replace the amount already shown; without it the digits would be added to that
    // text.
    static void TypeAmount(TSettl_FrmDocFormBase *F, const QString &Text)
    {
        F->EdtTotal->setFocus();
        F->EdtTotal->selectAll();
        QTest::keyClicks(F->EdtTotal, Text);
    }
    // Must run before a window is opened. The language is set first, then the strings are loaded
    // in it, and the cached lists are emptied and registered again so that nothing read in the
    // former language is kept.
    void UseLanguage(TLangOption Lang)
    {
        Helper->SetLang(Lang);
        WorkLang = Lang;
        Helper->LoadDbStrings();
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterStoreCacheLists();
    }
    ScopedHook<TAbstractDbEngine *> WorkEngine;
};

TEST_F(SettlementFormsTest, EachWindowLooksForItsOwnKindOfParty)
{
    // Own is a code the window has to find and Other one it has to refuse; OwnId is the party's id
    // and Effect the sign stored with the settlement.
    struct Case {
        const char *Name;
        int Type, FormId;
        const char *Own, *Other;
        quint32 OwnId;
        int Effect;
    };
    const Case cases[] = {{"allowed", 320, 602, "C101", "S103", CustAll, 1},
                          {"gained", 420, 601, "S103", "C101", Supplier, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Both branches of the conditional operator need a common type, so the first is cast to
        // the base class and the second converts to it.
        TSettl_FrmDocFormBase *f = c.Type == 320 ? static_cast<TSettl_FrmDocFormBase *>(Open<TSettl_FrmAllowed>())
                                                 : Open<TSettl_FrmGained>();
        ASSERT_TRUE(f->Settlement());
        EXPECT_EQ(int(f->FormId()), c.FormId);
        EXPECT_EQ(int(f->ModuleId()), 6);
        // The other kind's code is not found: said, and the party stays empty.
        Shown.clear();
        Enter(f->EdtOwnerCode, QString::fromLatin1(c.Other));
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_EQ(Shown.at(0), QStringLiteral("Not found : ") + QString::fromLatin1(c.Other));
        EXPECT_EQ(f->Settlement()->CustId(), 0u);
        EXPECT_EQ(f->EdtOwnerCode->selectedText(), QString::fromLatin1(c.Other));
        // Its own kind's code: the party, and the amount takes the focus.
        Enter(f->EdtOwnerCode, QString::fromLatin1(c.Own));
        EXPECT_EQ(f->Settlement()->CustId(), c.OwnId);
        EXPECT_TRUE(f->EdtTotal->hasFocus());
        TypeAmount(f, QStringLiteral("50"));
        EXPECT_EQ(f->Settlement()->Value(), M("50"));
        // Ctrl+S saves. A stored document has an id above 0, so the id shows whether the save went
        // through, and the messages shown explain a failure.
        f->DoCtrlKey('S');
        const qint64 id = f->SettlDoc()->DocId();
        ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
        // ROUND cuts the stored four decimals to two, so the allowed case reads 50.00/1/101 and
        // the gained one 50.00/-1/103.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ROUND(DocTotal, 2), '/', Effect, '/', CustId) FROM docs_sales "
                                        "WHERE DocId=%1")
                             .arg(id)),
                  QStringLiteral("50.00/%1/%2").arg(c.Effect).arg(c.OwnId));
        // The balance on demand.
        f->BtnShowFund->click();
        EXPECT_FALSE(f->LblFund->text().isEmpty());
    }
}

TEST_F(SettlementFormsTest, AStoredSettlementOpensFromAnywhere)
{
    auto *f = Open<TSettl_FrmAllowed>();
    Enter(f->EdtOwnerCode, QStringLiteral("C101"));
    TypeAmount(f, QStringLiteral("25.5"));
    f->DoCtrlKey('S');
    const qint64 id = f->SettlDoc()->DocId();
    ASSERT_GT(id, 0);
    f->close();
    // Only the id is given, so the opener has to find the right window from the stored document.
    ASSERT_TRUE(OpenDoc(0, {}, id));
    TSettl_FrmAllowed *opened = nullptr;
    // The new window is looked for among the top-level widgets. The check s != f leaves out the
    // window closed above, which may still exist.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<TSettl_FrmAllowed *>(w); s && s->isVisible() && s != f)
            opened = s;
    ASSERT_NE(opened, nullptr);
    Forms.emplace_back(opened);
    EXPECT_EQ(opened->SettlDoc()->DocId(), id);
    EXPECT_EQ(opened->EdtOwnerCode->text(), QStringLiteral("C101"));
    // 25.5 has an exact binary form, so comparing the doubles for equality is sound here.
    EXPECT_EQ(opened->EdtTotal->GetValue(), 25.5);
    EXPECT_TRUE(TDocOpenerSettlments::FormClassOfType(321).isEmpty());
}

// Each report lists its own kind, optionally of one party, with the total; a double click
// opens the row's settlement.
TEST_F(SettlementFormsTest, TheReportsListTheirKindWithItsTotal)
{
    // A second customer gives the party filter something to leave out: 50 and 20 make 70.00 for
    // everyone, and 20.00 remains for C104 alone.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, CustTypeId, "
                                  "CustMainType, BranchId, IsCustomer, IsSupplier) VALUES (104, 'C104', 'عميل ٤', "
                                  "'Customer 4', 1, 1, 0, 1, 0)")),
              1);
    for (const auto &[type, code, amount] : {std::tuple{320, "C101", "50"}, std::tuple{320, "C104", "20"},
                                             std::tuple{420, "S103", "7"}}) {
        TSettl_FrmDocFormBase *f = type == 320 ? static_cast<TSettl_FrmDocFormBase *>(Open<TSettl_FrmAllowed>())
                                               : Open<TSettl_FrmGained>();
        Enter(f->EdtOwnerCode, QString::fromLatin1(code));
        TypeAmount(f, QString::fromLatin1(amount));
        f->DoCtrlKey('S');
        ASSERT_GT(f->SettlDoc()->DocId(), 0) << code << Shown.join(QLatin1Char('|')).toStdString();
        f->close();
    }
    auto *allowed = Open<TSettl_FrmRepBaseSettlTransAllowed>();
    EXPECT_EQ(int(allowed->FormId()), 605);
    allowed->btnDisplayReportClick();
    ASSERT_TRUE(allowed->GetData());
    EXPECT_EQ(allowed->GetData()->RowCount(), 2);
    EXPECT_EQ(allowed->FooterTotal(), QStringLiteral("70.00"));
    EXPECT_EQ(allowed->Grid1->CellText(3, 1), QStringLiteral("50.00"));
    // One customer chosen by code.
    Enter(allowed->EdtCustCode, QStringLiteral("C104"));
    EXPECT_EQ(allowed->CustId, 104u);
    allowed->btnDisplayReportClick();
    EXPECT_EQ(allowed->GetData()->RowCount(), 1);
    EXPECT_EQ(allowed->FooterTotal(), QStringLiteral("20.00"));
    // Opened from its row.
    allowed->Grid1->setFocus();
    allowed->Grid1DblClick();
    bool opened = false;
    // Windows closed earlier are passed over by isVisible(). Each visible one goes into Forms,
    // whichever party it shows, since the double click opened it outside the Open helper.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<TSettl_FrmAllowed *>(w); s && s->isVisible()) {
            Forms.emplace_back(s);
            opened = opened || s->EdtOwnerCode->text() == QStringLiteral("C104");
        }
    EXPECT_TRUE(opened);

    // Delete in the flag choice clears it.
    allowed->cmbFlags->addItem(QStringLiteral("flag"), 9);
    allowed->cmbFlags->setCurrentIndex(allowed->cmbFlags->count() - 1);
    allowed->cmbFlags->setFocus();
    QTest::keyClick(allowed->cmbFlags, Qt::Key_Delete);
    EXPECT_EQ(allowed->cmbFlags->currentIndex(), 0);

    auto *gained = Open<TSettl_FrmRepBaseSettlTransGained>();
    EXPECT_EQ(int(gained->FormId()), 604);
    gained->btnDisplayReportClick();
    ASSERT_TRUE(gained->GetData());
    EXPECT_EQ(gained->GetData()->RowCount(), 1);
    EXPECT_EQ(gained->FooterTotal(), QStringLiteral("7.00"));
}

TEST_F(SettlementFormsTest, ThePrintedFooterHoldsTheTotalRowTheCountAndTheWords)
{
    registerReportEngine();
    for (const auto &[code, amount] : {std::pair{"C101", "50"}, std::pair{"C101", "20.5"}}) {
        auto *f = Open<TSettl_FrmAllowed>();
        Enter(f->EdtOwnerCode, QString::fromLatin1(code));
        TypeAmount(f, QString::fromLatin1(amount));
        f->DoCtrlKey('S');
        ASSERT_GT(f->SettlDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        f->close();
    }
    auto *rep = Open<TSettl_FrmRepBaseSettlTransAllowed>();
    rep->btnDisplayReportClick();
    ASSERT_TRUE(rep->GetData());
    // The recorder stands in for the printer, and the test's own pointer keeps it readable after
    // PrintReport returns.
    auto printer = std::make_shared<FieldRecorder>();
    rep->PrintReport(printer);
    const auto &f = printer->byCode;
    // Checked first because reading a missing code from a const QMap gives a default entry: its
    // empty text would pass for the empty third cell below.
    ASSERT_TRUE(f.contains(5000) && f.contains(5001) && f.contains(5002));
    EXPECT_EQ(f[5000].Text, QStringLiteral("Total"));
    EXPECT_EQ(f[5001].Text, QStringLiteral("70.50"));
    EXPECT_TRUE(f[5002].Text.isEmpty()) << "the footer grid has no third column";
    // The three cells lie side by side under the column groups 0-2 (330 px on screen), 3
    // (110 px) and 4-6 (510 px, the expanding column among them), as wide as the printed
    // columns they stand under (which give a column whose texts would be cut its room).
    const auto width = [&](int c) { return f[c].Rect.Right - f[c].Rect.Left; };
    // An overlap of 1 % of the right-hand cell's width plus 2 is let through; for a cell 100 wide
    // that is 3.
    EXPECT_LT(f[5000].Rect.Right, f[5001].Rect.Left + 0.01 * width(5001) + 2);
    EXPECT_LT(f[5001].Rect.Right, f[5002].Rect.Left + 0.01 * width(5002) + 2);
    ASSERT_GT(rep->SumOfDetailsWidths(3, 3), 0);
    // Each cell is a millimetre narrower than its columns.
    EXPECT_NEAR(width(5000) / width(5001), (rep->SumOfDetailsWidths(0, 2) - 1) / (rep->SumOfDetailsWidths(3, 3) - 1), 0.05);
    EXPECT_GT(width(5002), width(5000));
    // All in 12 pt (the engine draws its table cells bold), the pairs regular.
    for (int c : {5000, 5001, 12, 13})
        EXPECT_EQ(f[c].Font.Size, 12) << c;
    EXPECT_EQ(f[13].Font.Style, 0);
    EXPECT_EQ(f[12].Text, QStringLiteral("Settlements :"));
    EXPECT_EQ(f[13].Text, QStringLiteral("2"));
    EXPECT_LT(f[12].Rect.Right, f[13].Rect.Left + 2) << "label, then value";
    ASSERT_TRUE(f.contains(18));
    EXPECT_EQ(f[18].Font.Size, 14);
    EXPECT_EQ(f[18].Font.Style, 1);
    EXPECT_FALSE(f[18].Text.isEmpty());
    // Without this check, the next one could also pass if MySayMoneyValue merely gave the figure
    // back.
    EXPECT_NE(f[18].Text, QStringLiteral("70.50")) << "the total in words";
    EXPECT_EQ(f[18].Text, MySayMoneyValue(QStringLiteral("70.5")));
    EXPECT_GT(f[18].Rect.Top, f[13].Rect.Top);
}

TEST_F(SettlementFormsTest, ArabicIsTypedIntoTheTextFields)
{
    auto *f = Open<TSettl_FrmGained>();
    // lineEdit() is null for a combo box that is not editable, hence the check before it is used.
    QLineEdit *name = f->CmbOwnerName->lineEdit();
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->clear();
    guitest::typeText(name, QStringLiteral("مؤسسة الفجر"));
    EXPECT_EQ(f->CmbOwnerName->currentText(), QStringLiteral("مؤسسة الفجر"));
    QPlainTextEdit *notes = f->DataManager()->FEdtNotes;
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    guitest::typeText(notes, QStringLiteral("خصم تسوية نهاية الشهر"));
    // Read from the document without a save in between: the typing itself has to carry the notes
    // from the field to the data.
    EXPECT_EQ(f->SettlDoc()->Data()->DocNotes(), QStringLiteral("خصم تسوية نهاية الشهر"));
}

TEST_F(SettlementFormsTest, ASettlementInEnglishAndArabic)
{
    struct Case {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "settlement-en.png"}, {loArabic, "settlement-ar.png"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        UseLanguage(c.Lang);
        auto *f = Open<TSettl_FrmAllowed>();
        f->resize(760, 360);
        Enter(f->EdtOwnerCode, QStringLiteral("C101"));
        TypeAmount(f, QStringLiteral("50"));
        f->DataManager()->FEdtNotes->setPlainText(c.Lang == loArabic ? QStringLiteral("خصم تعجيل سداد")
                                                                     : QStringLiteral("Early payment discount"));
        f->DoCtrlKey('S');
        ASSERT_GT(f->SettlDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        f->BtnShowFund->click();
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->LblOwner->text(), c.Lang == loArabic ? QStringLiteral("العميل") : QStringLiteral("Customer"));
        // Lets pending layout and paint events run, so the picture shows the settled window.
        QCoreApplication::processEvents();
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        // Gives names such as screenshots-settlement-en.png in the build directory. The pictures
        // are compared with nothing; the checks above read the window itself.
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
        f->close();
    }
}

// The failed save must change nothing: the id stays 0 and party and amount stay in the document,
// so the same window can save once the server is back.
TEST_F(SettlementFormsTest, AWindowWhoseServerWentAwayKeepsWhatWasTyped)
{
    auto *f = Open<TSettl_FrmAllowed>();
    Enter(f->EdtOwnerCode, QStringLiteral("C101"));
    TypeAmount(f, QStringLiteral("40"));
    ServerDown();
    f->DoCtrlKey('S');
    EXPECT_EQ(f->SettlDoc()->DocId(), 0);
    EXPECT_EQ(f->Settlement()->CustId(), quint32(CustAll));
    EXPECT_EQ(f->Settlement()->Value(), M("40"));
    ServerBack();
    // A new connection may start without the test's database, so USE selects it before the window
    // saves again.
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    f->DoCtrlKey('S');
    EXPECT_GT(f->SettlDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    // One row in all: the failed attempt left none behind, and the second save wrote one.
    EXPECT_EQ(Count(QStringLiteral("docs_sales")), 1);
}

} // namespace
} // namespace safestest
