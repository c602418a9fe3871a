// The item and store windows as people use them: Arabic typed into every text field a user
// can reach is kept, saved and shown again; a save or a look-up that meets a stopped server
// says so, keeps what was typed, and works once the server is back; pictures of the windows
// in both languages.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <functional>
#include <map>

#include "../controls/GridDriver.h"
#include "ItemMasterTestDb.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/MemoryRecordSet.h"
#include "stores/StoreEngine.h"
#include "stores/StoreItem.h"
#include "stores/ItemUnits.h"
#include "stores/forms/CheckItemsErrorsForm.h"
#include "stores/forms/FreezItemsForm.h"
#include "stores/forms/ItemsForm.h"
#include "stores/forms/LabelForms.h"
#include "stores/forms/StoreMasterForms.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

using namespace storetest;

// Named, so that its helpers stay apart from those of the other test files compiled with it.
namespace itemwindowtyping {

using Texts = std::map<QString, QString>; // field name -> its text

// Whether a user can reach a field: nothing on its way up to the window is hidden, except a
// page of a stacked widget or a tab (another page is one click away).
bool Reachable(const QWidget *W, const QWidget *Top)
{
    for (const QWidget *p = W; p && p != Top; p = p->parentWidget())
        if (p->isHidden() && !qobject_cast<const QStackedWidget *>(p->parentWidget()))
            return false;
    return W->isEnabledTo(const_cast<QWidget *>(Top));
}

// The fields of a window that take text (not numbers, not the edit of a spin or combo box,
// not read-only), each by its name.
std::vector<QWidget *> TextFields(QWidget *Top)
{
    std::vector<QWidget *> r;
    for (QLineEdit *e : Top->findChildren<QLineEdit *>()) {
        if (e->isReadOnly() || !Reachable(e, Top) || qobject_cast<QAbstractSpinBox *>(e->parentWidget()) ||
            qobject_cast<QComboBox *>(e->parentWidget()))
            continue;
        if (auto *m = qobject_cast<TMyCustomEdit *>(e))
            if (TMyCustomEdit::IsNumberFilter(m->FilterType()) || m->FilterType() == eftDigitTextL)
                continue;
        r.push_back(e);
    }
    for (QPlainTextEdit *e : Top->findChildren<QPlainTextEdit *>())
        if (!e->isReadOnly() && Reachable(e, Top))
            r.push_back(e);
    return r;
}

QString FieldText(const QWidget *W)
{
    if (auto *e = qobject_cast<const QLineEdit *>(W))
        return e->text();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(W))
        return e->toPlainText();
    return QString();
}

// Types an Arabic text (its own for each field, cut to the field's length) into every text
// field of the window; expects each to hold it; answers what was typed, by field name.
Texts TypeArabicEverywhere(QWidget *Top, const QString &Word)
{
    Texts typed;
    int n = 0;
    for (QWidget *w : TextFields(Top)) {
        const QString name = w->objectName();
        EXPECT_FALSE(name.isEmpty()) << "a text field without a name in " << Top->objectName().toStdString();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else
            static_cast<QPlainTextEdit *>(w)->clear();
        // A different text in each field: a field saved into another one's column shows.
        static const QString letters = QStringLiteral("ابتثجحخدذرزسشصضطظعغفقكلمنهوي");
        QString text = Word + QLatin1Char(' ') + letters.at(n++ % letters.size());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            text = text.left(e->maxLength());
        w->setFocus();
        guitest::typeText(w, text);
        QCoreApplication::processEvents();
        EXPECT_EQ(FieldText(w), text) << name.toStdString();
        typed[name] = text;
    }
    return typed;
}

// The same fields of another window show the same texts.
void ExpectShown(QWidget *Top, const Texts &Typed)
{
    for (const auto &[name, text] : Typed) {
        auto *w = Top->findChild<QWidget *>(name);
        ASSERT_TRUE(w) << name.toStdString();
        EXPECT_EQ(FieldText(w), text) << name.toStdString();
    }
}

QStringList Names(const Texts &Typed)
{
    QStringList r;
    for (const auto &t : Typed)
        r << t.first;
    return r;
}

