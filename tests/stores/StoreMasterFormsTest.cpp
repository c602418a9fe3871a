// The master lists of items and stores: units, categories, groups, properties with their
// values, item cost centres and stores, driven offscreen on a real server.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "../controls/GridDriver.h"
#include "ItemMasterTestDb.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/MemoryRecordSet.h"
#include "stores/forms/StoreMasterForms.h"

using namespace storetest;

namespace {

class StoreMasterFormsTest : public ItemMasterTest
{
protected:
    void SetUp() override
    {
        ItemMasterTest::SetUp();
        if (HasFatalFailure())
            return;
        // Comes after the base SetUp has succeeded, so a failed fixture registers nothing.
        RegisterStoreMasterForms();
    }
    // The id serves as the branch code too, since the first marker appears twice in the statement.
    void Branch(int Id, const QString &NameA, const QString &NameL)
    {
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                                      "(%1, '%1', '%2', '%3')")
                           .arg(QString::number(Id), NameA, NameL)),
                  1);
    }
    template <class T>
    T *OpenWin()
    {
        T *f = Open<T>();
        // 31 sets the five lowest permission bits. It is given before the window is handed out,
        // because the tests add, save and delete straight away.
        f->SetPremissions(31);
        return f;
    }
};

// A new unit and a new category take one more than the largest numeric code of their
// table when they are saved; the names typed in Arabic are kept; the units list is read
// again before the windows hear of the new unit.
TEST_F(StoreMasterFormsTest, NewUnitsAndCategoriesTakeTheNextCodeAtSave)
{
    // 'x9' is not numeric, so the largest code is 7 and the new unit must get 8.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_units (UnitCode, UnitNameA) VALUES ('7', 'كرتون'), ('x9', 'علبة')")), 2);
    TBiRecordList *units = CacheManager().GetListByKey(204);
    // The list is loaded before it is counted, so one more record at the end can only come from
    // reading it again after the save.
    units->EnsureLoaded();
    const int before = units->Count();
    AppMsgCatcher msgs;

    auto *u = OpenWin<TStore_FrmUnits>();
    u->DoCtrlKey('N');
    guitest::typeText(u->Box.EdtNameA, QStringLiteral("درزن"));
    guitest::typeText(u->Box.EdtNameL, QStringLiteral("Dozen"));
    ASSERT_TRUE(u->DoSave());
    EXPECT_EQ(u->Box.EdtCode->text(), QStringLiteral("8"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UnitNameA FROM stor_units WHERE UnitCode='8'")), QStringLiteral("درزن"));
    // Message 1036 carries 2 in its first value and the id of the new unit in its second. Exactly
    // one is expected for one save.
    const auto sent = msgs.Of(1036);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].W, 2);
    EXPECT_EQ(sent[0].L, Scalar(QStringLiteral("SELECT UnitId FROM stor_units WHERE UnitCode='8'")).toLongLong());
    EXPECT_EQ(units->Count(), before + 1);

    auto *c = OpenWin<TStore_FrmItemTypes>();
    c->DoCtrlKey('N');
    guitest::typeText(c->Box.EdtNameA, QStringLiteral("مشروبات"));
    ASSERT_TRUE(c->DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemCatCode FROM stor_cats WHERE ItemCatNameA='مشروبات'")), QStringLiteral("2"));
    EXPECT_EQ(msgs.Of(1045).size(), 1u);
}

// System records and records in use stay; a free one goes.
TEST_F(StoreMasterFormsTest, DeletingRefusesSystemAndUsedRecords)
{
    // With the fixture's own unit this makes three rows: a system unit, one that the item below
    // uses, and a free one.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_units (UnitId, UnitCode, UnitNameA) VALUES (2, '2', 'كرتون'), "
                                  "(3, '3', 'علبة')")),
              2);
    const quint32 item = SaveItem(QStringLiteral("1"), QStringLiteral("صنف"));
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor) VALUES (%1, 2, 2, 6)")
                       .arg(item)),
              1);
    auto *u = OpenWin<TStore_FrmUnits>();
    // The free unit is deleted last, so the first two cases can both expect all three rows to be
    // left. Its first message is the question, and the row goes because the question is answered
    // with yes.
    const struct {
        int Row;
        const char *Shown;
        int Left;
    } cases[] = {{0, "A system record cannot be deleted", 3},
                 {1, "The record is used and cannot be deleted", 3},
                 {2, "Do you want to delete this record?", 2}};
    for (const auto &k : cases) {
        u->GotoRecord(k.Row);
        // Cleared before each key press, so the first text belongs to this row and not to the one
        // before.
        Shown.clear();
        u->DoCtrlKey('D');
        ASSERT_FALSE(Shown.isEmpty());
        EXPECT_EQ(Shown.first(), QLatin1String(k.Shown));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_units")).toInt(), k.Left) << k.Shown;
    }
}

