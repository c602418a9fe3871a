#include "trade/forms/SaleTouchPOSForms.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QFontMetrics>
#include <QScreen>
#include <QStandardItemModel>
#include <QToolButton>

#include "appcore/mainwin/NeighbourServices.h"
#include "controls/GfxControls.h"
#include "controls/MyEdit.h"
#include "controls/NumBad.h"
#include "controls/grid/VStringGrid.h"
#include "documents/BaseModule.h"
#include "documents/Doc.h"
#include "documents/DocComponent.h"
#include "documents/DocHelper.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/BiRecords.h"
#include "foundation/SimpleStringList.h"
#include "foundation/resources/GfxUtils.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreEngine.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreDetItem.h"
#include "trade/DocParkingList.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"

namespace {

constexpr int ItemIdRole = Qt::UserRole + 1;
constexpr int MaxHeld = 5;

// A rounded skin picture for the rows: a light one, or a deep one for the selected row.
QImage rowSkin(bool Selected)
{
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 24);
    g.setColorAt(0, Selected ? QColor(0x4a, 0x6f, 0xb5) : QColor(0xfa, 0xfa, 0xf6));
    g.setColorAt(1, Selected ? QColor(0x1c, 0x35, 0x6b) : QColor(0xd8, 0xdc, 0xe2));
    p.setBrush(g);
    p.setPen(QColor(0x80, 0x80, 0x88));
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 6, 6);
    return img;
}

// The text in the rectangle (1 pixel in from every side), wrapped and centred vertically.
void drawTextCenterVert(QPainter *P, QRect R, const QString &Text, int Alignment, bool Rtl)
{
    R.translate(1, 1);
    R.adjust(2, 2, -2, -2);
    const Qt::Alignment h = Alignment == 1 ? Qt::AlignLeft : Alignment == 2 ? Qt::AlignHCenter : Qt::AlignRight;
    P->save();
    P->setLayoutDirection(Rtl ? Qt::RightToLeft : Qt::LeftToRight);
    P->drawText(R, int(h | Qt::AlignVCenter | Qt::TextWordWrap), Text);
    P->restore();
}

} // namespace

// ---------------------------------------------------------------- the rows

TTouchRowDelegate::TTouchRowDelegate(QObject *Parent, bool Items, TLangOption Lang)
    : QStyledItemDelegate(Parent), FItems(Items), FLang(Lang), FSkinUp(rowSkin(false)), FSkinFc(rowSkin(true))
{
}

void TTouchRowDelegate::SplitItemText(const QString &Text, QString &Code, QString &Name, QString &Price)
{
    const QStringList parts = Text.split(QLatin1Char('\t'));
    Code = parts.value(0);
    Name = parts.value(1);
    Price = parts.value(2);
}

const QImage &TTouchRowDelegate::Background(bool Selected, const QSize &Size) const
{
    QImage &bmp = Selected ? FBmpFc : FBmpUp;
    if (bmp.size() != Size) {
        bmp = QImage(Size, QImage::Format_ARGB32_Premultiplied);
        bmp.fill(Qt::transparent);
        AdjustBitmapSize(Selected ? FSkinFc : FSkinUp, bmp, 4);
    }
    return bmp;
}

QSize TTouchRowDelegate::sizeHint(const QStyleOptionViewItem &Opt, const QModelIndex &Index) const
{
    return {QStyledItemDelegate::sizeHint(Opt, Index).width(), RowHeight};
}

void TTouchRowDelegate::paint(QPainter *P, const QStyleOptionViewItem &Opt, const QModelIndex &Index) const
{
    const bool selected = Opt.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    P->save();
    P->drawImage(Opt.rect.topLeft(), Background(selected, Opt.rect.size()));
    const QString text = Index.data(Qt::DisplayRole).toString();
    const bool rtl = FLang == loArabic;
    if (!FItems) {
        QFont f(QStringLiteral("Tahoma"), 10);
        f.setBold(true);
        P->setFont(f);
        P->setPen(selected ? QColor(Qt::white) : ColorFromWinColor(0x800000));
        drawTextCenterVert(P, Opt.rect, text, 2, rtl);
    } else {
        QFont f(QStringLiteral("Arabic Transparent"), 12);
        f.setBold(true);
        P->setFont(f);
        P->setPen(ColorFromWinColor(selected ? 0x600054 : 0x29282A));
        QString code, name, price;
        SplitItemText(text, code, name, price);
        bool ok = false;
        const Money m = Money::fromString(price, &ok);
        if (ok && FDocHelper)
            price = FDocHelper->MoneyFmt(FDocHelper->Decimals(), m);
        const QRect r = Opt.rect;
        const int h = r.width() / 5;
        const QRect left(r.left(), r.top(), h, r.height());
        const QRect right(r.right() - h + 1, r.top(), h, r.height());
        const QRect middle(r.left() + h + 1, r.top(), r.width() - 2 * (h + 1), r.height());
        if (rtl) {
            drawTextCenterVert(P, right, code, 2, rtl);
            drawTextCenterVert(P, middle, name, 3, rtl);
            drawTextCenterVert(P, left, price, 3, rtl);
        } else {
            drawTextCenterVert(P, left, code, 2, rtl);
            drawTextCenterVert(P, middle, name, 1, rtl);
            drawTextCenterVert(P, right, price, 3, rtl);
        }
    }
    P->restore();
}

