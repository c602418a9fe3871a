/*
 * Checks the form that keeps the printers of a document type and branch in admn_doc_printers. The
 * fixture fills the branches, layouts and one document type, and replaces the message boxes and
 * the printer list with its own. A test inserts stored rows if it needs them, then opens the form,
 * drives its widgets and saves with BtnSaveClick(). The result is read in two places: Entries()
 * gives what the list shows, Stored() what the table holds.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "DocTestDb.h"
#include "controls/MsgBox.h"
#include "documents/print/AdvancedPrint.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/DeviceRenderers.h"

namespace {

using doctest::AllRights;

class AdvancedPrintTest : public doctest::DocDbTest
{
protected:
    void SetUp() override
    {
        DocDbTest::SetUp();
        // A fatal failure in the base SetUp() only leaves that function, so it is asked for here
        // before the database is used.
        if (HasFatalFailure())
            return;
        // A real box would wait for a user. This one answers OK and keeps the text, so a test can
        // count the messages.
        Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                 TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return msbOk;
        });
        // PrinterSource() is shared by the process, so its value is kept before the next line
        // changes it and put back in TearDown().
        SavedSource = report::PrinterSource();
        // Fixed names make the tests independent of the printers on the machine.
        report::PrinterSource().PrinterList = [] { return QStringList{QStringLiteral("Office"), QStringLiteral("Label")}; };
        Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                            "(1, 'B1', 'فرع 1', 'Branch 1'), (2, 'B2', 'فرع 2', 'Branch 2')"));
        Exec(QStringLiteral("INSERT INTO admn_rep (RepId, RepCode, RepNameA, RepNameL, RepTypeId) VALUES "
                            "(11, '11', 'فاتورة', 'Invoice', 3), (12, '12', 'إيصال', 'Slip', 3)"));
        // The type points to layout 12, not to the first one, 11, so a test can tell the type's
        // own layout from a mere first choice.
        Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                            "RepId) VALUES (301, '301', 'فاتورة', 'Invoice', 3, 12)"));
        // With branch 0 the form offers both branches; a user with a branch of his own gets just
        // that one.
        Helper->WorkUser().UserBranch = 0;
    }
    void TearDown() override
    {
        // The form goes first, while the database and the hooks it may use are still there.
        Form.reset();
        report::PrinterSource() = SavedSource;
        DocDbTest::TearDown();
        Answers.Reset();
    }
    TAdmn_FrmAdvancedPrint *Open(int Rights = AllRights)
    {
        // The fixture owns the form. Opening another deletes the previous one, so a pointer from
        // an earlier Open() must not be used afterwards.
        Form.reset(MakeForm<TAdmn_FrmAdvancedPrint>());
        Form->SetPremissions(Rights);
        return Form.get();
    }
    QStringList Entries() const
    {
        QStringList out;
        for (int i = 0; i < Form->LstPrnters->count(); ++i)
            out << Form->LstPrnters->item(i)->text();
        return out;
    }
    QString Stored()
    {
        // One "name/copies/layout/branch" group per row, in id order: "Label/7/11/1" is seven
        // copies on Label with layout 11 for branch 1.
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(PrntName, '/', PrntCopies, '/', RepId, '/', BranchId) "
                                     "ORDER BY id SEPARATOR ';') FROM admn_doc_printers"));
    }

    std::unique_ptr<TAdmn_FrmAdvancedPrint> Form;
    ScopedHook<TMsgBox> Answers;
    QStringList Shown;
    report::TPrinterSource SavedSource;
};

TEST_F(AdvancedPrintTest, DefaultEntryIsShownAndStored)
{
    TAdmn_FrmAdvancedPrint *f = Open();
    EXPECT_EQ(f->CmbDocType->currentData().toInt(), 301);
    EXPECT_EQ(f->CmbBranches->count(), 2);
    EXPECT_EQ(f->CmbPrntName->count(), 3) << "(Default Printer) and the installed printers";
    // The table is empty here, so this entry comes from the form and not from a stored row.
    ASSERT_EQ(Entries(), QStringList{QStringLiteral("(Default Printer)")});
    EXPECT_EQ(f->EdtPrntCopies->value(), 1);
    EXPECT_EQ(f->CmbRep->currentData().toInt(), 12) << "the type's own layout";
    EXPECT_TRUE(f->ChkUsed->isChecked());
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Stored(), QStringLiteral("(Default Printer)/1/12/1"));
    EXPECT_EQ(Shown.size(), 1);
}

TEST_F(AdvancedPrintTest, AtMostFiveEntriesAndTheLastOneStays)
{
    TAdmn_FrmAdvancedPrint *f = Open();
    // One entry is there from the start, so four of the six clicks take effect and the rest are
    // refused.
    for (int i = 0; i < 6; ++i)
        f->BtnAdd->click();
    EXPECT_EQ(f->LstPrnters->count(), 5);
    // A removed entry still counts until the next save.
    f->LstPrnters->setCurrentRow(4);
    f->BtnDelete->click();
    EXPECT_EQ(f->LstPrnters->count(), 4);
    // Four entries on display and one removed but unsaved make five, so this click adds nothing.
    f->BtnAdd->click();
    EXPECT_EQ(f->LstPrnters->count(), 4);
    // Five tries on four entries: three remove one, the others find the last entry and leave it.
    // Row 0 is selected again each time because the list shifts up.
    for (int i = 0; i < 5; ++i) {
        f->LstPrnters->setCurrentRow(0);
        f->BtnDelete->click();
    }
    EXPECT_EQ(f->LstPrnters->count(), 1) << "the last entry cannot be removed";
}

TEST_F(AdvancedPrintTest, EditingTheThirdAfterRemovingTheSecond)
{
    // Three rows belong to branch 1. The fourth, of branch 2, has to come through the save
    // unchanged.
    Exec(QStringLiteral("INSERT INTO admn_doc_printers (DocTypeId, BranchId, PrntUsed, PrntName, PrntCopies, IsRepeat, "
                        "RepId) VALUES (301, 1, 1, 'Office', 1, 0, 11), (301, 1, 1, 'Label', 2, 0, 12), "
                        "(301, 1, 1, 'Gone', 3, 1, 11), (301, 2, 1, 'Office', 4, 0, 11)"));
    TAdmn_FrmAdvancedPrint *f = Open();
    ASSERT_EQ(Entries(), (QStringList{QStringLiteral("Office"), QStringLiteral("Label"), QStringLiteral("Gone")}));
    f->LstPrnters->setCurrentRow(1);
    f->BtnDelete->click();
    // List row 1 is now the third stored entry. Using the list position as the entry's index would
    // reach the removed 'Label' with 2 copies; 3 copies and the repeat mark show that 'Gone' was
    // found.
    f->LstPrnters->setCurrentRow(1);
    EXPECT_EQ(f->EdtPrntCopies->value(), 3);
    EXPECT_TRUE(f->ChkReapt->isChecked());
    // A printer no longer installed keeps the list's previous choice on display.
    EXPECT_NE(f->CmbPrntName->currentText(), QStringLiteral("Gone"));
    f->EdtPrntCopies->setValue(7);
    // setValue() does not emit editingFinished, and setCurrentIndex() below does not emit
    // activated, so both signals are sent by hand as a user's edit would send them.
    emit f->EdtPrntCopies->editingFinished();
    f->CmbPrntName->setCurrentIndex(f->CmbPrntName->findText(QStringLiteral("Label")));
    emit f->CmbPrntName->activated(f->CmbPrntName->currentIndex());
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Office"), QStringLiteral("Label")}));
    ASSERT_TRUE(f->BtnSaveClick());
    // The third entry has its new name and copies but keeps layout 11, and by id it still comes
    // before the branch 2 row.
    EXPECT_EQ(Stored(), QStringLiteral("Office/1/11/1;Label/7/11/1;Office/4/11/2"));
}

TEST_F(AdvancedPrintTest, RightsAndTheUsersBranch)
{
    Exec(QStringLiteral("INSERT INTO admn_doc_printers (DocTypeId, BranchId, PrntUsed, PrntName, PrntCopies, IsRepeat, "
                        "RepId) VALUES (301, 1, 1, 'Office', 1, 0, 11), (301, 1, 1, 'Label', 2, 0, 12)"));
    struct Case
    {
        const char *Name;
        int Rights;
        std::function<void(TAdmn_FrmAdvancedPrint *)> Change;
    };
    // Each case clears one bit of the rights: 2 for adding, 4 for modifying, 8 for deleting.
    const Case cases[] = {
        {"add", AllRights & ~2, [](TAdmn_FrmAdvancedPrint *f) { f->BtnAddClick(); }},
        {"modify", AllRights & ~4,
         [](TAdmn_FrmAdvancedPrint *f) {
             f->EdtPrntCopies->setValue(9);
             emit f->EdtPrntCopies->editingFinished();
         }},
        {"delete", AllRights & ~8, [](TAdmn_FrmAdvancedPrint *f) { f->BtnDeleteClick(); }},
    };
    const QString before = Stored();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TAdmn_FrmAdvancedPrint *f = Open(c.Rights);
        c.Change(f);
        // Cleared after the change, so the count below covers the save alone.
        Shown.clear();
        // The change itself is accepted on the form; the missing right is enforced when saving.
        EXPECT_FALSE(f->BtnSaveClick());
        EXPECT_EQ(Shown.size(), 1) << "the refusal is told";
        EXPECT_EQ(Stored(), before);
        // With the right the same change is stored.
        f->SetPremissions(AllRights);
        EXPECT_TRUE(f->BtnSaveClick());
        // The rows are put back for the next case. They get new ids, but Stored() shows none, so
        // the text in "before" still matches.
        Exec(QStringLiteral("DELETE FROM admn_doc_printers"));
        Exec(QStringLiteral("INSERT INTO admn_doc_printers (DocTypeId, BranchId, PrntUsed, PrntName, PrntCopies, "
                            "IsRepeat, RepId) VALUES (301, 1, 1, 'Office', 1, 0, 11), (301, 1, 1, 'Label', 2, 0, 12)"));
    }
    Helper->WorkUser().UserBranch = 2;
    TAdmn_FrmAdvancedPrint *f = Open();
    ASSERT_EQ(f->CmbBranches->count(), 1);
    EXPECT_EQ(f->CmbBranches->currentData().toInt(), 2);
}

} // namespace
