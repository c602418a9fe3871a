// The document types editor on a real server, driven offscreen: what it writes, what it
// leaves alone, the questions it asks and its locks.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "SmsTestDb.h"
#include "admin/doctypes/FrmDocSettings3.h"
#include "controls/MyEdit.h"
#include "documents/CustomDocType.h"
#include "documents/SalesCacheLists.h"
#include "documents/forms/FieldsHolder.h"
#include "documents/forms/FrmFieldsDesign.h"
#include "foundation/JsonObjects.h"
#include "support/PrintQString.h"
#include "support/TestEnv.h"
#include "trade/SalePurchDoc.h"

using namespace admintest;

namespace {

// Fixture for the document types window: SetUp prepares known rows in a real database and a write
// log, Open builds the window, Choose and Type drive it like a user, and Column reads back what
// reached the server. The checks thus compare the screen with stored data, not with the form's own
// state.
class DocTypesEditor : public SmsDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        SmsDbTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this test
        // the code below would run with a half-made fixture.
        if (HasFatalFailure())
            return;
        RegisterSalesCacheLists();
        Helper->LoadDbStrings();
        // Two additions give LstAdds its two rows, which the cases tick and untick by index.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO sal_inv_adds (AddId, AddCode, AddNameA, AddNameL) VALUES "
                                      "(1, 'A1', 'نقل', 'Transport'), (2, 'A2', 'تركيب', 'Fitting')")),
                  0);
        // The three MoreData lines cover one the editor must carry through untouched (Keep), a
        // list and a flag. A counter of 40 makes the next number 41. This update runs before the
        // trigger exists, so it is not counted as a write.
        ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET MoreData='Keep=me\r\nadds=2,1\r\nDocAttach=1', "
                                      "DocCounter=40 WHERE DocTypeId=301")),
                  0);
        // Every write to the types table is logged, so a save that must not write shows it.
        ASSERT_GE(Exec(QStringLiteral("CREATE TABLE type_writes (n INT)")), 0);
        // Only updates of the types table are counted; a type that is added or deleted leaves no
        // row in type_writes.
        ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER type_written AFTER UPDATE ON admn_doc_types FOR EACH ROW "
                                      "INSERT INTO type_writes VALUES (1)")),
                  0);
    }
    void TearDown() override
    {
        // The window goes first, while the connection and Helper it works with still exist. Form
        // is null if the case failed before Open, and deleting null does nothing.
        delete Form;
        // The company goes back to the shape the case found, so the next case gets it back
        // instead of one made anew.
        ServerBack();
        // Engine may be null when SetUp failed. IF EXISTS is needed because type_refused is made
        // by one case alone, and EXPECT instead of ASSERT lets the remaining drops and the base
        // TearDown run even after one fails.
        if (Engine) {
            for (const char *sql : {"DROP TRIGGER IF EXISTS type_written", "DROP TRIGGER IF EXISTS type_refused",
                                    "DROP TABLE IF EXISTS type_writes"})
                EXPECT_GE(Exec(QString::fromLatin1(sql)), 0) << sql;
        }
        SmsDbTest::TearDown();
    }
    // Builds the window in the given language. The order matters: language first, then the cached
    // lists, then the form that reads them. A second call overwrites Form without deleting the
    // earlier window, so a case that opens twice deletes it beforehand.
    TAdmin_FrmDocSettings3 *Open(TLangOption Lang = loLatin)
    {
        Helper->SetLang(Lang);
        WorkLang = Lang;
        // Cached lists hold the names of the language they were read in.
        for (quint32 key : {quint32(ckDocTypes), quint32(ckModules), quint32(ckAdds), quint32(ckCuts)})
            CacheManager().GetListByKey(key)->Load();
        Form = MakeForm<TAdmin_FrmDocSettings3>();
        Form->resize(1000, 620);
        Form->show();
        // Lets the pending show and layout events run, so that the item rectangles Choose clicks
        // on are real.
        QCoreApplication::processEvents();
        return Form;
    }
    // Finds a type by the id kept in the item's UserRole data. The list holds the types of the
    // selected module, so a type of another module gives -1.
    int RowOf(int TypeId)
    {
        for (int i = 0; i < Form->LstDocTypes->count(); ++i)
            if (Form->LstDocTypes->item(i)->data(Qt::UserRole).toInt() == TypeId)
                return i;
        return -1;
    }
    // Picks a type with a real mouse click, so the window's own handling of leaving a type runs,
    // its question included. When the module differs it is switched first, and unsaved changes are
    // then asked about at that step. The ASSERT leaves only this helper; the calling case goes on.
    void Choose(int MainType, int TypeId)
    {
        if (Form->CmbModules->currentData().toInt() != MainType)
            Form->SelectModule(MainType);
        const int row = RowOf(TypeId);
        ASSERT_GE(row, 0) << TypeId << " modules " << Form->CmbModules->count() << " types " << Form->LstDocTypes->count();
        QListWidgetItem *item = Form->LstDocTypes->item(row);
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget itself.
        QTest::mouseClick(Form->LstDocTypes->viewport(), Qt::LeftButton, {},
                          Form->LstDocTypes->visualItemRect(item).center());
    }
    // Replaces the text of a line edit by selecting it all before typing. In another kind of
    // widget nothing is selected, so the text goes in at the cursor.
    static void Type(QWidget *W, const QString &Text)
    {
        W->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(W))
            e->selectAll();
        guitest::typeText(W, Text);
    }
    int Writes() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM type_writes")).toInt(); }
    // Reads one column straight from the server. A type that does not exist reads as an empty
    // string, which is how a deletion is proved. Name is put into the SQL as it stands, so pass a
    // plain column name.
    QString Column(const char *Name, int TypeId)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM admn_doc_types WHERE DocTypeId=%2")
                          .arg(QString::fromLatin1(Name), QString::number(TypeId)));
    }
    // A sale document of the type, saved.
    void SavedSale(int Type)
    {
        // The item code carries the type, such as IT301, so sales of two types in one case would
        // not share an item code.
        const quint32 item = Item(QStringLiteral("IT%1").arg(Type), 10);
        auto *m = Module(Type);
        // The cast is unchecked: Type must be one whose module works with a TSalePurchDoc.
        Line(static_cast<TSalePurchDoc *>(m->Doc()), item, 1, 10);
        ASSERT_TRUE(m->Doc()->Save());
    }

    // The window under test, null until Open is called; RowOf and Choose use it without checking,
    // so Open has to come first.
    TAdmin_FrmDocSettings3 *Form = nullptr;
};

} // namespace