class ItemWindowsTypingTest : public ItemMasterTest
{
protected:
    void SetUp() override
    {
        ItemMasterTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterStoreMasterForms();
        RegisterItemsForms();
        RegisterLabelForms();
        RegisterFreezItemsForm();
        RegisterCheckItemsErrorsForm();
        // The user's branch, which a new store belongs to.
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                                      "(1, '1', 'الرياض', 'Riyadh')")),
                  1);
    }
    void TearDown() override
    {
        ServerBack();
        ItemMasterTest::TearDown();
    }
    template <class T>
    T *OpenWin()
    {
        T *f = Open<T>();
        f->SetPremissions(31);
        return f;
    }
    // The server ends the window's connection and cannot be reached until ServerBack.
    void ServerDown()
    {
        const QString id = Scalar(QStringLiteral("SELECT CONNECTION_ID()"));
        Engine->SetPort(1);
        auto killer = testdb::serverEngine();
        killer->Connect();
        ASSERT_GE(killer->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION %1").arg(id)), 0);
        Shown.clear();
    }
    void ServerBack() { Engine->SetPort(testdb::port()); }
    // The one message a window showed for the stopped server.
    void ExpectLostMessage(const char *Where)
    {
        ASSERT_EQ(Shown.size(), 1) << Where << ": " << Shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(Shown[0].contains(QStringLiteral("connection"), Qt::CaseInsensitive) ||
                    Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive))
            << Where << ": " << Shown[0].toStdString();
    }
};

