// The designer of a print layout on the demo company, as its owner works in it, in both
// languages: closing it with a change asks to store the change (No leaves the stored layout
// as it was, Yes stores it, Cancel goes back to the design), closing it unchanged asks
// nothing; Save says in the status bar that the layout was stored and asks for no file, Save
// As writes a file and leaves the layout's row alone; and a field added from the tool bars
// starts with a word or nothing, never the name of a class.

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "Letters.h"
#include "documents/print/PrintLayouts.h"
#include "reportengine/designer/FrmReportDesign.h"

namespace designerclosing {

using namespace demoday;
using namespace report;

class DesignerClosingTest : public DemoDayTest
{
protected:
    void TearDown() override
    {
        if (Designer) {
            Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
            Designer->close();
            Settle();
        }
        DemoDayTest::TearDown();
    }
    bool Arabic() const { return GetParam() == loArabic; }
    QString L(const char *ArabicText, const char *Latin) const { return QString::fromUtf8(Arabic() ? ArabicText : Latin); }

    // The designer of layout RepId as Print Settings' Edit opens it (shown, not waited for);
    // a file the designer asks for is the test's own, and the asking is counted.
    TAdmin_FrmPrintSettings *EditLayout(int RepId)
    {
        auto *w = dynamic_cast<TAdmin_FrmReps *>(ClickMenu(QStringLiteral("MnuPrintSettings")));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        for (qint64 r = 0; r < w->Table1->GetRowCount(); ++r) {
            w->GotoRecord(r);
            if (w->Table1->GetFieldValue(0).toInt() == RepId)
                break;
        }
        ScopedHook<std::function<void(TAdmin_FrmPrintSettings *)>> shown;
        shown.Install(TAdmin_FrmReps::FDesignerShown, [this](TAdmin_FrmPrintSettings *D) {
            Designer = D;
            D->FFileDialog = [this](QWidget *, bool Save) {
                ++FilesAsked;
                return Save ? Files.filePath(QStringLiteral("layout.vrp")) : QString();
            };
            D->show();
        });
        QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
        Settle();
        ExpectShown("the designer");
        return Designer;
    }
    void Press(const char *Button)
    {
        QToolButton *b = Designer->Button(QLatin1String(Button));
        ASSERT_NE(b, nullptr) << Button;
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
    }
    // A field added to the page header from a tool bar button, as its owner adds one: the
    // section chosen in the sections list, then the button.
    TFldData *AddField(const char *Button)
    {
        Choose(Designer->CmbSections, 0);
        Press(Button);
        return Designer->RepDesign()->SelectedField();
    }
    // Closes the designer answering the question (if one comes) with Reply; whether it closed.
    bool CloseAnswering(TMsgBoxButton Reply)
    {
        Answer = [Reply](const QString &, TMsgBoxButtons) { return Reply; };
        Designer->close();
        Settle();
        Answer = nullptr;
        return !Designer || !Designer->isVisible();
    }
    QByteArray Stored(int RepId)
    {
        QByteArray data;
        Engine->GetBlobBuffer(QStringLiteral("SELECT RepData FROM admn_rep WHERE RepId=%1").arg(RepId), data);
        return data;
    }

    QPointer<TAdmin_FrmPrintSettings> Designer;
    QTemporaryDir Files;
    int FilesAsked = 0;
};

} // namespace designerclosing

using designerclosing::DesignerClosingTest;

// A layout stored once; then a text field added and the designer closed: Cancel stays in the
// design, No closes and the stored layout is as it was; added again and closed with Yes, the
// layout holds it. Closed without a change, nothing is asked.
TEST_P(DesignerClosingTest, ClosingWithAChangeAsksToStoreIt)
{
    StartProgram();
    const int rep = NewSalesLayout(QStringLiteral("DC1"), 303, QStringLiteral("فاتورتنا"), QStringLiteral("Our invoice"));
    ASSERT_GT(rep, 0);
    ASSERT_NE(EditLayout(rep), nullptr);
    Press("BtnSave");
    ExpectShown("stored");
    const QByteArray stored = Stored(rep);
    ASSERT_TRUE(stored.contains("[REPORT]"));
    EXPECT_TRUE(CloseAnswering(msbYes)) << "unchanged, it closes";
    ExpectShown("closed unchanged");

    ASSERT_NE(EditLayout(rep), nullptr);
    auto *added = dynamic_cast<report::TFldSimpleText *>(AddField("BtnText"));
    ASSERT_NE(added, nullptr);
    Designer->EdtText->setFocus();
    Designer->EdtText->selectAll();
    guitest::typeText(Designer->EdtText, QStringLiteral("Closing Test"));
    Settle();
    ASSERT_FALSE(CloseAnswering(msbCancel)) << "Cancel goes back to the design";
    ExpectShown("Cancel", {QStringLiteral("MsgDesignUnsaved")});
    EXPECT_GE(Designer->RepDesign()->PageHeader()->Fields().IndexOf(added), 0) << "the field stays";
    guitest::saveScreenshot(Designer, QStringLiteral("designer-closing-%1").arg(Arabic() ? QStringLiteral("ar") : QStringLiteral("en")));
    EXPECT_TRUE(CloseAnswering(msbNo));
    ExpectShown("No", {QStringLiteral("MsgDesignUnsaved")});
    EXPECT_EQ(Stored(rep), stored) << "No left the stored layout as it was";

    ASSERT_NE(EditLayout(rep), nullptr);
    AddField("BtnText");
    Designer->EdtText->setFocus();
    Designer->EdtText->selectAll();
    guitest::typeText(Designer->EdtText, QStringLiteral("Closing Test"));
    Settle();
    EXPECT_TRUE(CloseAnswering(msbYes));
    ExpectShown("Yes", {QStringLiteral("MsgDesignUnsaved")});
    EXPECT_TRUE(Stored(rep).contains("Closing Test")) << "Yes stored it";
    EXPECT_EQ(FilesAsked, 0) << "storing a layout asks for no file";
}