// ---------------------------------------------------------------- the keys both windows share

TSale_FrmPOSTouchKeys::TSale_FrmPOSTouchKeys(QWidget *AOwner) : TSale_FormBasePOS(AOwner)
{
    // What the touch windows do not use of the keyboard window's controls.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtOwnerCode, BtnRoundup, EdtTruncDiscount, LblTruncDiscount,
                                                       btnSuspend, BtnF8})
        w->hide();
    for (QToolButton *b : btnRetrive)
        b->hide();
    // The payment keys keep their roles under the touch windows' names; the preview key shows
    // the invoice as it will print.
    btnF4->setObjectName(QStringLiteral("BtnF4"));
    btnF4->setText(QStringLiteral("Cash+Rem."));
    btnF5->setObjectName(QStringLiteral("BtnF5"));
    btnF6->setObjectName(QStringLiteral("BtnF6"));
    BtnF7->setText(QStringLiteral("Preview"));
    for (QToolButton *b : {btnF4, btnF5, btnF6, BtnF7})
        b->setMinimumHeight(50);
}

void TSale_FrmPOSTouchKeys::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // Both touch windows are one window of the sales module for rights and texts.
    AModuleId = 3;
    AFormId = 3045;
    ADesignLang = loLatin;
}

QToolButton *TSale_FrmPOSTouchKeys::TouchButton(QWidget *Parent, const QString &Name, const QString &Text, int MinHeight)
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Text);
    // Touching a key must not take the focus from the field it types into.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(MinHeight);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(12);
    b->setFont(f);
    return b;
}


TKeysPanel *TSale_FrmPOSTouchKeys::MakeKeypad(QWidget *Parent, int KeyHeight)
{
    // Four rows: the digits as on a keyboard's pad, back and clear beside them, the check key
    // two rows high.
    auto *panel = new TKeysPanel(Parent);
    panel->setObjectName(QStringLiteral("PanKeypad"));
    auto *pad = new QGridLayout(panel);
    pad->setContentsMargins(0, 0, 0, 0);
    static const struct
    {
        const char *Name;
        int Tag, Row, Col, RowSpan, ColSpan;
    } padKeys[] = {{"BtnNumeric7", 55, 0, 0, 1, 1},    {"BtnNumeric8", 56, 0, 1, 1, 1},
                   {"BtnNumeric9", 57, 0, 2, 1, 1},    {"BtnBackSpace", 8, 0, 3, 1, 1},
                   {"BtnNumeric4", 52, 1, 0, 1, 1},    {"BtnNumeric5", 53, 1, 1, 1, 1},
                   {"BtnNumeric6", 54, 1, 2, 1, 1},    {"BtnNumericClear", 12, 1, 3, 1, 1},
                   {"BtnNumeric1", 49, 2, 0, 1, 1},    {"BtnNumeric2", 50, 2, 1, 1, 1},
                   {"BtnNumeric3", 51, 2, 2, 1, 1},    {"BtnReturn", 13, 2, 3, 2, 1},
                   {"BtnNumeric0", 48, 3, 0, 1, 2},    {"BtnNumericDot", 46, 3, 2, 1, 1}};
    static_assert(std::size(padKeys) == std::tuple_size_v<decltype(Keypad)>);
    for (size_t i = 0; i < std::size(padKeys); ++i) {
        const auto &k = padKeys[i];
        const QString text = k.Tag >= 46 ? QString(QChar(k.Tag)) : k.Tag == 12 ? QStringLiteral("C") : QString();
        QToolButton *b = TouchButton(panel, QString::fromLatin1(k.Name), text, KeyHeight);
        b->setProperty("Tag", k.Tag);
        if (k.RowSpan > 1)
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        Keypad[i] = b;
        pad->addWidget(b, k.Row, k.Col, k.RowSpan, k.ColSpan);
        connect(b, &QToolButton::clicked, this, [this, b] { GfxButtonClick(b); });
    }
    return panel;
}