TEST_F(StoreMasterFormsTest, GroupsAndPropertiesAreRenamedNeverAddedOrDeleted)
{
    auto *g = OpenWin<TStore_FrmItemGroups>();
    EXPECT_EQ(g->StatusPanelText(2), QStringLiteral("64 / 64"));
    // The key is ignored here, so the window stays on an existing record and does not start a new
    // one.
    g->DoCtrlKey('N');
    EXPECT_FALSE(g->IsNewRecord());
    Shown.clear();
    g->DoCtrlKey('D');
    // The whole list is compared: the refusal is the only message, and no question is asked before
    // it.
    EXPECT_EQ(Shown, QStringList{QStringLiteral("A system record cannot be deleted")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_groups")), QStringLiteral("64"));
    g->GotoRecord(0);
    g->Box.EdtNameA->clear();
    guitest::typeText(g->Box.EdtNameA, QStringLiteral("ألبان"));
    g->ChkDeleted->setChecked(false);
    ASSERT_TRUE(g->DoSave());
    // The trailing 0 is the Deleted column, which the unticked box has stored.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(GroupNameA, Deleted) FROM stor_it_groups WHERE GroupId=1")),
              QStringLiteral("ألبان0"));

    auto *p = OpenWin<TStore_FrmProps>();
    p->DoCtrlKey('N');
    EXPECT_FALSE(p->IsNewRecord());
    p->DoCtrlKey('D');
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_props")), QStringLiteral("5"));
}

// The values of a property: a new row only after the last has its code and Arabic name;
// Ctrl+Delete removes a saved value from the table.
TEST_F(StoreMasterFormsTest, PropertyValuesAreTypedInTheGridAndSavedTogether)
{
    auto *p = OpenWin<TStore_FrmProps>();
    p->GotoRecord(0);
    TStore_FrmPropsV *v = nullptr;
    // The handler has to be in place before the button is clicked, because the click returns only
    // when the modal window has closed. For the same reason v can be captured by reference.
    guitest::onNextModal([&v](QWidget *w) {
        v = dynamic_cast<TStore_FrmPropsV *>(w);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->EdtPropName->text(), QStringLiteral("Property 1"));
        const guitest::GridDriver d{v->Grid1};
        // GoTo takes the column first and then the row: (0, 1) is the first value's code and (1,
        // 1) its Arabic name.
        d.GoTo(0, 1);
        d.Type(QStringLiteral("R"));
        d.Key(Qt::Key_Return); // to the Arabic name
        d.GoTo(0, 2);
        d.Type(QStringLiteral("G"));
        EXPECT_FALSE(d.EditorOpen()) << "the first value still lacks its Arabic name";
        d.GoTo(1, 1);
        d.Type(QStringLiteral("أحمر"));
        d.Key(Qt::Key_Return);
        d.GoTo(0, 2);
        d.Type(QStringLiteral("G"));
        d.Key(Qt::Key_Return);
        d.GoTo(1, 2);
        d.Type(QStringLiteral("أخضر"));
        d.Key(Qt::Key_Return);
        EXPECT_EQ(v->Data()->RowCount(), 2);
        v->BtnSave->click();
        v->Grid1->setFocus();
        d.GoTo(0, 1);
        // The row was saved a moment ago, so the key removes it from the table at once. Cancelling
        // the window afterwards does not bring it back, and only the value with code G is left.
        d.Key(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(v->Data()->RowCount(), 1);
        v->BtnCancel->click();
    });
    p->BtnValues->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(PropValueCode, PropValueA)) FROM stor_props_values "
                                    "WHERE PropId=1")),
              QStringLiteral("Gأخضر"));
    EXPECT_TRUE(Shown.contains(QStringLiteral("Saved")));
}

// The first store of branch 3 takes the branch's first id and code; the branch of the
// store on screen stays chosen when the language changes.
TEST_F(StoreMasterFormsTest, StoresTakeIdsAndCodesOfTheirBranch)
{
    Branch(3, QStringLiteral("جدة"), QStringLiteral("Jeddah"));
    // Set before the window opens, so that the branch list can offer branch 3 to a user of every
    // branch.
    Helper->WorkUser().UserBranch = 0;
    Setting(QStringLiteral("StoreAutoCode"), QStringLiteral("1"));
    auto *s = OpenWin<TStore_FrmStores>();
    // findData gives -1 for a missing entry, so this stops the test before it would choose
    // nothing.
    ASSERT_GE(s->CmbBranch->findData(3), 0);
    s->DoCtrlKey('N');
    ASSERT_TRUE(s->IsNewRecord());
    EXPECT_EQ(s->EdtKeeper->text(), QStringLiteral("1"));
    // The branch is chosen before the save, which then takes id 10301 and code 301 from it.
    s->CmbBranch->setCurrentIndex(s->CmbBranch->findData(3));
    guitest::typeText(s->Box.EdtNameA, QStringLiteral("مستودع جدة"));
    guitest::typeText(s->EdtAddressA, QStringLiteral("شارع الملك"));
    guitest::typeText(s->Box.EdtNameL, QStringLiteral("Jeddah store"));
    ASSERT_TRUE(s->DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(StoreId, ' ', StoreCode, ' ', BranchId, ' ', StoreAddressA) FROM "
                                    "stor_stores WHERE StoreNameL='Jeddah store'")),
              QStringLiteral("10301 301 3 شارع الملك"));
    EXPECT_EQ(s->LastAddNewId(), 10301);

    UseLanguage(loArabic);
    s->SetLang(loArabic);
    // The id and the text are checked separately: the id must still be 3 while the text changes to
    // the Arabic name.
    EXPECT_EQ(s->CmbBranch->currentData().toInt(), 3);
    EXPECT_EQ(s->CmbBranch->currentText(), QStringLiteral("جدة"));
    EXPECT_EQ(s->findChild<QLabel *>(QStringLiteral("LblBranch"))->text(), QStringLiteral("الفرع"));
}

} // namespace
