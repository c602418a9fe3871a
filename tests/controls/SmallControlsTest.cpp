// Framed label and rectangle, panel button, buttons image and the number pad.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "GuiFixture.h"
#include "controls/ButtonsImage.h"
#include "controls/GfxControls.h"
#include "controls/MyEdit.h"
#include "controls/NumBad.h"

namespace {

using SmallControlsTest = guitest::GuiTest;

// A 100 x 100 window on a white ground.
void whiteHost(QWidget &host)
{
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, Qt::white);
    host.setPalette(pal);
    host.resize(100, 100);
}

QImage Render(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(SmallControlsTest, RectShadowAndBorder)
{
    QWidget host;
    whiteHost(host);
    auto *r = new TGfxRect(&host);
    EXPECT_EQ(r->size(), QSize(65, 17));
    EXPECT_TRUE(r->Transparent());
    EXPECT_EQ(r->ShadowColor(), QColor(192, 192, 192));

    r->setGeometry(10, 10, 40, 30);
    r->SetShadowWidth(3);
    EXPECT_TRUE(r->Shadow());
    r->SetBorderWidth(2);
    r->SetBorderColor(Qt::blue);
    r->SetFillStyle(Qt::SolidPattern);
    r->SetFillColor(Qt::yellow);
    EXPECT_FALSE(r->Transparent());
    const QImage img = Render(r);
    // Shadow strips 3 pixels wide at the right and bottom (not at the top-right corner).
    EXPECT_EQ(img.pixelColor(39, 15), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(37, 15), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(20, 29), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(20, 27), QColor(192, 192, 192));
    // The 2-pixel border inside the remaining 37 x 27 area, the fill within.
    for (QPoint p : {QPoint(0, 10), QPoint(1, 10), QPoint(35, 10), QPoint(36, 10), QPoint(15, 0), QPoint(15, 26)})
        EXPECT_EQ(img.pixelColor(p), QColor(Qt::blue)) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixelColor(2, 10), QColor(Qt::yellow));
    EXPECT_EQ(img.pixelColor(34, 24), QColor(Qt::yellow));

    r->SetShadowWidth(0);
    EXPECT_FALSE(r->Shadow());
    r->SetShadow(true);
    EXPECT_EQ(r->ShadowWidth(), 2);
    r->SetShadow(false);
    EXPECT_EQ(r->ShadowWidth(), 0);

    // A label starts opaque and draws its Arabic caption inside the frame.
    TGfxLabel label;
    EXPECT_FALSE(label.Transparent());
    label.resize(120, 40);
    label.SetCaption(QStringLiteral("الإجمالي"));
    label.SetLayout(tlCenter);
    label.SetShadow(true);
    const QImage li = Render(&label);
    EXPECT_EQ(label.MyTextRect(), QRect(QPoint(1, 0), QPoint(117, 37)));
    EXPECT_EQ(li.pixelColor(119, 20), QColor(192, 192, 192));
}

// A solid border is filled as four bands: the same pixels as the outline drawn with a pen of
// the border's width, for thin and wide borders, a see-through colour and odd sizes.
TEST_F(SmallControlsTest, RectBorderBandsAreThePensOutline)
{
    struct Case {
        int Width;
        QSize Size;
        QColor Colour;
    };
    for (const Case &c : {Case{1, {40, 30}, Qt::blue}, Case{2, {41, 17}, QColor(0, 0, 255, 128)},
                          Case{3, {65, 17}, Qt::red}, Case{5, {23, 31}, QColor(10, 120, 40, 200)}}) {
        SCOPED_TRACE(c.Width);
        QWidget host;
        whiteHost(host);
        auto *r = new TGfxRect(&host);
        r->setGeometry(QRect(QPoint(5, 5), c.Size));
        r->SetBorderWidth(c.Width);
        r->SetBorderColor(c.Colour);
        r->SetFillStyle(Qt::SolidPattern);
        r->SetFillColor(Qt::yellow);
        QImage want(c.Size, QImage::Format_RGB32);
        want.fill(Qt::yellow);
        {
            QPainter p(&want);
            QPen pen(c.Colour, c.Width, Qt::SolidLine);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            const qreal w = c.Width;
            p.drawRect(QRectF(w / 2, w / 2, c.Size.width() - w, c.Size.height() - w));
        }
        EXPECT_TRUE(Render(r) == want);
    }
}