QToolButton *TSale_FrmPOSTouchKeys::KeypadKey(int Tag) const
{
    for (QToolButton *b : Keypad)
        if (b && b->property("Tag").toInt() == Tag)
            return b;
    return nullptr;
}

void TSale_FrmPOSTouchKeys::MakeDocKeys(QWidget *Parent, QBoxLayout *Into)
{
    ImgSave = TouchButton(Parent, QStringLiteral("ImgSave"), QStringLiteral("Save"), 50);
    ImgFirst = TouchButton(Parent, QStringLiteral("ImgFirst"), QString(), 50);
    ImgPrevious = TouchButton(Parent, QStringLiteral("ImgPrevious"), QString(), 50);
    ImgNext = TouchButton(Parent, QStringLiteral("ImgNext"), QString(), 50);
    ImgLast = TouchButton(Parent, QStringLiteral("ImgLast"), QString(), 50);
    ImgNew = TouchButton(Parent, QStringLiteral("ImgNew"), QStringLiteral("+"), 50);
    ImgUndo = TouchButton(Parent, QStringLiteral("ImgUndo"), QStringLiteral("\u21B6"), 50);
    ImgDelete = TouchButton(Parent, QStringLiteral("ImgDelete"), QStringLiteral("\u2716"), 50);
    ImgPrint = TouchButton(Parent, QStringLiteral("ImgPrint"), QStringLiteral("\u2399"), 50);
    ImgClose = TouchButton(Parent, QStringLiteral("ImgClose"), QStringLiteral("\u2715"), 50);
    BtnFlags = TouchButton(Parent, QStringLiteral("BtnFlags"), QString(), 50);
    PopFlags = new QMenu(this);
    PopFlags->setObjectName(QStringLiteral("PopFlags"));
    for (QToolButton *b : {ImgSave, ImgFirst, ImgPrevious, ImgNext, ImgLast, ImgNew, ImgUndo, ImgDelete, ImgPrint,
                           ImgClose, BtnFlags})
        if (Into)
            Into->addWidget(b);
    connect(ImgSave, &QToolButton::clicked, this, [this] { DoSaveDoc(); });
    connect(ImgPrint, &QToolButton::clicked, this, [this] { DoSilentPrint(); });
    connect(ImgFirst, &QToolButton::clicked, this, [this] { DoMove(mvTypeFirst); });
    connect(ImgPrevious, &QToolButton::clicked, this, [this] { DoMove(mvTypePrevious); });
    connect(ImgNext, &QToolButton::clicked, this, [this] { DoMove(mvTypeNext); });
    connect(ImgLast, &QToolButton::clicked, this, [this] { DoMove(mvTypeLast); });
    connect(ImgNew, &QToolButton::clicked, this, [this] { DoNewDoc(); });
    connect(ImgUndo, &QToolButton::clicked, this, [this] { DoReloadDoc(); });
    connect(ImgDelete, &QToolButton::clicked, this, [this] { DoDeleteDoc(); });
    connect(ImgClose, &QToolButton::clicked, this, [this] { close(); });
    connect(BtnFlags, &QToolButton::clicked, this,
            [this] { PopFlags->popup(BtnFlags->mapToGlobal(QPoint(0, 0))); });
}

void TSale_FrmPOSTouchKeys::SetKeyGlyphs()
{
    findChild<QToolButton *>(QStringLiteral("BtnReturn"))->setText(QStringLiteral("\u2714"));
    findChild<QToolButton *>(QStringLiteral("BtnBackSpace"))->setText(QStringLiteral("\u232B"));
    const bool rtl = FLang == loArabic;
    ImgFirst->setText(rtl ? QStringLiteral("\u23ED") : QStringLiteral("\u23EE"));
    ImgLast->setText(rtl ? QStringLiteral("\u23EE") : QStringLiteral("\u23ED"));
    ImgPrevious->setText(rtl ? QStringLiteral("\u25B6") : QStringLiteral("\u25C0"));
    ImgNext->setText(rtl ? QStringLiteral("\u25C0") : QStringLiteral("\u25B6"));
}

