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
        EXPECT_EQ(c.Typed(w), typed) << "what was typed stays";
        ServerBack();
        EXPECT_EQ(Scalar(c.Stored), QString()) << "nothing half saved";
        Shown.clear();
        EXPECT_TRUE(c.Save(w)) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(c.Stored), typed);
    }
}

// Pictures of the windows not shown elsewhere, in both languages, for docs/.
TEST_F(ItemWindowsTypingTest, PicturesOfTheMasterWindowsInBothLanguages)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                                  "(1, '1', 'الرياض', 'Riyadh') ON DUPLICATE KEY UPDATE BranchNameA='الرياض', "
                                  "BranchNameL='Riyadh'")),
              1);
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