// Save stores the layout and says so in the status bar, asking for no file; Save As writes
// the file and leaves the stored layout alone. Every kind of field the tool bars add starts
// with a word of its kind or nothing (a field filled at print shows its kind in grey), never
// a class's name, in the boxes and in the section's list.
TEST_P(DesignerClosingTest, SaveSaysTheLayoutWasStoredAndNewFieldsHaveWords)
{
    StartProgram();
    const int rep = NewSalesLayout(QStringLiteral("DC2"), 303, QStringLiteral("فاتورتنا"), QStringLiteral("Our invoice"));
    ASSERT_GT(rep, 0);
    ASSERT_NE(EditLayout(rep), nullptr);
    EXPECT_TRUE(Designer->DesignState().isEmpty());
    Press("BtnSave");
    ExpectShown("Save");
    EXPECT_EQ(FilesAsked, 0) << "Save asked for a file";
    const QString storedWords = MsgText(QStringLiteral("MsgLayoutStoredAt"));
    ASSERT_FALSE(storedWords.isEmpty());
    EXPECT_TRUE(Designer->DesignState().startsWith(storedWords.section(QStringLiteral("%1"), 0, 0)))
        << Designer->DesignState().toStdString();
    const QByteArray stored = Stored(rep);
    ASSERT_TRUE(stored.contains("[REPORT]"));

    const QRegularExpression className(QStringLiteral("\\bT(Fld|[A-Z][A-Za-z]*_)"));
    const struct
    {
        const char *Button;
        bool Word; // a text of the designer's own shows a word; a field filled at print nothing
    } kinds[] = {{"BtnText", true},        {"BtnMultiText", true},   {"BtnDbText", false},     {"BtnDbMultiText", false},
                 {"BtnRowNo", false},      {"BtnPageNo", false},     {"BtnPagesCount", false}, {"BtnPageOfTotal", false},
                 {"BtnDatePrinted", false}, {"BtnTimePrinted", false}, {"BtnNumWords", true}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.Button);
        auto *f = dynamic_cast<report::TFldSimpleText *>(AddField(k.Button));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Designer->EdtText->text(), f->Text());
        EXPECT_FALSE(f->Text().contains(className)) << f->Text().toStdString();
        EXPECT_EQ(!f->Text().isEmpty(), k.Word) << f->Text().toStdString();
        if (k.Word) {
            EXPECT_EQ(letters::hasArabic(f->Text()), Arabic()) << f->Text().toStdString();
        }
    }
    for (int i = 0; i < Designer->LstSectionFields->count(); ++i)
        EXPECT_FALSE(Designer->LstSectionFields->item(i)->text().contains(className))
            << Designer->LstSectionFields->item(i)->text().toStdString();
    Designer->showNormal();
    Designer->resize(1366, 768 - 32);
    Settle();
    guitest::saveScreenshot(Designer, QStringLiteral("designer-new-fields-%1").arg(Arabic() ? QStringLiteral("ar") : QStringLiteral("en")));

    Press("BtnSaveAs");
    ExpectShown("Save As");
    EXPECT_EQ(FilesAsked, 1);
    QFile file(Files.filePath(QStringLiteral("layout.vrp")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[REPORT]"));
    EXPECT_EQ(Stored(rep), stored) << "Save As stored the layout";
    EXPECT_TRUE(Designer->DesignState().contains(QStringLiteral("layout.vrp"))) << Designer->DesignState().toStdString();
    EXPECT_TRUE(Designer->DesignChanged()) << "the fields added are not stored yet";
}

INSTANTIATE_TEST_SUITE_P(Languages, DesignerClosingTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