void TSale_FrmPOSTouchKeys::HoldInvoice(const QList<QToolButton *> &Slots)
{
    TSaleModule *m = SaleModule();
    TSaleDoc *d = GetPOSDoc();
    TDocParkingList *held = m ? m->DocParkingList() : nullptr;
    if (!held || !d || GetReadOnly() || !d->Modified() || held->Count() >= Slots.size())
        return;
    // The first free slot, in their order.
    QToolButton *free = nullptr;
    for (QToolButton *b : Slots)
        if (SlotKey(b) == 0) {
            free = b;
            break;
        }
    if (!free)
        return;
    const quint32 key = held->Put(d);
    if (key == 0)
        return;
    SetSlot(free, key);
    RefreshGrid();
}

QString TSale_FrmPOSTouchKeys::FlagCaption() const
{
    TSaleDoc *d = GetPOSDoc();
    if (d && d->Data() && FModule && FModule->CacheLstDocFlags())
        if (TBiRecord *r = FModule->CacheLstDocFlags()->GetItemById(d->Data()->FlagId()))
            return r->GetAL(FLang);
    return QString();
}

void TSale_FrmPOSTouchKeys::GfxButtonClick(QToolButton *Button)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || !Button)
        return;
    const int tag = Button->property("Tag").toInt();
    int key = 0;
    QString text;
    if (tag >= 48 && tag <= 57) {
        key = Qt::Key_0 + (tag - 48);
        text = QString(QChar(tag));
    } else if (tag == 46) {
        key = Qt::Key_Period;
        text = QStringLiteral(".");
    } else if (tag == 8) {
        key = Qt::Key_Backspace;
    } else if (tag == 12) {
        // The clear key: character 12, which the program's edits take as "empty the field".
        key = Qt::Key_Clear;
        text = QString(QChar(12));
    } else if (tag == 13) {
        key = Qt::Key_Return;
    } else {
        return;
    }
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    // The press may have moved the focus (Enter); the release goes where the press went.
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

void TSale_FrmPOSTouchKeys::BuildFlagsMenu(int MinHeight)
{
    PopFlags->clear();
    TCacheList *flags = FModule ? FModule->CacheLstDocFlags() : nullptr;
    if (!flags)
        return;
    if (flags->Count() == 0)
        flags->Load();
    for (int i = 0; i < flags->Count(); ++i) {
        TBiRecord *f = flags->GetItems(i);
        QAction *a = PopFlags->addAction(f->GetAL(FLang));
        a->setObjectName(QStringLiteral("PopFlags_%1").arg(i));
        a->setData(f->Id());
        const quint32 id = f->Id();
        const QString caption = a->text();
        connect(a, &QAction::triggered, this, [this, id, caption] { MnuFlagsItemClick(id, caption); });
    }
    PopFlags->setMinimumWidth(100);
    PopFlags->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; }").arg(MinHeight));
}

void TSale_FrmPOSTouchKeys::MnuFlagsItemClick(quint32 FlagId, const QString &Caption)
{
    TSaleDoc *d = GetPOSDoc();
    if (!d || !d->Data())
        return;
    BtnFlags->setText(Caption);
    d->Data()->SetFlagId(FlagId);
}

// ---------------------------------------------------------------- the controls

