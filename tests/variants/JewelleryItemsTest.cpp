// Jewellery pieces: the diamond weight worked out from round and baguette, empty values
// read as "0", the jewellery nature added once, and the items window typing a piece with
// its gold panel (open for jewellery only), saving and showing it again.

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "ItemMasterTestDb.h"
#include "controls/MyEdit.h"
#include "foundation/DbObject.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/ScopedHook.h"
#include "stores/ItemProps.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreModule.h"
#include "variants/jewellery/JewelleryItem.h"
#include "variants/jewellery/JewelleryItemsForm.h"

using namespace storetest;

namespace {

class JewelleryItemsTest : public ItemMasterTest
{
protected:
    void SetUp() override
    {
        ItemMasterTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterItemsForms();
        RegisterJewelleryItemsForms();
    }
    ScopedHook<std::function<void(quint32)>> FShowHook{DoShowItemData, DoShowItemData};
    ScopedHook<std::function<bool(qint64 &, QString &, QString &)>> FAddHook{AddNewItemPopupFunc, AddNewItemPopupFunc};
    ScopedHook<StoreHooks::TAddNewItemPopupFunc> FAddHook2{StoreHooks::AddNewItemPopupFunc2,
                                                           StoreHooks::AddNewItemPopupFunc2};
};

TEST_F(JewelleryItemsTest, TheDiamondWeightIsRoundPlusBaguette)
{
    auto item = TStoreItem::Make<TStoreItemJewellery>();
    item->New();
    EXPECT_EQ(item->ItemNature(), inJewellery);
    TItemProps *p = item->PropsValues();
    const struct {
        const char *Round, *Baguette, *ReadRound, *Diamond;
    } cases[] = {{"1.5", "0.25", "1.5", "1.75"}, {"", "0.25", "0", "0.25"}, {"x", "2", "x", "2.00"}};
    for (const auto &c : cases) {
        p->SetValue(3, QLatin1String(c.Round));
        p->SetValue(4, QLatin1String(c.Baguette));
        EXPECT_EQ(p->GetValue(3), QLatin1String(c.ReadRound)) << c.Round;
        EXPECT_EQ(p->GetValue(5), QLatin1String(c.Diamond)) << c.Round;
    }
    p->SetValue(5, QStringLiteral("9"));
    EXPECT_EQ(p->GetValues(QStringLiteral("D")), QString()) << "the diamond weight is never stored";
    EXPECT_EQ(p->GetValue(0), QStringLiteral("0")) << "an empty gold weight";

    TStoreDetPropsJewellery line(nullptr);
    line.SetText(QStringLiteral("R=1.5\nB=0.25"));
    EXPECT_EQ(line.GetValue(5), QStringLiteral("1.75"));
    EXPECT_EQ(line.GetValue(1), QStringLiteral("0"));
}

TEST_F(JewelleryItemsTest, TheNatureIsAddedOnce)
{
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_names WHERE MainType=5 AND Id=15")), 0);
    TDbObject db(Engine.get());
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(TItemPropsJewellery::AddJewelleryType(&db));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_names WHERE MainType=5 AND Id=15")),
                  QStringLiteral("1"));
    }
}

TEST_F(JewelleryItemsTest, APieceIsTypedSavedAndShownAgain)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES "
                                  "(5, 15, 'مجوهرات', 'Jewellery')")),
              0);
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    auto *f = Open<TStore_FrmItemsJewellery>();
    f->SetPremissions(31);
    f->DoCtrlKey('N');
    EXPECT_TRUE(f->PanGold->isEnabled());
    guitest::typeText(f->EdtCode, QStringLiteral("J1"));
    guitest::typeText(f->EdtNameA, QStringLiteral("خاتم ألماس"));
    guitest::typeText(f->EdtModel, QStringLiteral("R-2024"));
    guitest::typeText(f->EdtSPrice, QStringLiteral("5200"));
    guitest::typeText(f->EdtPPrice, QStringLiteral("4100"));
    guitest::typeText(f->EdtInternationalCode, QStringLiteral("6281000000017"));
    const char *gold[] = {"3.2", "18", "2", "1.5", "0.25"};
    // Each edit shows "0" until typed over, as a Tab into it selects it.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f->GoldEdits[i]->text(), QStringLiteral("0"));
        f->GoldEdits[i]->setFocus();
        f->GoldEdits[i]->selectAll();
        guitest::typeText(f->GoldEdits[i], QLatin1String(gold[i]));
    }
    EXPECT_EQ(f->GoldEdits[5]->text(), QStringLiteral("1.75"));
    f->MemoDesc->setFocus();
    f->MemoDesc->setPlainText(QStringLiteral("ذهب أبيض"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    const quint32 id = f->ItemObj()->ItemId();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ItemNameA, '|', Nature) FROM stor_items WHERE ItemId=%1").arg(id)),
              QStringLiteral("خاتم ألماس|15"));

    auto *g = Open<TStore_FrmItemsJewellery>();
    ASSERT_TRUE(g->MoveToId(id));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g->GoldEdits[i]->text(), QLatin1String(gold[i])) << i;
    EXPECT_EQ(g->GoldEdits[5]->text(), QStringLiteral("1.75"));
    EXPECT_EQ(g->MemoDesc->toPlainText(), QStringLiteral("ذهب أبيض"));
    EXPECT_EQ(g->EdtInternationalCode->text(), QStringLiteral("6281000000017"));
    EXPECT_EQ(g->EdtSPrice->text().toDouble(), 5200);

    g->CmbNature->setCurrentIndex(g->CmbNature->findData(int(inService)));
    g->CmbNature->activated(g->CmbNature->currentIndex());
    EXPECT_FALSE(g->PanGold->isEnabled()) << "the gold panel is for jewellery only";
}

} // namespace