TEST_F(DocTypesEditor, AnUnchangedTypeWritesNothingAndShowsNothing)
{
    Open();
    Choose(3, 301);
    ASSERT_NE(Form->DocType(), nullptr);
    EXPECT_EQ(Form->EdtCode->text(), QStringLiteral("301"));
    EXPECT_EQ(Form->EdtNameA->text(), QStringLiteral("فاتورة مبيعات"));
    // The field shows the number the next document gets: the stored counter 40 plus 1.
    EXPECT_EQ(Form->EdtNextNo->value(), 41);
    EXPECT_TRUE(Form->ChkDocAttach->isChecked());
    // Both rows are ticked from the stored "adds=2,1", so the order of the ids in that line does
    // not matter.
    EXPECT_EQ(Form->LstAdds->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(Form->LstAdds->item(1)->checkState(), Qt::Checked);

    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Msgs->LastText().toStdString();
    EXPECT_EQ(Writes(), 0);
    // Nor does choosing another type ask anything.
    Choose(3, 302);
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Msgs->LastText().toStdString();
    EXPECT_EQ(Form->EdtCode->text(), QStringLiteral("302"));
}

TEST_F(DocTypesEditor, SavingWritesTheControlsKeepsOtherLinesAndNeverLowersTheCounter)
{
    Open();
    Choose(3, 301);
    Type(Form->EdtNameA, QStringLiteral("فاتورة نقدية"));
    Type(Form->EdtNameL, QStringLiteral("Cash invoice"));
    Type(Form->EdtDocFmt, QStringLiteral("ف-{B}-####"));
    // The sample is rebuilt while typing: {B} becomes 1, and the four # signs take the next number
    // 41 padded to four digits, 0041.
    EXPECT_EQ(Form->LblSample->text(), QStringLiteral("ف-1-0041"));
    // A next number of 5 would mean a counter of 4. The stored 40 must stay, or numbers already
    // given out would come round again.
    Form->EdtNextNo->setValue(5); // lower than the stored counter
    Form->LstAdds->item(0)->setCheckState(Qt::Unchecked);
    Form->LstAdds->item(1)->setCheckState(Qt::Unchecked);
    // An unticked flag loses its line instead of being written as 0, so MoreData ends with Keep
    // and UsePrinterSetting alone.
    Form->ChkDocAttach->setChecked(false);
    Form->ChkPrinterSetting->setChecked(true);
    // The index is the option's bit: 4 of osShow is read back below as ShowNotes, and 12 of osGrid
    // as VAT.
    Form->OptionBox(TAdmin_FrmDocSettings3::osShow, 4)->setChecked(true);
    Form->OptionBox(TAdmin_FrmDocSettings3::osGrid, 12)->setChecked(true);
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("MsgSaved")));

    EXPECT_EQ(Column("DocTypeNameA", 301), QStringLiteral("فاتورة نقدية"));
    EXPECT_EQ(Column("DocTypeNameL", 301), QStringLiteral("Cash invoice"));
    EXPECT_EQ(Column("DocNoFormat", 301), QStringLiteral("ف-{B}-####"));
    EXPECT_EQ(Column("DocCounter", 301), QStringLiteral("40"));
    // The editor's lines change, the others stay; no "adds" line once nothing is ticked.
    EXPECT_EQ(Column("MoreData", 301), QStringLiteral("Keep=me\r\nUsePrinterSetting=1\r\n"));
    // A fresh object loads the type from the server, so these checks see what was stored and not
    // what the form remembers.
    TDocTypeEdit back(Engine.get());
    ASSERT_TRUE(back.Load(301));
    EXPECT_TRUE(back.GetShowOptions().ShowNotes());
    EXPECT_TRUE(back.GetGridOptions().VAT());
    EXPECT_TRUE(back.GetOtherOptions().OutOfStock()); // a bit the editor does not show is kept

    // A raised next number is saved.
    Msgs->Shown.clear();
    // The counter holds the last number used, so a next number of 100 is stored as 99.
    Form->EdtNextNo->setValue(100);
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    EXPECT_EQ(Column("DocCounter", 301), QStringLiteral("99"));
}