TSale_FrmPOSTouch1::TSale_FrmPOSTouch1(QWidget *AOwner) : TSale_FrmPOSTouchKeys(AOwner)
{
    btnF5->setText(QStringLiteral("Cash+Save"));
    btnF6->setText(QStringLiteral("Net. + Save"));

    // The two lists beside the lines.
    auto *lists = new QWidget(PanMainBack);
    lists->setObjectName(QStringLiteral("PanLists"));
    auto *ll = new QHBoxLayout(lists);
    ll->setContentsMargins(0, 0, 0, 0);
    auto makeList = [&](const QString &Name, QStandardItemModel *&Model) {
        auto *v = new QListView(lists);
        v->setObjectName(Name);
        Model = new QStandardItemModel(v);
        v->setModel(Model);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setUniformItemSizes(true);
        v->setFocusPolicy(Qt::NoFocus);
        return v;
    };
    LstCats = makeList(QStringLiteral("LstCats"), CatsModel);
    LstCatItems = makeList(QStringLiteral("LstCatItems"), CatItemsModel);
    auto *catCol = new QVBoxLayout;
    catCol->addWidget(LstCats, 1);
    auto *catBtns = new QHBoxLayout;
    BtnListCatUp = TouchButton(lists, QStringLiteral("BtnListCatUp"), QString());
    BtnListCatDn = TouchButton(lists, QStringLiteral("BtnListCatDn"), QString());
    catBtns->addWidget(BtnListCatUp);
    catBtns->addWidget(BtnListCatDn);
    catCol->addLayout(catBtns);
    auto *itemCol = new QVBoxLayout;
    itemCol->addWidget(LstCatItems, 1);
    auto *itemBtns = new QHBoxLayout;
    BtnListItemsFrst = TouchButton(lists, QStringLiteral("BtnListItemsFrst"), QString());
    BtnListItemsUp = TouchButton(lists, QStringLiteral("BtnListItemsUp"), QString());
    BtnListItemsDn = TouchButton(lists, QStringLiteral("BtnListItemsDn"), QString());
    BtnListItemsEnd = TouchButton(lists, QStringLiteral("BtnListItemsEnd"), QString());
    for (QToolButton *b : {BtnListItemsFrst, BtnListItemsUp, BtnListItemsDn, BtnListItemsEnd})
        itemBtns->addWidget(b);
    itemCol->addLayout(itemBtns);
    ll->addLayout(catCol, 2);
    ll->addLayout(itemCol, 3);
    if (auto *hmid = qobject_cast<QBoxLayout *>(PanGridItems->parentWidget()->layout())) {
        lists->setParent(PanGridItems->parentWidget());
        hmid->insertWidget(0, lists, 1);
    }

    // The quantity, the keypad, the line keys and the held invoices.
    auto *keys = new QWidget(PanMainBack);
    keys->setObjectName(QStringLiteral("PanTouchKeys"));
    auto *kl = new QHBoxLayout(keys);
    kl->setContentsMargins(4, 2, 4, 2);
    LblQtyMinus = TouchButton(keys, QStringLiteral("LblQtyMinus"), QStringLiteral("-"));
    LblQtyToAdd = new QLabel(keys);
    LblQtyToAdd->setObjectName(QStringLiteral("LblQtyToAdd"));
    LblQtyToAdd->setAlignment(Qt::AlignCenter);
    LblQtyToAdd->setMinimumWidth(60);
    LblQtyToAdd->setFrameShape(QFrame::Panel);
    LblQtyPlus = TouchButton(keys, QStringLiteral("LblQtyPlus"), QStringLiteral("+"));
    LblAddItem = TouchButton(keys, QStringLiteral("LblAddItem"), QStringLiteral("اضافة"));
    BtnDelRow = TouchButton(keys, QStringLiteral("BtnDelRow"), QStringLiteral("حذف سطر"));
    for (QWidget *w : std::initializer_list<QWidget *>{LblQtyMinus, LblQtyToAdd, LblQtyPlus, LblAddItem, BtnDelRow})
        kl->addWidget(w);
    kl->addWidget(MakeKeypad(keys, 36));
    LblSuspend = TouchButton(keys, QStringLiteral("LblSuspend"), QStringLiteral("تعليق"));
    kl->addWidget(LblSuspend);
    for (int i = 0; i < MaxHeld; ++i) {
        QToolButton *b = TouchButton(keys, QStringLiteral("LblRetrive%1").arg(i + 1), QString());
        LblRetrive[size_t(i)] = b;
        SetSlot(b, 0);
        kl->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { LblRetriveClick(b); });
    }
    if (auto *back = qobject_cast<QBoxLayout *>(PanMainBack->layout()))
        back->insertWidget(back->indexOf(PanButtons), keys);

    // The document's keys beside the payment keys.
    MakeDocKeys(PanButtons, qobject_cast<QBoxLayout *>(PanButtons->layout()));

    connect(LstCats, &QListView::clicked, this, [this] { LstCatsClick(); });
    connect(LstCatItems, &QListView::clicked, this, [this] { LstCatItemsClick(); });
    connect(LstCatItems, &QListView::doubleClicked, this, [this] { LstCatItemsDblClick(); });
    connect(BtnListCatUp, &QToolButton::clicked, this, [this] { BtnListCatMove(-1); });
    connect(BtnListCatDn, &QToolButton::clicked, this, [this] { BtnListCatMove(1); });
    connect(BtnListItemsFrst, &QToolButton::clicked, this, [this] { BtnListItemsMove(0); });
    connect(BtnListItemsUp, &QToolButton::clicked, this, [this] { BtnListItemsMove(1); });
    connect(BtnListItemsDn, &QToolButton::clicked, this, [this] { BtnListItemsMove(2); });
    connect(BtnListItemsEnd, &QToolButton::clicked, this, [this] { BtnListItemsMove(3); });
    connect(LblQtyPlus, &QToolButton::clicked, this, [this] { LblQtyPlusClick(); });
    connect(LblQtyMinus, &QToolButton::clicked, this, [this] { LblQtyMinusClick(); });
    connect(LblAddItem, &QToolButton::clicked, this, [this] { LblAddItem1Click(); });
    connect(BtnDelRow, &QToolButton::clicked, this, [this] { BtnDelRowClick(); });
    connect(LblSuspend, &QToolButton::clicked, this, [this] { LblSuspendClick(); });
    EdtPaidCash->OnChange = [this](QObject *) { EdtPaidChange(); };
    EdtPaidNet->OnChange = [this](QObject *) { EdtPaidChange(); };
    SetQtyToAdd(1);
}

