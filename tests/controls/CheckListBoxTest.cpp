// The check list: group masks, item numbers, the click cycle.

#include <QTest>

#include "GuiFixture.h"
#include "controls/MyCheckListBox.h"

namespace {

// Exercises a check list of 64 numbered items, converting its checks to and from number arrays and
// hexadecimal masks, then driving it with mouse and keyboard. Each test starts from a fresh list
// in which row k-1 holds number k, so expectations about rows and about numbers differ by one. The
// mask and array tests read the result back through one helper, while the click and painting tests
// first show the list and process events, because they aim at item rectangles.
class CheckListTest : public guitest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        list = new TMyCheckListBox;
        list->resize(200, 400);
        // Items numbered 1..64, named in Arabic.
        for (int k = 1; k <= 64; ++k)
            list->AddItem(QStringLiteral("مجموعة %1").arg(k), k);
    }
    std::vector<int> checked() const
    {
        std::vector<int> v;
        list->ToArray(v);
        return v;
    }
    TMyCheckListBox *list = nullptr;
};

TEST_F(CheckListTest, GroupMasksBothWays)
{
    struct Case {
        std::vector<int> items;
        QString mask;
    };
    // Number k is bit k-1 of the mask: 1 and 5 set bits 0 and 4, giving 11 in hexadecimal, and 32
    // with 33 straddles the 32-bit boundary, giving 180000000.
    const Case cases[] = {
        {{}, QStringLiteral("0")},
        {{1, 5}, QStringLiteral("11")},
        {{64}, QStringLiteral("8000000000000000")},
        {{1, 2, 3, 4, 64}, QStringLiteral("800000000000000F")},
        {{32, 33}, QStringLiteral("180000000")},
    };
    for (const Case &c : cases) {
        list->FromArray(c.items);
        EXPECT_EQ(list->GroupListToValue(), c.mask);
        // Cleared first, so that the checks found afterwards can only come from the mask.
        list->CheckNone();
        list->ValueToGroupList(c.mask);
        EXPECT_EQ(checked(), c.items) << c.mask.toStdString();
    }
    // A mask read back replaces every earlier check.
    list->FromArray({7, 9});
    list->SetGroups(QStringLiteral("11"));
    EXPECT_EQ(checked(), (std::vector<int>{1, 5}));
    list->SetGroups(QStringLiteral("0"));
    EXPECT_TRUE(checked().empty());
}

TEST_F(CheckListTest, LongOrBadMasksAndNumbersWithoutABit)
{
    // Only the first 16 digits count: the 17th would be bit 1.
    list->ValueToGroupList(QStringLiteral("80000000000000001"));
    EXPECT_EQ(checked(), (std::vector<int>{64}));
    // A character that is not a hexadecimal digit stands for four clear bits.
    list->ValueToGroupList(QStringLiteral("1X1"));
    // The middle digit counts as zero, so the mask reads as 101: bits 0 and 8, numbers 1 and 9.
    EXPECT_EQ(checked(), (std::vector<int>{1, 9}));
    // Items numbered outside 1..64 have no bit: neither written nor read.
    list->AddItem(QStringLiteral("zero"), 0);
    list->AddItem(QStringLiteral("sixty-five"), 65);
    list->FromArray({0, 65});
    EXPECT_EQ(list->GroupListToValue(), QStringLiteral("0"));
    list->ValueToGroupList(QStringLiteral("FFFFFFFFFFFFFFFF"));
    // These arguments are rows, not numbers: rows 64 and 65 hold the added numbers 0 and 65, and
    // row 63 holds number 64, the highest with a bit.
    EXPECT_FALSE(list->GetChecked(64));
    EXPECT_FALSE(list->GetChecked(65));
    EXPECT_TRUE(list->GetChecked(63));
}

TEST_F(CheckListTest, ArraysAndIndexErrors)
{
    list->FromArray({30, 2, 99});
    // The result follows the order of the rows, not of the input, and 99 is dropped because no
    // item has it.
    EXPECT_EQ(checked(), (std::vector<int>{2, 30}));
    EXPECT_EQ(GetListIndex(list, 30), 29);
    EXPECT_EQ(GetListIndex(list, 99), -1);
    EXPECT_EQ(GetListValue(list, 0), 1);
    // A row past the end gives 0 here, whereas GetState throws.
    EXPECT_EQ(GetListValue(list, 500), 0);
    try {
        list->GetState(64);
        FAIL() << "no error for an index past the end";
    } catch (const EListError &e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (64)");
    }
}

TEST_F(CheckListTest, ClickCycleOnTheCheckStripOnly)
{
    int clicks = 0;
    list->OnClickCheck = [&](QObject *) { ++clicks; };
    list->show();
    QCoreApplication::processEvents();
    const QRect item0 = list->visualItemRect(list->item(0));
    const QPoint onCheck(item0.left() + TMyCheckListBox::CheckWidth() / 2, item0.center().y());
    const QPoint onText(item0.left() + TMyCheckListBox::CheckWidth() + 30, item0.center().y());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onCheck);
    EXPECT_EQ(list->GetState(0), cbChecked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_EQ(list->GetState(0), cbChecked);
    EXPECT_EQ(list->currentRow(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onCheck);
    EXPECT_EQ(list->GetState(0), cbUnchecked);
    // The two clicks on the strip count; the one on the text only made the row current.
    EXPECT_EQ(clicks, 2);

    list->SetAllowGrayed(true);
    std::vector<TCheckBoxState> cycle;
    for (int i = 0; i < 3; ++i) {
        // Space acts on row 0, current since the clicks above, and starts from unchecked.
        QTest::keyClick(list, Qt::Key_Space);
        cycle.push_back(list->GetState(0));
    }
    EXPECT_EQ(cycle, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));

    // A disabled item does not toggle.
    list->SetItemEnabled(0, false);
    list->ToggleClickCheck(0);
    // With grayed still allowed, a toggle would have given cbGrayed, so unchecked proves nothing
    // moved.
    EXPECT_EQ(list->GetState(0), cbUnchecked);
}

TEST_F(CheckListTest, RightToLeftStripAndSkinImage)
{
    guitest::LayoutDirectionScope rtl(Qt::RightToLeft);
    list->setLayoutDirection(Qt::RightToLeft);
    int asked = 0;
    list->OnDrawControlImage = [&](QObject *, int State, bool, QPixmap &Bmp) {
        ++asked;
        Bmp = QPixmap(10, 10);
        Bmp.fill(State == 2 ? Qt::red : Qt::blue);
    };
    list->SetState(0, cbChecked);
    list->show();
    QCoreApplication::processEvents();
    const QRect item0 = list->visualItemRect(list->item(0));
    const QImage img = list->viewport()->grab().toImage();
    // The checked item's red skin image sits at its right edge.
    const QPoint mid(item0.right() - TMyCheckListBox::CheckWidth() / 2, item0.center().y());
    // The grabbed image is in device pixels but the point is in logical ones, hence the scaling.
    EXPECT_EQ(img.pixelColor(mid * img.devicePixelRatio()), QColor(Qt::red));
    EXPECT_GT(asked, 0);
    guitest::saveScreenshot(list, QStringLiteral("checklist-rtl"));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, mid);
    EXPECT_EQ(list->GetState(0), cbUnchecked);
}

} // namespace