TEST_F(DocTypesEditor, LeavingAChangedTypeAsksAndNoDropsTheChanges)
{
    Open();
    Choose(3, 301);
    Type(Form->EdtNameL, QStringLiteral("Changed"));
    Msgs->Answer = msbNo;
    // The click on 302 raises the question about 301. After No the new type is shown and, as the
    // write count proves, no update was even tried.
    Choose(3, 302);
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("SaveMsg")));
    EXPECT_EQ(Form->EdtCode->text(), QStringLiteral("302"));
    EXPECT_EQ(Column("DocTypeNameL", 301), QStringLiteral("Sales invoice"));
    EXPECT_EQ(Writes(), 0);

    // Yes saves before the other type is shown.
    Type(Form->EdtNameL, QStringLiteral("With discounts"));
    Msgs->Answer = msbYes;
    Choose(3, 301);
    EXPECT_EQ(Column("DocTypeNameL", 302), QStringLiteral("With discounts"));
    EXPECT_EQ(Form->EdtCode->text(), QStringLiteral("301"));

    // A save that fails keeps the type and its changes.
    Type(Form->EdtNameL, QStringLiteral("Stays"));
    // The trigger makes the server refuse each update of the table, which gives a failed save
    // while the connection itself works. TearDown drops it.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER type_refused BEFORE UPDATE ON admn_doc_types FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")),
              0);
    Msgs->Shown.clear();
    // Answer is still msbYes from above, so this click tries to save 301, is refused, and must
    // leave the editor on 301.
    Choose(3, 302);
    EXPECT_EQ(Form->EdtCode->text(), QStringLiteral("301"));
    EXPECT_EQ(Form->EdtNameL->text(), QStringLiteral("Stays"));
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("ErrNotSaved")));
}