TSale_FrmPOSTouch1::~TSale_FrmPOSTouch1() = default;

void TSale_FrmPOSTouch1::MyCreate()
{
    TSale_FormBasePOS::MyCreate();
    // The keyboard window's hold keys and customer code are not this window's.
    FDataManager->SetNextControl(GridItems);
    InitializeWorkControls();
}

void TSale_FrmPOSTouch1::InitializeWorkControls()
{
    if (ButtonsPanel)
        ButtonsPanel->hide();
    GridItems->SetDefaultRowHeight(TTouchRowDelegate::RowHeight);
    LstCats->setItemDelegate(new TTouchRowDelegate(LstCats, false, FLang));
    LstCatItems->setItemDelegate(new TTouchRowDelegate(LstCatItems, true, FLang));
    CatsModel->clear();
    if (TCacheListItmCats *cats = ItemCatsList()) {
        if (cats->Count() == 0)
            cats->Load();
        for (int i = 0; i < cats->Count(); ++i) {
            TBiRecord *c = cats->GetItems(i);
            auto *row = new QStandardItem(c->GetAL(FLang));
            row->setData(c->Id(), ItemIdRole);
            CatsModel->appendRow(row);
        }
    }
    BuildTouchControls();
    BuildFlagsMenu(LblRetrive[0]->sizeHint().height());
}

void TSale_FrmPOSTouch1::BuildTouchControls()
{
    // Arrows and keys as characters of the ordinary fonts.
    BtnListItemsFrst->setText(QStringLiteral("\u21C8"));
    BtnListItemsEnd->setText(QStringLiteral("\u21CA"));
    BtnListItemsUp->setText(QStringLiteral("\u25B2"));
    BtnListCatUp->setText(QStringLiteral("\u25B2"));
    BtnListItemsDn->setText(QStringLiteral("\u25BC"));
    BtnListCatDn->setText(QStringLiteral("\u25BC"));
    SetKeyGlyphs();
    for (QToolButton *b : LblRetrive)
        SetSlot(b, SlotKey(b));
}

QString TSale_FrmPOSTouch1::SlotGlyph(int Number, bool Held)
{
    // Outlined circled digits one to five, and their filled forms.
    return QString(QChar((Held ? 0x2776 : 0x2460) + Number - 1));
}

void TSale_FrmPOSTouch1::SetSlot(QToolButton *Slot, quint32 Key)
{
    if (!Slot->objectName().startsWith(QLatin1String("LblRetrive")))
        return TSale_FormBasePOS::SetSlot(Slot, Key);
    Slot->setProperty("Tag", Key);
    const int n = Slot->objectName().mid(QStringLiteral("LblRetrive").size()).toInt();
    Slot->setText(SlotGlyph(n, Key != 0));
}

int TSale_FrmPOSTouch1::QtyToAdd() const
{
    return LblQtyToAdd->property("Tag").toInt();
}

void TSale_FrmPOSTouch1::SetQtyToAdd(int Value)
{
    LblQtyToAdd->setProperty("Tag", Value);
    LblQtyToAdd->setText(QString::number(Value));
}

// ---- categories and items

void TSale_FrmPOSTouch1::LoadCatItems(quint32 CatId)
{
    CatItemsModel->clear();
    TSimpleStringList list;
    StoreEngine::LoadList_CatItemsComp(CatId, list);
    for (int i = 0; i < list.Count(); ++i) {
        auto *row = new QStandardItem(list.Strings(i));
        row->setData(list.GetData(i), ItemIdRole);
        CatItemsModel->appendRow(row);
    }
}

void TSale_FrmPOSTouch1::LstCatsClick()
{
    const QModelIndex i = LstCats->currentIndex();
    if (!i.isValid() || !LstCats->selectionModel()->isSelected(i))
        return;
    const quint32 id = i.data(ItemIdRole).toUInt();
    if (id == LastItemCat)
        return;
    LoadCatItems(id);
    LastItemCat = id;
}

