// The generic document window: its New drop-down, the record position and state icons,
// the keys of saving, deleting, printing and moving, undo, read-only windows, the arrows
// of the reading direction, embedding, and the openers that open stored documents in their
// windows.

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QMenu>
#include <QStatusBar>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>
#include <functional>
#include <vector>

#include "DocFormFixture.h"
#include "controls/AppMessage.h"
#include "controls/VirtualKeys.h"
#include "documents/DocComponent.h"
#include "documents/DocIdsList.h"
#include "documents/attach/Attachments.h"
#include "documents/attach/DocAttachments.h"
#include "documents/attach/MyStorageHelper.h"
#include "foundation/SimpleStringList.h"
#include "foundation/files/FileUtils.h"
#include "documents/forms/FieldsHolder.h"

namespace formtest {
namespace {

// The Latin general text of the new-document button.
const QString NewText = QStringLiteral("New");

TEST_F(DocFormTest, NewIsADropDownOnlyForIndependentStoreSaleAndPurchaseTypes)
{
    struct Case
    {
        int Type;
        int DependentOn;
        bool DropDown;
    };
    // 301 and 302 share main type 3, so the pair shows that depending on another type is enough to
    // lose the menu. 101 and 501 depend on nothing and still have none, because their main types
    // are 1 and 5.
    const Case cases[] = {
        {301, 0, true}, {201, 0, true}, {401, 0, true}, {302, 301, false}, {101, 0, false}, {501, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type);
        // Each pass adds a type of its own to the same database, so the ids in the table must not
        // repeat.
        AddType(c.Type, c.DependentOn);
        TTestDocForm *f = Open(c.Type);
        EXPECT_EQ(f->BtnNew->menu() != nullptr, c.DropDown);
        if (c.DropDown) {
            EXPECT_EQ(f->BtnNew->popupMode(), QToolButton::MenuButtonPopup);
            EXPECT_EQ(f->MnuNewFromDoc->text(), QStringLiteral("New from document ..."));
            EXPECT_EQ(f->MnuNewFromFile->text(), QStringLiteral("New from file ..."));
        }
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Test invoice"));
    }
}

TEST_F(DocFormTest, NewSaveDeleteShowPositionIconsAndTheDeletedMark)
{
    AddType(301);
    TTestDocForm *f = Open(301);
    ASSERT_NE(f->Doc(), nullptr);
    // A new document.
    EXPECT_EQ(Position(f), NewText);
    // Icon slot 1 follows the life of the document: 2 while new, 4 once stored, 3 once deleted.
    // Slot 0 falls from 1 to 0 when the document can no longer be updated.
    EXPECT_EQ(f->GetDocStatusIcon(0), 1);
    EXPECT_EQ(f->GetDocStatusIcon(1), 2);
    EXPECT_EQ(f->GetDocStatusIcon(2), -1);
    EXPECT_FALSE(f->DeletedMarkVisible());
    EXPECT_EQ(f->StatusPanelCount(), 6);

    // Ctrl+S through the window's key message, as the key listener sends it.
    f->Doc()->Data()->SetDocNotes(QStringLiteral("أول مستند"));
    AppMessageEvent ctrlS(AppMsg::CtrlKey, 'S', 0);
    // sendEvent delivers before it returns, so the save is finished on the next line and the event
    // may live on the stack.
    QCoreApplication::sendEvent(f, &ctrlS);
    const qint64 id = f->Doc()->DocId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocNotes FROM docs WHERE DocId=%1").arg(id)), QStringLiteral("أول مستند"));
    EXPECT_EQ(Position(f), QStringLiteral("1 / 1"));
    EXPECT_EQ(f->GetDocStatusIcon(1), 4);

    Shown.clear();
    // Yes is set so that a question about deleting is agreed to. The row itself stays in the table
    // and just gets Deleted = 1, which is why it can still be read below.
    Answer = msbYes;
    Ctrl(f, 'D');
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Deleted FROM docs WHERE DocId=%1").arg(id)), QStringLiteral("1"));
    EXPECT_TRUE(f->DeletedMarkVisible());
    EXPECT_EQ(f->LblDeleted->text(), QStringLiteral("Deleted"));
    EXPECT_EQ(f->GetDocStatusIcon(1), 3);
    EXPECT_EQ(f->GetDocStatusIcon(0), 0) << "a deleted document is not updatable";

    // A new document takes the mark away.
    Ctrl(f, 'N');
    EXPECT_FALSE(f->DeletedMarkVisible());
    EXPECT_EQ(Position(f), NewText);
}

TEST_F(DocFormTest, AltArrowsMoveThroughTheStoredDocuments)
{
    AddType(301);
    TTestDocForm *f = Open(301);
    std::vector<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        // From the second pass on, the document on screen was just saved, so New has no unsaved
        // change to deal with.
        Ctrl(f, 'N');
        f->Doc()->Data()->SetDocNotes(QStringLiteral("doc %1").arg(i));
        Ctrl(f, 'S');
        ids.push_back(f->Doc()->DocId());
    }
    EXPECT_EQ(Position(f), QStringLiteral("3 / 3"));
    struct Step
    {
        int Key;
        int Index;
    };
    // The walk starts on the third document, index 2. Right goes to the first (0), Down steps to 1
    // and 2, the next Down stays at 2 because there is nothing after it, Up returns to 1 and Left
    // jumps to the last. Index + 1 is the shown position.
    const Step steps[] = {{VK::Right, 0}, {VK::Down, 1}, {VK::Down, 2}, {VK::Down, 2}, {VK::Up, 1}, {VK::Left, 2}};
    for (const Step &s : steps) {
        Alt(f, s.Key);
        EXPECT_EQ(f->Doc()->DocId(), ids[size_t(s.Index)]);
        EXPECT_EQ(Position(f), QStringLiteral("%1 / 3").arg(s.Index + 1));
    }
    // The toolbar's buttons move the same way.
    f->BtnFirst->click();
    EXPECT_EQ(Position(f), QStringLiteral("1 / 3"));
    EXPECT_TRUE(f->ToolBar6->isVisibleTo(f));
    EXPECT_TRUE(f->ToolBar8->isVisibleTo(f));
}

TEST_F(DocFormTest, PrintKeysReachThePrintingObject)
{
    AddType(301);
    TTestDocForm *f = Open(301);
    struct Case
    {
        const char *Name;
        // Each way of asking is kept as a function, so keys and the toolbar button run through the
        // same loop and the same check.
        std::function<void()> Press;
        QStringList Calls;
    };
    // F1 + 6 is F7 and F1 + 7 is F8, as function key codes follow one another. An empty list means
    // the key must reach no printing method at all.
    const std::vector<Case> cases = {
        {"F7 preview", [f] { f->DoFunctionKey(VK::F1 + 6); }, {QStringLiteral("preview")}},
        {"F8 print", [f] { f->DoFunctionKey(VK::F1 + 7); }, {QStringLiteral("print")}},
        {"Ctrl+P", [f] { f->DoCtrlKey('P'); }, {QStringLiteral("print")}},
        {"Ctrl+2 prints again", [f] { f->DoCtrlKey('2'); }, {QStringLiteral("silent 0")}},
        {"Ctrl+5 nothing", [f] { f->DoCtrlKey('5'); }, {}},
        {"Alt+F8 second printer", [f] { f->DoAltKey(VK::F1 + 7); }, {QStringLiteral("print2")}},
        // The print button previews the default layout through the same road as F7, which
        // says why when nothing could be shown.
        {"print button", [f] { f->BtnPrint->click(); }, {QStringLiteral("preview")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The list is shared by the whole program, so it is emptied before each case; otherwise
        // the calls of the case before would be compared too.
        PrintCalls().clear();
        // Stands for the key having been let go, the state in which the window acts on a function
        // key.
        f->KeyIsDown = false;
        c.Press();
        // The whole list is compared, so printing twice for one key fails as surely as not
        // printing.
        EXPECT_EQ(PrintCalls(), c.Calls);
    }
    // A function key acts on its release, not while it is held.
    PrintCalls().clear();
    f->KeyIsDown = true;
    f->DoFunctionKey(VK::F1 + 7);
    EXPECT_TRUE(PrintCalls().isEmpty());
}

TEST_F(DocFormTest, PrintButtonIsPlainWithoutOtherLayouts)
{
    AddType(301);
    // The type was added without any print layouts beside the default, so there is nothing to
    // choose from and the button carries no menu.
    EXPECT_EQ(Open(301)->BtnPrint->menu(), nullptr);
}

TEST_F(DocFormTest, ReadOnlyRefusesSaveAndDeleteSayingWhy)
{
    AddType(301);
    TTestDocForm *f = Open(301);
    // The note makes the document worth saving, so that the missing row below is due to the
    // read-only state and not to an empty document.
    f->Doc()->Data()->SetDocNotes(QStringLiteral("x"));
    f->SetIsReadOnly(true);
    Shown.clear();
    Ctrl(f, 'S');
    EXPECT_EQ(f->Doc()->DocId(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")), QStringLiteral("0"));
    EXPECT_EQ(Shown.size(), 1) << "the refusal is said";
    f->SetIsReadOnly(false);
    // The same window with the same note now saves, which shows that the refusal left the typed
    // data in place.
    Ctrl(f, 'S');
    const qint64 id = f->Doc()->DocId();
    ASSERT_GT(id, 0);
    f->SetIsReadOnly(true);
    Shown.clear();
    Ctrl(f, 'D');
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Deleted FROM docs WHERE DocId=%1").arg(id)), QStringLiteral("0"));
    // Exactly one message: the refusal comes without a question about deleting beside it. The text
    // of the messages is printed if the count is wrong.
    EXPECT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
}

// Undo drops what was typed: it never offers to save it, in a document window or a point of
// sale.
TEST_F(DocFormTest, UndoOfANewDocumentAsksNothing)
{
    AddType(301);
    // The type is added once, outside the loop, because a second insert of the same id would fail.
    // Each pass opens its own window.
    for (bool pos : {false, true}) {
        SCOPED_TRACE(pos ? "point of sale" : "normal window");
        TTestDocForm::PosStyle = pos;
        TTestDocForm *f = Open(301);
        f->Doc()->Data()->SetDocNotes(QStringLiteral("typed"));
        // Without a real change the window would have no reason to ask, and the check for silence
        // would prove nothing.
        ASSERT_TRUE(f->Doc()->Modified());
        Shown.clear();
        Answer = msbYes; // a question answered Yes would save the document
        Ctrl(f, 'U');
        EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->Doc()->Data()->DocNotes(), QString());
        EXPECT_EQ(Position(f), NewText);
        // Since a question would be answered Yes, a row here would mean that undo had saved the
        // document.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")), QStringLiteral("0"));
    }
}

TEST_F(DocFormTest, UndoOfAStoredDocumentReloadsIt)
{
    AddType(301);
    TTestDocForm *f = Open(301);
    f->Doc()->Data()->SetDocNotes(QStringLiteral("stored"));
    Ctrl(f, 'S');
    // The change exists only in memory; the database still holds "stored", and that is what undo
    // has to bring back.
    f->Doc()->Data()->SetDocNotes(QStringLiteral("changed"));
    Shown.clear();
    Answer = msbYes; // a question answered Yes would store the change
    Ctrl(f, 'U');
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->Doc()->Data()->DocNotes(), QStringLiteral("stored"));
    EXPECT_FALSE(f->Doc()->Modified());
}

TEST_F(DocFormTest, ArabicSwapsTheArrowImagesAndCaptionsFollowTheLanguage)
{
    AddType(301);
    TTestDocForm *f = Open(301);
    // Reads the four arrows in toolbar order. A button without the property gives 0, which matches
    // neither expected list.
    auto images = [f] {
        return QList<int>{f->BtnFirst->property("ImageIndex").toInt(), f->BtnPrev->property("ImageIndex").toInt(),
                          f->btnNext->property("ImageIndex").toInt(), f->btnLast->property("ImageIndex").toInt()};
    };
    EXPECT_EQ(images(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(f->BtnSave->text(), QStringLiteral("Save"));
    Helper->SetLang(loArabic);
    Helper->LoadDbStrings();
    // The texts are loaded first, since the window takes its captions from the helper when its
    // language changes.
    f->SetLang(loArabic);
    EXPECT_EQ(images(), (QList<int>{4, 3, 2, 1}));
    EXPECT_EQ(f->BtnSave->text(), QStringLiteral("حفظ"));
    EXPECT_EQ(f->layoutDirection(), Qt::RightToLeft);
}

TEST_F(DocFormTest, ToolbarButtonsOfDerivedWindowsAndTheBarcodeButton)
{
    AddType(301);
    TTestDocForm *f = Open(301);
    // The row named after the button gives its caption, and the one with the _hint ending gives
    // its tooltip.
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES "
                                  "('BtnExtra', 0, 'إضافي', 'Extra'), ('BtnExtra_hint', 0, 'تلميح', 'Extra hint')")),
              0);
    // The fixture loaded the texts before these rows existed, so they have to be read again before
    // the button is made.
    Helper->LoadDbStrings();
    int clicks = 0;
    QToolButton *b = f->MakeToolbarBtn(QStringLiteral("BtnExtra"), 3, [&clicks] { ++clicks; });
    EXPECT_EQ(b->parentWidget(), f->ToolBar7);
    EXPECT_EQ(b->text(), QStringLiteral("Extra"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Extra hint"));
    b->click();
    EXPECT_EQ(clicks, 1);
    // The window's own caption pass leaves the toolbar's button alone.
    b->setText(QStringLiteral("kept"));
    // If this pass treated the extra button as one of its own, "kept" would be replaced by "Extra"
    // again.
    f->PutButtonsCaptions();
    EXPECT_EQ(b->text(), QStringLiteral("kept"));

    auto shown = [f](QToolButton *B) { return f->IsButtonVisible(B); };
    EXPECT_FALSE(shown(f->btnBarCode));
    TCustomDoc *seen = nullptr;
    // Giving a handler is what makes the button appear, and a click hands it the window's current
    // document. An empty handler, further down, hides the button again.
    f->UseBarcode([&seen](TCustomDoc *D) { seen = D; });
    EXPECT_TRUE(shown(f->btnBarCode));
    f->btnBarCode->click();
    EXPECT_EQ(seen, f->Doc());
    f->UseBarcode({});
    EXPECT_FALSE(shown(f->btnBarCode));

    // The delete button has toolbar 9 as its place, so hiding it takes that bar away as well.
    f->ShowHideBtnDelete(false);
    EXPECT_FALSE(f->ToolBar9->isVisibleTo(f));
    EXPECT_FALSE(shown(f->BtnDelete));
}

TEST_F(DocFormTest, EmbeddedWindowHasNoToolbarStatusOrCaptions)
{
    AddType(301);
    QWidget sheet;
    sheet.resize(600, 400);
    TTestDocForm::NextType = 301;
    // The window becomes a child of the sheet, which deletes it at the end of the test. It must
    // therefore not be put into Forms, which would delete it a second time.
    auto *f = MakeEmbededForm<TTestDocForm>(&sheet);
    sheet.show();
    EXPECT_TRUE(f->IsEmbeded());
    EXPECT_EQ(f->parentWidget(), &sheet);
    EXPECT_FALSE(f->isWindow());
    // isVisibleTo asks whether the part would show if the window did, so it finds parts hidden on
    // purpose whatever the state of the sheet.
    EXPECT_FALSE(f->ButtonsPanel->isVisibleTo(f));
    EXPECT_FALSE(f->GlobalStatusBar1()->isVisibleTo(f));
    EXPECT_TRUE(f->BtnSave->text().isEmpty());
    EXPECT_EQ(f->BtnNew->menu(), nullptr);
    EXPECT_TRUE(f->windowTitle().isEmpty());
    ASSERT_NE(f->Doc(), nullptr);
    EXPECT_EQ(f->Doc()->DocId(), 0);
}

TEST_F(DocFormTest, CustomFieldsTabKeepsTheValuesInTheHeader)
{
    // One text field with id 4, captioned in Arabic and Latin. The two raw strings join into one
    // JSON text without a break.
    const QString defs = QStringLiteral(
        R"({"count":1,"flds":[{"F":{"Id":4,"T":"TEdit","R":false},"B":{"C":{"T":3,"L":60,"W":120,"H":0},)"
        R"("L":{"T":3,"L":0,"W":50,"H":0}},"C":{"A":"السائق","L":"Driver"},"Fl":{"C":0,"A":[],"L":[]},"Uv":""}]})");
    AddType(301, 0, 0, defs);
    AddType(302);
    // Since C++17 the call to Open is finished before the argument is evaluated, so Forms.back()
    // is the window just opened.
    EXPECT_FALSE(Open(302)->pgcMainHolder->isVisibleTo(Forms.back().get())) << "a type without fields has no tabs";

    TTestDocForm *f = Open(301);
    ASSERT_TRUE(f->pgcMainHolder->isVisibleTo(f));
    // Tab 1 holds the attachments and tab 2 the custom fields. With tabs in use, the main panel is
    // moved into the document's own tab.
    EXPECT_TRUE(f->pgcMainHolder->isTabVisible(2));
    EXPECT_FALSE(f->pgcMainHolder->isTabVisible(1)) << "no attachments";
    EXPECT_EQ(f->PanMainBack->parentWidget(), f->tsDocData);
    ASSERT_NE(f->Holder(), nullptr);
    ASSERT_EQ(f->Holder()->Count(), 1);
    auto *edit = qobject_cast<QLineEdit *>(f->Holder()->ControlAt(0));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // The text goes in as typing, not through setText, so the check that follows covers the way
    // from the control into the document's data.
    guitest::typeText(edit, QStringLiteral("سالم"));
    EXPECT_TRUE(f->Doc()->Data()->CustomFldsValue().contains(QStringLiteral("سالم")));
    Ctrl(f, 'S');
    const qint64 id = f->Doc()->DocId();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT CustomFldsValue FROM docs WHERE DocId=%1").arg(id))
                    .contains(QStringLiteral("سالم")));
    // A new document empties the field; loading the stored one shows its value again.
    Ctrl(f, 'N');
    // The control is looked up at each call instead of reusing the pointer above, so the check
    // does not depend on the holder keeping the same control for another document.
    auto fieldText = [f] {
        auto *e = qobject_cast<QLineEdit *>(f->Holder()->ControlAt(0));
        return e ? e->text() : QStringLiteral("no field");
    };
    EXPECT_TRUE(fieldText().isEmpty());
    ASSERT_TRUE(f->Module()->DocLoad(id));
    EXPECT_EQ(fieldText(), QStringLiteral("سالم"));
}

TEST_F(DocFormTest, OpenDocFindsTheTypeOfAnIdAndOpensItsRegisteredWindow)
{
    AddType(301);
    AddType(302);
    RegisterDocFormClass<TTestDocForm>(QStringLiteral("TTest_FrmDoc"));
    // A stored document of each type.
    TTestDocForm *maker = Open(301);
    maker->Doc()->Data()->SetDocNotes(QStringLiteral("فاتورة"));
    Ctrl(maker, 'S');
    const qint64 id = maker->Doc()->DocId();
    ASSERT_GT(id, 0);
    TTestDocForm *other = Open(302);
    other->Doc()->Data()->SetDocNotes(QStringLiteral("other"));
    Ctrl(other, 'S');
    const qint64 otherId = other->Doc()->DocId();
    ASSERT_GT(otherId, 0);
    // The makers are closed so that the list of open forms below counts just the windows that
    // OpenDoc makes.
    Forms.clear();

    // The document of type 302 exists, but the one class registered here states 301 as its type. A
    // type of 0 asks for the type to be found from the id, and ends in the same refusal.
    EXPECT_FALSE(OpenDoc(302, {}, otherId)) << "no window opens documents of type 302";
    EXPECT_FALSE(OpenDoc(0, {}, otherId));
    EXPECT_FALSE(OpenDoc(0, {}, 999999)) << "an id of no document";
    EXPECT_TRUE(TSimpleBaseForm::OpenForms().isEmpty());

    // Opening the 302 window left NextType at 302, and OpenDoc builds its window without setting
    // it.
    TTestDocForm::NextType = 301;
    ASSERT_TRUE(OpenDoc(0, {}, id));
    const QList<TSimpleBaseForm *> open = TSimpleBaseForm::OpenForms();
    ASSERT_EQ(open.size(), 1);
    auto *f = dynamic_cast<TTestDocForm *>(open.first());
    ASSERT_NE(f, nullptr);
    // OpenDoc made this window, so the test takes it over: closing must no longer delete it before
    // Forms becomes its owner.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    Forms.emplace_back(f);
    EXPECT_TRUE(f->ExternalOpen());
    EXPECT_FALSE(f->CanAddNew());
    EXPECT_EQ(f->Doc()->DocId(), id);
    EXPECT_EQ(f->Doc()->Data()->DocNotes(), QStringLiteral("فاتورة"));
    // Without the list of documents: no navigation and no position.
    EXPECT_FALSE(f->Module()->UseDocList());
    EXPECT_FALSE(f->ToolBar6->isVisibleTo(f));
    EXPECT_FALSE(f->ToolBar8->isVisibleTo(f));
    EXPECT_TRUE(Position(f).isEmpty());
    // The opener was let go once the window had read it.
    EXPECT_EQ(TOpenDocList::Instance()->LastOpener(), nullptr);
    // New does nothing in a window opened for one document.
    Ctrl(f, 'N');
    EXPECT_EQ(f->Doc()->DocId(), id);

    // A second document gets a window of its own.
    ASSERT_TRUE(OpenDoc(301, {}, id));
    EXPECT_EQ(TSimpleBaseForm::OpenForms().size(), 2);
    for (TSimpleBaseForm *w : TSimpleBaseForm::OpenForms())
        if (w != f) {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            Forms.emplace_back(w);
        }
}

TEST_F(DocFormTest, OpenDocRefusedByTheUsersRightsOpensNothing)
{
    AddType(301);
    RegisterDocFormClass<TTestDocForm>(QStringLiteral("TTest_FrmDoc"));
    TTestDocForm *maker = Open(301);
    maker->Doc()->Data()->SetDocNotes(QStringLiteral("x"));
    Ctrl(maker, 'S');
    const qint64 id = maker->Doc()->DocId();
    ASSERT_GT(id, 0);
    // The document had to be made under the fixture's rule 1; the window is closed before the
    // rights change, so an open form afterwards could only come from OpenDoc.
    Forms.clear();
    Helper->WorkUser().RuleId = 5;
    // The entry is keyed by the name the window class was registered under, which ties the
    // permission to the window rather than to the document type.
    Helper->WorkUser().Premissions->Add(QStringLiteral("TTest_FrmDoc=@"));
    Shown.clear();
    EXPECT_FALSE(OpenDoc(0, {}, id));
    EXPECT_TRUE(TSimpleBaseForm::OpenForms().isEmpty());
    EXPECT_EQ(Shown.size(), 1) << "the permission message";
}

TEST(DocOpenerStores, ParametersNameTheStoreAndTheLineByTheirKeyLetters)
{
    struct Case
    {
        const char *Name;
        QVariantList Params;
        int Store;
        quint32 Det;
    };
    const std::vector<Case> cases = {
        {"store then line", {QStringLiteral("SD"), 5, qint64(7)}, 5, 7},
        {"line then store", {QStringLiteral("DS"), 9, 4}, 4, 9},
        {"store only", {QStringLiteral("S"), 12}, 12, 0},
        {"low 32 bits of a 64-bit id", {QStringLiteral("D"), qint64(0x100000003LL)}, 0, 3},
        {"text is no number", {QStringLiteral("S"), QStringLiteral("12")}, 0, 0},
        {"one parameter reads nothing", {QStringLiteral("S")}, 0, 0},
        {"letter beyond the values", {QStringLiteral("xxS"), 1}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new probe is made for each case, so a 0 is what this call left and not a value carried
        // over.
        class TProbe : public TCustomDocOpenerStores
        {
        public:
            bool DoOpenForm() override { return true; }
        } probe;
        // The stores opener only reads; a concrete opener decides.
        EXPECT_FALSE(probe.OpenDoc(201, c.Params, 1));
        EXPECT_EQ(probe.StoreId(), c.Store);
        EXPECT_EQ(probe.DetId(), c.Det);
    }
}

TEST_F(DocFormTest, AttachmentAddedThroughTheTabIsListedAfterSaveAndReload)
{
    ASSERT_TRUE(doctest::RunSqlFile(*Engine, QStringLiteral("sql/schema/05_documents_attach.sql")));
    RegisterDocAttachments();
    // Entries cached earlier may come from another database, so the list is emptied and has to be
    // filled from the tables just created.
    if (TCacheList *l = CacheManager().GetListByKey(ckAttachmentTypes))
        l->Clear();
    // Declared before the settings and the storage hook, the folder is destroyed after them, so
    // the stored files have a place for as long as the helper may use it.
    QTemporaryDir dir;
    TSimpleStringList settings;
    settings.SetValues(QStringLiteral("EnableFtp"), QStringLiteral("1"));
    settings.SetValues(QStringLiteral("DummyFtp"), QStringLiteral("1"));
    settings.SetValues(QStringLiteral("LocalPath"), dir.path() + QStringLiteral("/store"));
    // The settings are handed over by address and must outlive the helper; declaring them above
    // the hook gives that order.
    ScopedHook<std::shared_ptr<TMyStorageHelper>> storage(StorageHelper,
                                                          std::make_shared<TMyStorageHelper>(&settings));
    StorageHelper->IntailizeSettings(&settings);
    StorageHelper->SetConnected(true);
    StorageHelper->SetTempFolder(dir.path() + QStringLiteral("/tmp/"));
    // The temporary folder has to exist on disk; setting its name is followed by creating it here.
    QDir().mkpath(StorageHelper->TempFolder());
    SetSetting(QStringLiteral("EnableFtp"), QStringLiteral("1"));
    AddType(301);
    // The type is changed before its window opens, so that the window shows the attachments tab
    // from its first document.
    Exec(QStringLiteral("UPDATE admn_doc_types SET MoreData='DocAttach=1' WHERE DocTypeId=301"));

    const QString source = dir.path() + QStringLiteral("/فاتورة المورد.pdf");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 scan");
    }
    TTestDocForm *f = Open(301);
    ASSERT_TRUE(f->pgcMainHolder->isTabVisible(1));
    QString asked;
    // Takes the place of the file dialog and notes the filter it was given. It refers to locals of
    // this test while the window lives until TearDown, so the dialog must not be called after the
    // test body ends.
    f->FOpenFileDialog = [&](QWidget *, const QString &Filter) {
        asked = Filter;
        return source;
    };
    auto action = [f](const char *Name) { return f->PopupAttachment->findChild<QAction *>(QLatin1String(Name)); };
    ASSERT_NE(action("MnuAddAttachment"), nullptr);
    action("MnuAddAttachment")->trigger();
    EXPECT_FALSE(asked.isEmpty());
    // The row is listed at once, before the document or the attachment is in the database.
    ASSERT_EQ(f->ListView1->topLevelItemCount(), 1);

    Ctrl(f, 'S');
    const qint64 id = f->Doc()->DocId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_attachments WHERE AttachOwner=%1").arg(id)).toInt(), 1);
    Ctrl(f, 'N');
    EXPECT_EQ(f->ListView1->topLevelItemCount(), 0) << "a new document lists nothing";
    // The list was just emptied by New, so the row found next must come from the database and not
    // from what was added on screen.
    ASSERT_TRUE(f->Module()->DocLoad(id));
    ASSERT_EQ(f->ListView1->topLevelItemCount(), 1);
    QTreeWidgetItem *row = f->ListView1->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("فاتورة المورد.pdf"));
    EXPECT_FALSE(row->text(1).isEmpty());
    // The text written above is 13 bytes long: 8 for "%PDF-1.4", one space and 4 for "scan".
    EXPECT_EQ(row->text(2), FormatFileSize(13));

    // Save As writes the stored content; Remove drops the row and, once saved, the attachment.
    const QString copy = dir.path() + QStringLiteral("/copy.pdf");
    QString saveTitle;
    f->FSaveFileDialog = [&](QWidget *, const QString &Title, const QString &, const QString &) {
        saveTitle = Title;
        return copy;
    };
    // The row is made current because the menu commands are given no row of their own to work on.
    f->ListView1->setCurrentItem(row);
    action("MnuSaveAttachment")->trigger();
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("%PDF-1.4 scan"));
    EXPECT_FALSE(saveTitle.isEmpty()) << "a title of the program's own";
    // Removing changes the list on screen first. The pointer row is not used from here on, as its
    // item has left the list.
    action("MnuRemoveAttachment")->trigger();
    EXPECT_EQ(f->ListView1->topLevelItemCount(), 0);
    Ctrl(f, 'S');
    // The count is by owner, so it shows that the second save took the attachment's row out of the
    // table for this document.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_attachments WHERE AttachOwner=%1").arg(id)).toInt(), 0);
    // Lets go of the global reference while the settings and the temporary folder still exist.
    StorageHelper.reset();
}

} // namespace
} // namespace formtest