// The single-table windows: a new record (or, for groups and properties, the first one
// renamed) with Arabic in every text field is saved and shows it again in a window opened
// anew.
TEST_F(ItemWindowsTypingTest, ArabicInEveryFieldOfTheMasterWindowsIsSavedAndShownAgain)
{
    struct Case
    {
        const char *Window;
        std::function<TFrmSingleTable *()> Open;
        bool New;
        QStringList Fields; // at least these fields take text
    };
    const std::vector<Case> cases = {
        {"units", [this] { return OpenWin<TStore_FrmUnits>(); }, true, {"EdtNameA", "EdtNameL"}},
        {"categories", [this] { return OpenWin<TStore_FrmItemTypes>(); }, true, {"EdtNameA", "EdtNameL"}},
        {"cost centres", [this] { return OpenWin<TStore_FrmItemsCc>(); }, true, {"EdtCode", "EdtNameA", "EdtNameL"}},
        {"stores", [this] { return OpenWin<TStore_FrmStores>(); }, true,
         {"EdtNameA", "EdtNameL", "EdtAddressA", "EdtAddressL"}},
        {"groups", [this] { return OpenWin<TStore_FrmItemGroups>(); }, false, {"EdtNameA", "EdtNameL"}},
        {"properties", [this] { return OpenWin<TStore_FrmProps>(); }, false, {"EdtNameA", "EdtNameL"}},
        {"label designs", [this] { return OpenWin<TStore_FrmLabels>(); }, true, {"EdtCode", "EdtNameA", "EdtNameL"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Window);
        TFrmSingleTable *f = c.Open();
        if (c.New)
            f->DoCtrlKey('N');
        else
            f->GotoRecord(0);
        Texts typed = TypeArabicEverywhere(f, QStringLiteral("مستودع الشرقية"));
        for (const QString &name : c.Fields)
            EXPECT_TRUE(typed.count(name)) << name.toStdString() << " not among " << Names(typed).join(',').toStdString();
        // A window that makes its codes itself gives the new record its own.
        if (f->IsAutoCode() && f->KeyControl())
            typed.erase(f->KeyControl()->objectName());
        Shown.clear();
        ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
        const QVariant key = f->WorkTable()->GetFieldValue(0);
        f->close();

        TFrmSingleTable *again = c.Open();
        const qint64 at = again->WorkTable()->Find(0, key);
        ASSERT_GE(at, 0);
        again->GotoRecord(at);
        ExpectShown(again, typed);
        again->close();
    }
}

// The items window: Arabic in the item's text fields on every page (code, names, model,
// technical details) and in a store location cell is saved with the item and shown again.
TEST_F(ItemWindowsTypingTest, ArabicInEveryFieldOfTheItemsWindowIsSavedAndShownAgain)
{
    auto *f = OpenWin<TStore_FrmItemsNew>();
    f->DoCtrlKey('N');
    const Texts typed = TypeArabicEverywhere(f, QStringLiteral("شاي"));
    for (const char *name : {"EdtCode", "EdtNameA", "EdtNameL", "EdtModel"})
        EXPECT_TRUE(typed.count(QLatin1String(name))) << name << " not among " << Names(typed).join(',').toStdString();
    const guitest::GridDriver units{f->GridUnits};
    for (const auto &[col, text] : {std::pair{5, "8"}, std::pair{6, "10"}}) {
        units.GoTo(col, 1);
        units.Type(QLatin1String(text));
        units.Key(Qt::Key_Return);
    }
    // A location typed in the locations grid (its text column).
    f->PageControl1->setCurrentWidget(f->TabLocations);
    const guitest::GridDriver loc{f->GridLocations};
    loc.GoTo(loc.Grid->ColCount() - 1, 1);
    loc.Type(QStringLiteral("رف ٣ ب"));
    loc.Key(Qt::Key_Return);
    Shown.clear();
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    const quint32 id = f->ItemObj()->ItemId();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemNameA FROM stor_items WHERE ItemId=%1").arg(id)), typed.at(QStringLiteral("EdtNameA")));
    f->close();

    auto *again = OpenWin<TStore_FrmItemsNew>();
    ASSERT_TRUE(again->MoveToId(id));
    ExpectShown(again, typed);
    again->PageControl1->setCurrentWidget(again->TabLocations);
    EXPECT_EQ(again->GridLocations->CellText(again->GridLocations->ColCount() - 1, 1), QStringLiteral("رف ٣ ب"));
}

// A price typed into the units grid and left by Tab, Shift+Tab, Down or a click on another
// cell is kept, as Enter keeps it.
TEST_F(ItemWindowsTypingTest, APriceTypedIntoTheUnitsGridIsKeptWhicheverWayTheCellIsLeft)
{
    auto *f = OpenWin<TStore_FrmItemsNew>();
    f->DoCtrlKey('N');
    const guitest::GridDriver d{f->GridUnits};
    const int pprice = 5, price1 = 6;
    struct Case {
        const char *Name;
        int Col;
        const char *Typed;
        std::function<void()> Leave;
    } cases[] = {
        {"Tab", price1, "40", [&] { d.Key(Qt::Key_Tab); }},
        {"Shift+Tab", price1, "57.5", [&] { d.Key(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Down", pprice, "31", [&] { d.Key(Qt::Key_Down); }},
        {"a click", price1, "12.25",
         [&] {
             QTest::mouseClick(f->GridUnits->viewport(), Qt::LeftButton, {},
                               f->GridUnits->CellRect(pprice, 1).center());
             QCoreApplication::processEvents();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        d.GoTo(c.Col, 1);
        d.Type(QLatin1String(c.Typed));
        ASSERT_TRUE(d.EditorOpen());
        c.Leave();
        TStoreItemUnit *u = f->ItemObj()->Units()->Items(0);
        EXPECT_EQ(c.Col == pprice ? u->PPrice() : u->Prices(0), Money::fromString(QLatin1String(c.Typed)));
        EXPECT_FALSE(d.EditorOpen() && f->GridUnits->CurrentCol() == c.Col) << "still in the cell";
    }
}

// Windows that look up or print: an Arabic item code finds its item in the frozen items
// window and in the barcode printing window; Arabic values of a property, a barcode of a
// unit and the text of a label box are kept.
TEST_F(ItemWindowsTypingTest, ArabicCodesAndTextsReachTheLookUpAndPrintingWindows)
{
    SaveItem(QStringLiteral("ق٧"), QStringLiteral("قهوة عربية"));

    auto *z = OpenWin<TStore_FrmFreezItems>();
    const Texts typed = TypeArabicEverywhere(z, QStringLiteral("ق"));
    EXPECT_TRUE(typed.count(QStringLiteral("EdtCode")));
    z->EdtCode->clear();
    guitest::typeText(z->EdtCode, QStringLiteral("ق٧"));
    QTest::keyClick(z->EdtCode, Qt::Key_Return);
    EXPECT_EQ(z->CmbName->currentText(), QStringLiteral("قهوة عربية"));

    z->close();
    auto *p = OpenWin<TStore_FrmBarcodePrint>();
    p->activateWindow(); // keys go to the window in front
    QCoreApplication::processEvents();
    TypeArabicEverywhere(p, QStringLiteral("ق"));
    const guitest::GridDriver items{p->GridItems};
    items.GoTo(0, 1);
    items.Type(QStringLiteral("ق٧"));
    items.Key(Qt::Key_Return);
    ASSERT_EQ(p->Doc->Items()->Count(), 1) << "the line of the typed code";
    EXPECT_EQ(p->Doc->Items()->Items(0)->Item()->Code(), QStringLiteral("ق٧"));

    // The barcodes of a unit take any text a scanner or a user types.
    auto *d = OpenWin<TStore_DlgUnitBarcode>();
    auto item = NewItem();
    ASSERT_TRUE(item->Load(Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='ق٧'")).toUInt()));
    d->SetUnit(item->NameA(), item->Units()->Items(0));
    TypeArabicEverywhere(d, QStringLiteral("ب"));
    d->EdtBarcode->clear();
    guitest::typeText(d->EdtBarcode, QStringLiteral("باركود١"));
    d->AddTyped();
    ASSERT_EQ(d->LstBarcodes->count(), 1);
    EXPECT_EQ(d->LstBarcodes->item(0)->text(), QStringLiteral("باركود١"));

    // The text column of a label box.
    auto *l = OpenWin<TStore_FrmLabels>();
    l->DoCtrlKey('N');
    const guitest::GridDriver boxes{l->Grid1};
    boxes.GoTo(4, 1);
    boxes.Type(QStringLiteral("السعر <PRICE1>"));
    boxes.Key(Qt::Key_Return);
    ASSERT_GE(l->Data()->RowCount(), 1);
    EXPECT_EQ(l->Data()->GetStringValue(0, 4), QStringLiteral("السعر <PRICE1>"));
}

// A save that meets a stopped server: one clear message, what was typed stays in the window
// and unsaved; the same save stores it once the server is back.
TEST_F(ItemWindowsTypingTest, ASaveMeetingAStoppedServerKeepsWhatWasTyped)
{
    struct Case
    {
        const char *Window;
        std::function<QWidget *()> OpenAndType; // answers the window, with Arabic typed
        std::function<bool(QWidget *)> Save;
        std::function<QString(QWidget *)> Typed;
        QString Stored; // the statement reading the saved text
    };
    auto single = [](QWidget *w) { return static_cast<TFrmSingleTable *>(w)->DoSave(); };
    const std::vector<Case> cases = {
        {"units",
         [this] {
             auto *f = OpenWin<TStore_FrmUnits>();
             f->DoCtrlKey('N');
             guitest::typeText(f->Box.EdtNameA, QStringLiteral("رزمة"));
             return f;
         },
         single, [](QWidget *w) { return static_cast<TStore_FrmUnits *>(w)->Box.EdtNameA->text(); },
         QStringLiteral("SELECT UnitNameA FROM stor_units WHERE UnitNameA='رزمة'")},
        {"stores",
         [this] {
             auto *f = OpenWin<TStore_FrmStores>();
             f->DoCtrlKey('N');
             guitest::typeText(f->Box.EdtCode, QStringLiteral("٧"));
             guitest::typeText(f->Box.EdtNameA, QStringLiteral("مستودع الخبر"));
             return f;
         },
         single, [](QWidget *w) { return static_cast<TStore_FrmStores *>(w)->Box.EdtNameA->text(); },
         QStringLiteral("SELECT StoreNameA FROM stor_stores WHERE StoreNameA='مستودع الخبر'")},
        {"groups",
         [this] {
             auto *f = OpenWin<TStore_FrmItemGroups>();
             f->GotoRecord(0);
             f->Box.EdtNameA->clear();
             guitest::typeText(f->Box.EdtNameA, QStringLiteral("معلبات"));
             return f;
         },
         single, [](QWidget *w) { return static_cast<TStore_FrmItemGroups *>(w)->Box.EdtNameA->text(); },
         QStringLiteral("SELECT GroupNameA FROM stor_it_groups WHERE GroupNameA='معلبات'")},
        {"label designs",
         [this] {
             auto *f = OpenWin<TStore_FrmLabels>();
             f->DoCtrlKey('N');
             guitest::typeText(f->EdtCode, QStringLiteral("9"));
             guitest::typeText(f->EdtNameA, QStringLiteral("ملصق صغير"));
             return f;
         },
         single, [](QWidget *w) { return static_cast<TStore_FrmLabels *>(w)->EdtNameA->text(); },
         QStringLiteral("SELECT LabelNameA FROM stor_labels WHERE LabelNameA='ملصق صغير'")},
        {"items",
         [this] {
             auto *f = OpenWin<TStore_FrmItemsNew>();
             f->DoCtrlKey('N');
             guitest::typeText(f->EdtCode, QStringLiteral("55"));
             guitest::typeText(f->EdtNameA, QStringLiteral("سكر ناعم"));
             const guitest::GridDriver d{f->GridUnits};
             for (const auto &[col, text] : {std::pair{5, "3"}, std::pair{6, "4"}}) {
                 d.GoTo(col, 1);
                 d.Type(QLatin1String(text));
                 d.Key(Qt::Key_Return);
             }
             return f;
         },
         single, [](QWidget *w) { return static_cast<TStore_FrmItemsNew *>(w)->EdtNameA->text(); },
         QStringLiteral("SELECT ItemNameA FROM stor_items WHERE ItemNameA='سكر ناعم'")},
        {"property values",
         [this] {
             auto *v = OpenWin<TStore_FrmPropsV>();
             v->LoadPropData(1, QStringLiteral("Property 1"));
             const guitest::GridDriver d{v->Grid1};
             d.GoTo(0, 1);
             d.Type(QStringLiteral("B"));
             d.Key(Qt::Key_Return);
             d.GoTo(1, 1);
             d.Type(QStringLiteral("أزرق"));
             d.Key(Qt::Key_Return);
             return v;
         },
         [](QWidget *w) { return static_cast<TStore_FrmPropsV *>(w)->Save(); },
         [](QWidget *w) { return static_cast<TStore_FrmPropsV *>(w)->Data()->GetStringValue(0, 1); },
         QStringLiteral("SELECT PropValueA FROM stor_props_values WHERE PropValueA='أزرق'")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Window);
        QWidget *w = c.OpenAndType();
        const QString typed = c.Typed(w);
        ASSERT_FALSE(typed.isEmpty());
        ServerDown();
        EXPECT_FALSE(c.Save(w));
        ExpectLostMessage(c.Window);
        ServerBack();
        EXPECT_EQ(Scalar(c.Stored), QString()) << "nothing half saved";
        // The program tells every window once the connection is made again; a single-table
        // window puts back the edit its closed table could not show meanwhile.
        if (auto *t = dynamic_cast<TFrmSingleTable *>(w))
            t->DbReconnected();
        EXPECT_EQ(c.Typed(w), typed) << "what was typed is there again";
        Shown.clear();
        EXPECT_TRUE(c.Save(w)) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(c.Stored), typed);
    }
}

// Windows that read or write without a table of their own (freezing an item, a check of the
// errors wizard) meet a stopped server through the program's own error handler: the user is
// told the server is lost and asked to try again; once it is back the work goes on.
TEST_F(ItemWindowsTypingTest, WindowsWithoutATableMeetAStoppedServerThroughTheProgramsQuestion)
{
    SaveItem(QStringLiteral("61"), QStringLiteral("أرز"));
    Engine->OnError = [this](QObject *s, int no, const QString &m, bool &c) { Helper->OnEngineError(s, no, m, c); };
    // The user, asked, answers "try again" once the server is back.
    ScopedHook<TMsgBox> answers(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                           TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        Shown << Msg;
        ServerBack();
        return msbYes;
    });
    auto *z = OpenWin<TStore_FrmFreezItems>();
    guitest::typeText(z->EdtCode, QStringLiteral("61"));
    QTest::keyClick(z->EdtCode, Qt::Key_Return);
    ASSERT_EQ(z->CmbName->currentText(), QStringLiteral("أرز"));
    ServerDown();
    z->BtnFreez->click();
    ExpectLostMessage("freeze");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DontUse FROM stor_items WHERE ItemCode='61'")), QStringLiteral("0"));
    Shown.clear();
    z->BtnFreez->click();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DontUse FROM stor_items WHERE ItemCode='61'")), QStringLiteral("1"));

    auto *w = OpenWin<TStore_FrmCheckItemsErros>();
    ServerDown();
    w->BtnNext->click();
    ExpectLostMessage("errors wizard");
    Shown.clear();
    if (w->Page() == 0)
        w->BtnNext->click();
    EXPECT_EQ(w->Page(), 1);
    w->BtnNext->click();
    EXPECT_EQ(w->Page(), 2);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    Engine->OnError = nullptr;
}

// Pictures of the windows not shown elsewhere, in both languages, for docs/.
TEST_F(ItemWindowsTypingTest, PicturesOfTheMasterWindowsInBothLanguages)
{
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_stores SET StoreNameA='المستودع الرئيسي', StoreNameL='Main store', "
                                  "StoreAddressA='الرياض، حي الملز', StoreAddressL='Riyadh, Al Malaz', StorePhone='0114567890' "
                                  "ORDER BY StoreId LIMIT 1")),
              1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_props_values (PropId, PropValueCode, PropValueA, PropValueL) VALUES "
                                  "(1, 'R', 'أحمر', 'Red'), (1, 'G', 'أخضر', 'Green'), (1, 'B', 'أزرق', 'Blue')")),
              3);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_props SET PropNameA='اللون', PropNameL='Colour' WHERE PropId=1")), 1);
    for (const char *c : {"2001", "2002", "2003"})
        StoreEngine::ItemFreez(SaveItem(QLatin1String(c), QStringLiteral("صنف موقوف ") + QLatin1String(c)));
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL=CONCAT('Paused item ', ItemCode)")), 3);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_labels (LabelCode, LabelNameA, LabelNameL, PSize, PWidth, PHeight, "
                                  "POrient, ML, MT, MR, MB, LblCount, LblWidth, LblHeight, LabelData) VALUES ('1', "
                                  "'ملصق الرفوف', 'Shelf label', 5, 210, 297, 0, 10, 10, 10, 10, 24, 60, 30, "
                                  "'2;2;56;7;<NAME>;DejaVu Sans;10\r\n2;10;56;12;<CODE>;Barcode Code128;10\r\n"
                                  "2;23;56;6;<PRICE1>;DejaVu Sans;9')")),
              1);

    for (TLangOption lang : {loLatin, loArabic}) {
        UseLanguage(lang);
        const QString suffix = lang == loLatin ? QStringLiteral("-en") : QStringLiteral("-ar");
        auto shoot = [&suffix](QWidget *w, const char *name, QSize size) {
            w->resize(size);
            QCoreApplication::processEvents();
            guitest::saveScreenshot(w, QLatin1String(name) + suffix);
        };
        auto *s = OpenWin<TStore_FrmStores>();
        s->GotoRecord(0);
        shoot(s, "stores-window", {640, 420});
        auto *u = OpenWin<TStore_FrmUnits>();
        u->GotoRecord(0);
        shoot(u, "units-window", {560, 300});
        auto *v = OpenWin<TStore_FrmPropsV>();
        v->LoadPropData(1, lang == loLatin ? QStringLiteral("Colour") : QStringLiteral("اللون"));
        shoot(v, "property-values-window", {520, 360});
        auto *z = OpenWin<TStore_FrmFreezItems>();
        shoot(z, "frozen-items-window", {760, 420});
        auto *l = OpenWin<TStore_FrmLabels>();
        l->GotoRecord(0);
        shoot(l, "label-designer-window", {900, 560});
        auto *p = OpenWin<TStore_FrmBarcodePrint>();
        p->ChooseDesign(0);
        ASSERT_TRUE(p->AddCode(QStringLiteral("2001"), 3));
        shoot(p, "barcode-print-window", {900, 560});
        auto *w = OpenWin<TStore_FrmCheckItemsErros>();
        shoot(w, "items-errors-wizard", {820, 480});
        for (QWidget *f : std::initializer_list<QWidget *>{s, u, v, z, l, p, w})
            f->close();
    }
}

} // namespace itemwindowtyping