void TSale_FrmPOSTouch1::BtnListCatMove(int Step)
{
    const int n = CatsModel->rowCount();
    const QModelIndex cur = LstCats->currentIndex();
    const bool selected = cur.isValid() && LstCats->selectionModel()->isSelected(cur);
    int row = selected ? cur.row() : -1;
    if (Step > 0) {
        if (row + 1 >= n)
            return;
        ++row;
    } else {
        if (!selected)
            return;
        --row;
    }
    if (row < 0) {
        LstCats->selectionModel()->clearSelection();
        LstCats->setCurrentIndex(QModelIndex());
    } else {
        LstCats->setCurrentIndex(CatsModel->index(row, 0));
    }
    LstCatsClick();
}

void TSale_FrmPOSTouch1::BtnListItemsMove(int Kind)
{
    const int n = CatItemsModel->rowCount();
    if (n == 0)
        return;
    const QModelIndex cur = LstCatItems->currentIndex();
    int row = cur.isValid() ? cur.row() : -1;
    switch (Kind) {
    case 0: row = 0; break;
    case 1: row = row > 0 ? row - 1 : row; break;
    case 2: row = row + 1 < n ? row + 1 : row; break;
    default: row = n - 1; break;
    }
    if (row >= 0)
        LstCatItems->setCurrentIndex(CatItemsModel->index(row, 0));
}

void TSale_FrmPOSTouch1::LstCatItemsClick()
{
    SetQtyToAdd(1);
}

void TSale_FrmPOSTouch1::LblQtyPlusClick()
{
    SetQtyToAdd(QtyToAdd() + 1);
}

void TSale_FrmPOSTouch1::LblQtyMinusClick()
{
    if (QtyToAdd() > 1)
        SetQtyToAdd(QtyToAdd() - 1);
}

void TSale_FrmPOSTouch1::AddSelectedItem()
{
    const QModelIndex i = LstCatItems->currentIndex();
    TSaleDoc *d = GetPOSDoc();
    if (!i.isValid() || !d || GetReadOnly() || !d->Updatable())
        return;
    // Every touch adds a line of its own, also for an item already on the invoice.
    TStoreDetItem *line = d->Items()->Add(i.data(ItemIdRole).toUInt());
    if (!line)
        return;
    line->SetUnitQty(Money::fromDouble(QtyToAdd()));
    RefreshGrid();
}

void TSale_FrmPOSTouch1::LblAddItem1Click()
{
    AddSelectedItem();
}

void TSale_FrmPOSTouch1::LstCatItemsDblClick()
{
    if (!LstCatItems->currentIndex().isValid())
        return;
    GridItems->SetRow(GetPOSDoc() ? GetPOSDoc()->Items()->Count() + 1 : 1);
    SetQtyToAdd(1);
    AddSelectedItem();
}

void TSale_FrmPOSTouch1::BtnDelRowClick()
{
    TSaleDoc *d = GetPOSDoc();
    if (!d || GetReadOnly() || !d->Updatable())
        return;
    TStoreDocDetails *lines = d->Items();
    const int line = GridItems->CurrentRow() - 1;
    if (line < 0 || line >= lines->Count())
        return;
    lines->Remove(line);
    RefreshGrid();
}

// ---- held invoices

void TSale_FrmPOSTouch1::LblSuspendClick()
{
    HoldInvoice(QList<QToolButton *>(LblRetrive.begin(), LblRetrive.end()));
}

void TSale_FrmPOSTouch1::LblRetriveClick(QToolButton *Slot)
{
    btnRetriveClick(Slot);
}

// ---- keypad, flags, payments

void TSale_FrmPOSTouch1::EdtPaidChange()
{
    TDocSalesData *sd = GetDocSalesData();
    if (!sd || FSettingPayments || FPutting || GetReadOnly())
        return;
    const Money cash = EditMoney(EdtPaidCash), card = EditMoney(EdtPaidNet);
    if (cash + card <= Money())
        return;
    FSettingPayments = true;
    sd->DoSimplePayment2(cash, card);
    FSettingPayments = false;
}