TEST_F(DocTypesEditor, ChoosingAnotherModuleAsksForTheChangesToo)
{
    Open();
    Choose(3, 301);
    Type(Form->EdtNameL, QStringLiteral("Kept"));
    Msgs->Answer = msbYes;
    Form->SelectModule(4);
    ASSERT_EQ(Msgs->Shown.size(), 2); // the question, then "saved"
    EXPECT_EQ(Msgs->Shown[0].Text, Helper->GlobalTexts_(QStringLiteral("SaveMsg")));
    EXPECT_EQ(Column("DocTypeNameL", 301), QStringLiteral("Kept"));
    // Switching the module selects no type by itself; DocType stays null until one is chosen.
    EXPECT_EQ(Form->DocType(), nullptr);
    EXPECT_EQ(Form->CmbModules->currentData().toInt(), 4);

    Choose(4, 401);
    Type(Form->EdtNameL, QStringLiteral("Dropped"));
    Msgs->Answer = msbNo;
    Form->SelectModule(3);
    EXPECT_EQ(Column("DocTypeNameL", 401), QStringLiteral("Purchase invoice"));
    EXPECT_EQ(Form->CmbModules->currentData().toInt(), 3);
}

TEST_F(DocTypesEditor, FollowingAnotherTypeAsksForItsCode)
{
    Open();
    Choose(3, 302);
    // The replies are used up in order: the type's own code and an unknown one are each refused
    // with a message and asked again, and 301 is accepted. That makes three prompts but two
    // messages.
    QStringList answers{QStringLiteral("302"), QStringLiteral("NOPE"), QStringLiteral("301")};
    QStringList prompts;
    // Stands in for the input dialog, which would otherwise wait for a user. It holds references
    // to the locals above, so it must not be called once the case has ended. With no replies left
    // it returns an empty string, which counts as cancelling.
    Form->FInputBox = [&](const QString &, const QString &Prompt, const QString &) {
        prompts << Prompt;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    QTest::mouseClick(Form->RbOtherNumbering, Qt::LeftButton);
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts[0], Form->LblCode->text());
    ASSERT_EQ(Msgs->Shown.size(), 2);
    EXPECT_EQ(Msgs->Shown[0].Text, QStringLiteral("This is the code of the document type itself."));
    EXPECT_EQ(Msgs->Shown[1].Text, QStringLiteral("No document type has this code."));
    EXPECT_EQ(Form->DocType()->NumDocId(), 301);
    EXPECT_EQ(Form->EdtNumDocName->text(), QStringLiteral("Sales invoice"));
    EXPECT_FALSE(Form->PnlOwnNumbering->isVisible());

    // Cancelling a dependence undoes the tick and keeps the source options off.
    QTest::mouseClick(Form->ChkDependent, Qt::LeftButton);
    EXPECT_FALSE(Form->ChkDependent->isChecked());
    EXPECT_FALSE(Form->OptionBox(TAdmin_FrmDocSettings3::osOther, 0)->isEnabled());
    answers << QStringLiteral("304");
    QTest::mouseClick(Form->ChkDependent, Qt::LeftButton);
    EXPECT_TRUE(Form->ChkDependent->isChecked());
    EXPECT_EQ(Form->DocType()->DependentOnId(), 304);
    EXPECT_TRUE(Form->OptionBox(TAdmin_FrmDocSettings3::osOther, 15)->isEnabled());

    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    EXPECT_EQ(Column("DocNumId", 302), QStringLiteral("301"));
    EXPECT_EQ(Column("DependentOn", 302), QStringLiteral("304"));
    TDocTypeEdit back(Engine.get());
    ASSERT_TRUE(back.Load(302));
    // Following another type's numbers also switches off the type's private counter, not just sets
    // DocNumId.
    EXPECT_FALSE(back.GetOtherOptions().HasPrivateCounter());

    // Own numbering again.
    QTest::mouseClick(Form->RbOwnNumbering, Qt::LeftButton);
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    EXPECT_EQ(Column("DocNumId", 302), QStringLiteral("0"));
}