TEST_F(SmallControlsTest, PanelButtonLowersWhileHeldAndClicks)
{
    QWidget host;
    host.resize(120, 80);
    auto *b = new TPanelButton(&host);
    b->setGeometry(10, 10, 80, 40);
    b->SetCaption(QStringLiteral("حفظ"));
    int clicks = 0;
    QRect painted;
    b->OnClick = [&](QObject *) { ++clicks; };
    b->OnPaint = [&](QObject *, QPainter *, const QRect &R) { painted = R; };
    host.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(b->BevelOuter(), bvRaised);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b->BevelOuter(), bvLowered);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b->BevelOuter(), bvRaised);
    EXPECT_EQ(clicks, 1);
    b->repaint();
    EXPECT_EQ(painted, QRect(1, 1, 78, 38));
    // Released outside: no click.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->ImageIndex(), -1);
}

TEST_F(SmallControlsTest, ButtonsImageHoverClickAndClear)
{
    TButtonsImage bi;
    bi.resize(200, 60);
    bi.SetColor(Qt::white);
    auto pix = [](QColor c) {
        QPixmap p(40, 40);
        p.fill(c);
        return p;
    };
    TButtonImage sys;
    sys.SystemButton = true;
    sys.Id = 1;
    sys.BoundsRect = QRect(0, 0, 40, 40);
    sys.Images = {pix(Qt::gray), pix(Qt::green), pix(Qt::red)};
    TButtonImage normal = sys;
    normal.SystemButton = false;
    normal.Id = 2;
    normal.BoundsRect = QRect(50, 0, 40, 40);
    bi.AddButton(sys);
    PButtonImage nb = bi.AddButton(normal);
    bi.OnGetButtonImage = [](QObject *, PButtonImage, int State, int &Index) { Index = State; };
    bi.OnGetButtonHint = [](QObject *, PButtonImage B, QString &H) { H = QStringLiteral("زر %1").arg(B->Id); };
    std::vector<int> clicked;
    bi.OnButtonClick = [&](QObject *, PButtonImage B) { clicked.push_back(B->Id); };
    bi.show();
    QCoreApplication::processEvents();
    // Nothing of the buttons is drawn before the first refresh.
    EXPECT_EQ(bi.Picture().toImage().pixelColor(60, 10), QColor(Qt::white));
    bi.RefreshButton(nb);
    EXPECT_EQ(bi.Picture().toImage().pixelColor(60, 10), QColor(Qt::gray));

    QTest::mouseMove(&bi, QPoint(60, 10));
    EXPECT_EQ(bi.LastFocus(), nb);
    EXPECT_EQ(bi.toolTip(), QStringLiteral("زر 2"));
    EXPECT_EQ(bi.Picture().toImage().pixelColor(60, 10), QColor(Qt::green));
    QTest::mousePress(&bi, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(bi.Picture().toImage().pixelColor(60, 10), QColor(Qt::red));
    QTest::mouseRelease(&bi, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(clicked, std::vector<int>{2});
    QTest::mouseMove(&bi, QPoint(150, 50));
    EXPECT_EQ(bi.LastFocus(), nullptr);
    EXPECT_TRUE(bi.toolTip().isEmpty());

    // The offset moves ordinary buttons only.
    bi.SetButtonsOffsetX(10);
    EXPECT_EQ(bi.GetButtonFromPt(QPoint(55, 10)), nullptr);
    EXPECT_EQ(bi.GetButtonFromPt(QPoint(95, 10)), nb);
    EXPECT_EQ(bi.GetButtonFromPt(QPoint(5, 10))->Id, 1);

    bi.ClearButtons();
    ASSERT_EQ(bi.ButtonCount(), 1);
    EXPECT_TRUE(bi.Button(0)->SystemButton);
}

class NumBadTest : public guitest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = new QWidget;
        window->resize(320, 300);
        auto *lay = new QVBoxLayout(window);
        edit = new TMyIntEdit;
        edit->setObjectName(QStringLiteral("EdtQty"));
        lay->addWidget(edit);
        host = new QWidget;
        host->setMinimumHeight(230);
        lay->addWidget(host);
        pad = qobject_cast<TFrmNumBad *>(CreateNumBad(window, host, true));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void press(TPanelButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::sendPostedEvents();
    }
    QWidget *window = nullptr;
    QWidget *host = nullptr;
    TMyIntEdit *edit = nullptr;
    TFrmNumBad *pad = nullptr;
};

TEST_F(NumBadTest, KeysTypeIntoTheFocusedEdit)
{
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->PanNumBadHolder->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(pad->BtnNumBadBackSpace->Caption(), QStringLiteral("\u2190"));
    // Focused as by the Tab key: the whole text ("0") selected.
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    press(pad->BtnNumBad[7]);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    press(pad->BtnNumBad[0]);
    press(pad->BtnNumBad[4]);
    EXPECT_EQ(edit->GetValue(), 704);
    press(pad->BtnNumBadBackSpace);
    EXPECT_EQ(edit->text(), QStringLiteral("70"));
    // "C" sends character 12, which empties the edit: a number edit shows its zero,
    // selected, so that the next key replaces it.
    press(pad->BtnClear);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_TRUE(edit->isModified());
    press(pad->BtnNumBad[7]);
    press(pad->BtnNumBad[0]);
    EXPECT_EQ(edit->text(), QStringLiteral("70"));
    // The holder stays centred over the pad's width.
    EXPECT_EQ(pad->PanNumBadHolder->x(), (pad->width() - 175) / 2);
    guitest::saveScreenshot(window, QStringLiteral("number-pad"));

    // With no focused control nothing happens.
    edit->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    press(pad->BtnNumBad[8]);
    EXPECT_EQ(edit->text(), QStringLiteral("70"));
}

// In a child window of a main window's work area (as every window of the program is) a
// touch on a key gives the focus to nothing: the field typed into is never left and entered
// again, so each key goes in at the cursor and none replaces the text.
TEST_F(NumBadTest, KeysInAChildWindowTypeAtTheCursor)
{
    QMdiArea area;
    area.resize(500, 400);
    auto *form = new QWidget;
    auto *lay = new QVBoxLayout(form);
    auto *price = new TMyFloatEdit;
    price->setObjectName(QStringLiteral("EdtPrice"));
    lay->addWidget(price);
    auto *host2 = new QWidget;
    host2->setMinimumHeight(230);
    lay->addWidget(host2);
    auto *pad2 = DoCreateNumBad(form, host2, true);
    QMdiSubWindow *sub = area.addSubWindow(form);
    sub->show();
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    int left = 0;
    struct TFocusOuts : QObject
    {
        int *Count;
        explicit TFocusOuts(int *C) : Count(C) {}
        bool eventFilter(QObject *, QEvent *E) override
        {
            *Count += E->type() == QEvent::FocusOut;
            return false;
        }
    } outs(&left);
    price->installEventFilter(&outs);
    QTest::mouseClick(price, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), price);
    price->selectAll();
    for (TPanelButton *b : {pad2->BtnNumBad[2], pad2->BtnNumBad[4], pad2->BtnNumBadDot, pad2->BtnNumBad[1],
                            pad2->BtnNumBad[7], pad2->BtnNumBadBackSpace, pad2->BtnNumBad[8]})
        press(b);
    EXPECT_EQ(price->text(), QStringLiteral("24.18"));
    EXPECT_EQ(QApplication::focusWidget(), price);
    EXPECT_EQ(left, 0) << "the field was left while its keys were touched";
    price->removeEventFilter(&outs);
}

TEST_F(NumBadTest, DotKeyFollowsTheFlag)
{
    QWidget other;
    auto *noDot = DoCreateNumBad(&other, &other, false);
    EXPECT_TRUE(noDot->BtnNumBadDot->isHidden());
    EXPECT_FALSE(pad->BtnNumBadDot->isHidden());
}

} // namespace