bool TSale_FrmPOSTouch1::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EdtPaidCash || Watched == EdtPaidNet) {
        auto *edit = static_cast<TMyFloatEdit *>(Watched);
        switch (Event->type()) {
        case QEvent::MouseButtonDblClick: {
            TDocSalesData *sd = GetDocSalesData();
            if (sd && !GetReadOnly()) {
                if (edit == EdtPaidCash)
                    sd->SimplePaymentCash();
                else
                    sd->SimplePaymentNet();
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            edit->selectAll();
            break;
        case QEvent::FocusOut:
            EdtPaidChange();
            break;
        default:
            break;
        }
    }
    return TSale_FormBasePOS::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- with the managers

void TSale_FormBaseTouchPOS1::PutData()
{
    // The payments shown are the ones being set: leave the edits alone meanwhile.
    if (FSettingPayments) {
        TDocSalesData *sd = GetDocSalesData();
        if (sd) {
            EdtCustDue->SetValue(sd->GetDocNet().toDouble());
            LblCustomerDue->SetCaption(EdtCustDue->text());
            EdtPaid->SetValue(sd->Paid().toDouble());
        }
        return;
    }
    FPutting = true;
    TSale_FrmPOSTouch1::PutData();
    FPutting = false;
    if (BtnFlags)
        BtnFlags->setText(FlagCaption());
}

void TSale_FormBaseTouchPOS1::ReArrangeControls()
{
    TSale_FrmPOSTouch1::ReArrangeControls();
    EdtOwnerName->setEnabled(true);
    EdtOwnerCode->hide();
    // On a narrow screen the amount due goes under the lines, where it stays in sight.
    QScreen *s = screen();
    auto *lines = qobject_cast<QBoxLayout *>(PanGridItems->layout());
    if (s && s->geometry().width() < 1150 && lines && LblCustomerDue->parentWidget() != PanGridItems) {
        LblCustomerDue->setParent(PanGridItems);
        const int h = qMax(LblCustomerDue->height(), QFontMetrics(LblCustomerDue->font()).height() + 8);
        LblCustomerDue->setFixedHeight(h + 2);
        lines->addWidget(LblCustomerDue);
        LblCustomerDue->show();
    }
}

void TSale_FormBaseTouchPOS1::FormActivate()
{
    if (isWindow())
        if (QScreen *s = screen())
            move(s->availableGeometry().topLeft());
    TSale_FrmPOSTouch1::FormActivate();
    for (QToolButton *b : {ImgSave, BtnFlags})
        b->update();
}

// ---------------------------------------------------------------- button pages

TTouchButtonPage TTouchButtonPage::Make(int Start, int Count, int Cols, int Rows)
{
    TTouchButtonPage p;
    // A stored column count of 0 or a panel shorter than a row would leave no cell at all.
    p.Cols = qMax(1, Cols);
    p.Rows = qMax(1, Rows);
    p.First = qMax(0, Start);
    const int cells = p.Slots();
    p.HasPrevious = p.First > 0;
    p.HasNext = cells < Count - p.First + (p.HasPrevious ? 1 : 0);
    const int last = p.First + cells - 1 - (p.HasPrevious ? 1 : 0) - (p.HasNext ? 1 : 0);
    p.Last = qMin(last, Count - 1);
    return p;
}

int TTouchButtonPage::NextStart(int Count) const
{
    const int next = First + Shown();
    return next < Count && Shown() > 0 ? next : -1;
}

int TTouchButtonPage::PreviousStart() const
{
    int start = First - Slots() - 1;
    if (start > 0)
        --start;
    return qMax(0, start);
}

QPoint TTouchButtonPage::CellOf(int K) const
{
    const int cell = K + (HasPrevious ? 1 : 0);
    return {cell % Cols, cell / Cols};
}

int TouchGridCols(const QString &Setting, int Default)
{
    bool ok = false;
    const int n = Setting.trimmed().toInt(&ok);
    return qMax(1, ok ? n : Default);
}

int TouchGridRows(int PanelHeight, const QString &RowHeightSetting, int MinRowHeight)
{
    bool ok = false;
    const int h = RowHeightSetting.trimmed().toInt(&ok);
    const int rowHeight = qMax(qMax(1, MinRowHeight), ok ? h : MinRowHeight);
    return qMax(1, PanelHeight / rowHeight);
}

// ---------------------------------------------------------------- the windows

TSale_FrmPOSTouchUser::TSale_FrmPOSTouchUser(QWidget *AOwner)
    : TSale_FormBaseTouchPOS1(AOwner), FUserType(DocTypeUser)
{
}

void RegisterSaleTouchPOSForms()
{
    RegisterDocFormClass<TSale_FrmSalesPOSTouch>(QStringLiteral("TSale_FrmSalesPOSTouch"), true,
                                                 QStringLiteral("TSale_BaseDocForm"));
    RegisterFormClass<TSale_FrmPOSTouchUser>(QStringLiteral("TSale_FrmPOSTouchUser"), true,
                                             QStringLiteral("TSale_BaseDocForm"));
}