TEST_F(DocTypesEditor, AUsedSalesTypesNextNumberIsLockedUnderTheTaxSettings)
{
    // The sale gives 301 a document before the window opens, while 302 stays unused; the table
    // below relies on that difference.
    SavedSale(301);
    const struct
    {
        const char *UseVat, *Zakat;
        int Type;
        bool Locked;
    } cases[] = {{"1", "1", 301, true}, {"1", "1", 302, false}, {"1", "0", 301, false}, {"0", "1", 301, false}};
    Open();
    for (const auto &c : cases) {
        // The settings change before the type is chosen because the lock is worked out when a type
        // is shown.
        Set(QStringLiteral("UseVat"), QString::fromLatin1(c.UseVat));
        Set(QStringLiteral("UseZakatSpec1"), QString::fromLatin1(c.Zakat));
        Form->SelectModule(4); // leaves the type, so that choosing it again shows it anew
        Choose(3, c.Type);
        EXPECT_EQ(Form->EdtNextNo->isReadOnly(), c.Locked) << c.UseVat << c.Zakat << c.Type;
    }
}

TEST_F(DocTypesEditor, AddSaveAndDelete)
{
    Open();
    Form->SelectModule(3);
    const int rows = Form->LstDocTypes->count();
    QTest::mouseClick(Form->BtnAdd, Qt::LeftButton);
    ASSERT_EQ(Form->LstDocTypes->count(), rows + 1);
    // A new type is appended at the end of the list under the placeholder code 000 until the user
    // types one.
    EXPECT_EQ(Form->LstDocTypes->item(rows)->text(), QStringLiteral("000 - New"));
    EXPECT_EQ(Form->EdtCode->text(), QStringLiteral("000"));
    Type(Form->EdtCode, QStringLiteral("ع٩"));
    Type(Form->EdtNameA, QStringLiteral("عرض سعر"));
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    const quint32 id = Form->DocType()->Id();
    // The sales types here end at 304, so the next id is 305.
    EXPECT_EQ(id, 305u); // after the last sales type
    EXPECT_EQ(Column("DocTypeNameA", int(id)), QStringLiteral("عرض سعر"));
    EXPECT_EQ(Column("MainType", int(id)), QStringLiteral("3"));
    EXPECT_EQ(Column("DocTypeCode", int(id)), QStringLiteral("ع٩"));

    // A type without documents goes after the question.
    Msgs->Shown.clear();
    // This case sets no Answer, so it relies on the default reply letting the deletion go on.
    QTest::mouseClick(Form->BtnDelete, Qt::LeftButton);
    ASSERT_EQ(Msgs->Shown.size(), 2);
    EXPECT_EQ(Msgs->Shown[0].Text, Helper->GlobalTexts_(QStringLiteral("MsgDel")));
    EXPECT_EQ(Msgs->Shown[1].Text, Helper->GlobalTexts_(QStringLiteral("MsgDeleted")));
    EXPECT_EQ(Column("DocTypeId", int(id)), QString());
    EXPECT_EQ(Form->DocType(), nullptr);

    // A type with documents stays, and so does a system type.
    SavedSale(302);
    // The flag is set while the window is already open, so it has to be read from the server after
    // this point for the refusal to appear.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET IsSystem=1 WHERE DocTypeId=304")), 0);
    for (int type : {302, 304}) {
        Msgs->Shown.clear();
        Choose(3, type);
        QTest::mouseClick(Form->BtnDelete, Qt::LeftButton);
        // A single message means the refusal comes without the delete question before it.
        ASSERT_EQ(Msgs->Shown.size(), 1) << type;
        EXPECT_NE(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("MsgDeleted")));
        EXPECT_EQ(Column("DocTypeId", type), QString::number(type));
    }
    // The loop ends with 304, so the last message is the one for a system type; 302 was refused
    // because of its documents.
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("MsgCantDelSystem")));
}

TEST_F(DocTypesEditor, TheModuleDecidesWhatIsOfferedAndCustomFieldsAreSaved)
{
    Open();
    const struct
    {
        int MainType;
        bool Effects, CustEffect, ManualCost, Salesman;
    } cases[] = {{2, true, false, false, false}, {3, true, true, false, true}, {4, true, true, true, false},
                 {1, false, false, false, false}};
    for (const auto &c : cases) {
        Form->SelectModule(c.MainType);
        EXPECT_EQ(Form->Pgc->isTabVisible(Form->Pgc->indexOf(Form->TsEffects)), c.Effects) << c.MainType;
        // isVisibleTo asks whether the group would show if its page did. Plain isVisible would be
        // false whenever another tab is in front, whatever the module.
        EXPECT_EQ(Form->GrpCustEffect->isVisibleTo(Form->TsEffects), c.CustEffect) << c.MainType;
        EXPECT_EQ(Form->OptionBox(TAdmin_FrmDocSettings3::osGrid, 29)->isVisibleTo(Form->TsGrid), c.ManualCost)
            << c.MainType;
        EXPECT_EQ(Form->OptionBox(TAdmin_FrmDocSettings3::osShow, 3)->isVisibleTo(Form->TsContents), c.Salesman)
            << c.MainType;
        EXPECT_EQ(Form->DocType(), nullptr);
    }
    for (int i = 0; i < Form->CmbModules->count(); ++i)
        EXPECT_NE(Form->CmbModules->itemData(i).toInt(), 9);

    Choose(4, 401);
    // Adding one field of the first kind in the embedded designer must reach CustomFlds as JSON
    // with a count of 1.
    Form->FrmFieldsDesign->lstFieldType->setCurrentIndex(0);
    Form->FrmFieldsDesign->btnAdd->click();
    QTest::mouseClick(Form->RbStoreNone, Qt::LeftButton);
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    const TJsonDoc flds = TJsonDoc::parse(Column("CustomFlds", 401).toStdString(), nullptr, false);
    EXPECT_EQ(flds["count"], 1);
    EXPECT_EQ(Column("StoreEffect", 401), QStringLiteral("0"));
}

TEST_F(DocTypesEditor, WithTheServerStoppedTheEditorOpensAndASaveSaysItFailed)
{
    Open();
    Choose(3, 301);
    Type(Form->EdtNameL, QStringLiteral("Later"));
    // The server stops after the type was loaded and edited, so it is the save itself that meets
    // the dead connection.
    ServerDown();
    Msgs->Shown.clear();
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    EXPECT_NE(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("MsgSaved")));
    EXPECT_EQ(Form->EdtNameL->text(), QStringLiteral("Later")); // what was typed stays
    // A second window opens without its lists.
    auto *second = MakeForm<TAdmin_FrmDocSettings3>();
    second->show();
    QCoreApplication::processEvents();
    // TearDown deletes only Form, so this second window is deleted here.
    delete second;
    ServerBack();
    Msgs->Shown.clear();
    // Saving again from the same window works only if the failed try left the type marked as
    // changed; otherwise nothing would be written.
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("MsgSaved")));
    EXPECT_EQ(Column("DocTypeNameL", 301), QStringLiteral("Later"));
}

TEST_F(DocTypesEditor, Screenshots)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        // Null on the first pass; on the second it removes the Latin window, since Open would
        // overwrite the pointer.
        delete Form;
        Open(lang);
        Choose(3, 301);
        Form->Pgc->setCurrentWidget(Form->TsBasic);
        EXPECT_EQ(Form->layoutDirection(), lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The list text is the code, a dash and the name in the window's language, which also
        // proves that Open reloaded the cached lists.
        EXPECT_EQ(Form->LstDocTypes->item(RowOf(301))->text(),
                  lang == loArabic ? QStringLiteral("301 - فاتورة مبيعات") : QStringLiteral("301 - Sales invoice"));
        guitest::saveScreenshot(Form, lang == loArabic ? QStringLiteral("document-types-ar")
                                                       : QStringLiteral("document-types-en"));
        Form->Pgc->setCurrentWidget(Form->TsNumbering);
        guitest::saveScreenshot(Form, lang == loArabic ? QStringLiteral("document-types-numbering-ar")
                                                       : QStringLiteral("document-types-numbering-en"));
    }
}
