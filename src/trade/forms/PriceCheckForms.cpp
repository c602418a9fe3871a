/*
 * Runs a full-screen price check: a code is typed, on the keyboard or the number pad, and the
 * item's names, unit and price appear. The search adds the code as a line to a sale document held
 * only for this purpose, so the price comes from the same line object a sale uses. Keyboard and
 * pad keys meet in NumBadCallBack, which either searches or clears. CodeCounter counts the calls
 * of DoTimeUpdate since the code was last edited, and at 60 the screen is cleared for the next
 * person.
 */
#include "trade/forms/PriceCheckForms.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MyEdit.h"
#include "controls/NumBad.h"
#include "documents/DocHelper.h"
#include "documents/Module.h"
#include "foundation/Money.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"

namespace {

QLabel *valueLabel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    l->setMinimumWidth(420);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

TSale_FrmCustomerQuery::TSale_FrmCustomerQuery(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmCustomerQuery"));
    setWindowTitle(QStringLiteral("استعلام الأسعار"));
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(24);
    f.setBold(true);
    setFont(f);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    setPalette(p);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *g = new QGridLayout(Panel1);
    EdtItemCode = new TMyEdit(Panel1);
    EdtItemCode->setObjectName(QStringLiteral("EdtItemCode"));
    EdtItemCode->setMaxLength(40);
    btnSearch = new QPushButton(QStringLiteral("ابحث"), Panel1);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    // The button takes no focus when clicked, so the code field keeps it and the next code can be
    // typed straight away.
    btnSearch->setFocusPolicy(Qt::NoFocus);
    g->addWidget(EdtItemCode, 0, 1);
    g->addWidget(btnSearch, 0, 0);
    const char *captions[][2] = {{"LblCode", "الكود"},
                                 {"LblNameA", "الاسم عربى"},
                                 {"LblNameL", "الاسم لاتينى"},
                                 {"LblUnit", "الوحده"},
                                 {"LblPrice", "السعر"}};
    // Addresses of the label members, so the loop can create each label and store it in its
    // member. The three arrays run in parallel and need the same order. Captions and values differ
    // only in the first letter's case, LblCode against lblCode, and LoadFormStrings translates the
    // captions alone.
    QLabel **values[] = {&lblCode, &lblNameA, &lblNameL, &lblUnit, &lblPrice};
    const char *valueNames[] = {"lblCode", "lblNameA", "lblNameL", "lblUnit", "lblPrice"};
    for (int i = 0; i < 5; ++i) {
        auto *c = new QLabel(QString::fromUtf8(captions[i][1]), Panel1);
        c->setObjectName(QLatin1String(captions[i][0]));
        *values[i] = valueLabel(Panel1, valueNames[i]);
        g->addWidget(c, i + 1, 0);
        g->addWidget(*values[i], i + 1, 1);
    }
    PanNums = new QWidget(Panel1);
    PanNums->setObjectName(QStringLiteral("PanNums"));
    PanNums->setMinimumSize(240, 260);
    // Spans six rows: the search row and the five value rows.
    g->addWidget(PanNums, 0, 2, 6, 1);
    auto *pl = new QVBoxLayout(PanNums);
    pl->setContentsMargins(0, 0, 0, 0);
    // CreateNumBad is a hook that may be unset. The window then has no pad, and the keyboard still
    // works through eventFilter.
    if (QWidget *pad = CreateNumBad ? CreateNumBad(this, PanNums, true) : nullptr)
        pl->addWidget(pad);
    Panel1->adjustSize();
    EdtItemCode->installEventFilter(this);
    connect(EdtItemCode, &QLineEdit::textChanged, this, [this] { CodeCounter = 0; });
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        SearchForItem(EdtItemCode->text());
        EdtItemCode->setFocus();
    });
}

TSale_FrmCustomerQuery::~TSale_FrmCustomerQuery() = default;

void TSale_FrmCustomerQuery::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3046;
    ADesignLang = loArabic;
}

void TSale_FrmCustomerQuery::FormCreate()
{
    CodeCounter = 0;
    FModule = MakeModule<TSaleModule>(qint16(304));
    // Without a module there is no document, and each search then ends as not found.
    FDoc = FModule ? FModule->Doc() : nullptr;
    // Large letters for people standing at the screen, on a cream background.
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(24);
    f.setBold(true);
    for (QWidget *w : Panel1->findChildren<QWidget *>())
        if (qobject_cast<QLabel *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QPushButton *>(w))
            w->setFont(f);
    setStyleSheet(QStringLiteral("#Sale_FrmCustomerQuery, #Panel1 { background-color: #fffbf0; }"));
}

void TSale_FrmCustomerQuery::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Price check", "استعلام الأسعار"},
                    {"btnSearch", "Search", "ابحث"},
                    {"LblCode", "Code", "الكود"},
                    {"LblNameA", "Arabic name", "الاسم عربى"},
                    {"LblNameL", "Latin name", "الاسم لاتينى"},
                    {"LblUnit", "Unit", "الوحده"},
                    {"LblPrice", "Price", "السعر"}});
    TBaseForm::LoadFormStrings();
}

// Turns Enter and Clear, when released in the code field, into the pad's key numbers, so both
// inputs share one path. The release is also passed on to the base class.
bool TSale_FrmCustomerQuery::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EdtItemCode && Event->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent *>(Event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            NumBadCallBack(13);
        else if (k == Qt::Key_Clear)
            NumBadCallBack(12);
    } else if (Watched == EdtItemCode && Event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Clear) {
        // The pad's "clear" key is not text for the edit.
        return true;
    }
    return TBaseForm::eventFilter(Watched, Event);
}

// Key 12 clears the screen and 13 searches for the typed code; other keys are ignored here.
void TSale_FrmCustomerQuery::NumBadCallBack(int Key)
{
    if (Key == 12)
        ClearMyForms();
    else if (Key == 13)
        SearchForItem(EdtItemCode->text());
}

void TSale_FrmCustomerQuery::SearchForItem(const QString &Code)
{
    // Item points at a line of the document, so it is dropped before the lines are removed.
    Item = nullptr;
    TStoreDocDetails *lines = FDoc ? FDoc->Items() : nullptr;
    if (lines) {
        // Removing from the end empties the document, which leaves the line added next as its only
        // one.
        while (lines->Count() > 0)
            lines->Remove(lines->Count() - 1);
        if (!Code.trimmed().isEmpty())
            Item = lines->Add(Code.trimmed());
    }
    if (Item) {
        DisplyItemData();
        return;
    }
    // An unknown code, an empty one and a missing document all end here: two beeps and a cleared
    // screen, the code field included.
    QApplication::beep();
    QApplication::beep();
    ClearMyForms();
}

void TSale_FrmCustomerQuery::DisplyItemData()
{
    if (!Item)
        return;
    lblCode->setText(Item->GetItemCode());
    lblNameA->setText(Item->GetItemNameX(loArabic));
    lblNameL->setText(Item->GetItemNameX(loLatin));
    lblUnit->setText(Item->UnitName());
    // The price as the shop states it: with VAT where prices include VAT.
    const Money price = Money::fromDouble(Item->TypedPrice());
    lblPrice->setText(FDocHelper ? FDocHelper->MoneyFmt(FDocHelper->Decimals(), price) : price.toString());
}

// Empties only what is shown. The document line of the last search stays until the next one.
void TSale_FrmCustomerQuery::ClearMyForms()
{
    CodeCounter = 0;
    for (QLabel *l : {lblCode, lblNameA, lblNameL, lblUnit, lblPrice})
        l->clear();
    EdtItemCode->clear();
    CodeCounter = 0;
}

void TSale_FrmCustomerQuery::DoTimeUpdate()
{
    // With the counter at 59 the next call makes it 60 and clears the screen. Typing at 45 sets it
    // back to 0 and allows another 60 calls.
    if (++CodeCounter >= 60)
        ClearMyForms();
}

void TSale_FrmCustomerQuery::resizeEvent(QResizeEvent *e)
{
    TBaseForm::resizeEvent(e);
    // The panel stands in the middle of the screen both ways.
    const QSize s = Panel1->sizeHint();
    // No layout holds the panel, so it is placed by hand: a size hint of 900 x 500 in a 1920 x
    // 1080 window puts it at 510, 290.
    Panel1->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void TSale_FrmCustomerQuery::showEvent(QShowEvent *e)
{
    TBaseForm::showEvent(e);
    EdtItemCode->setFocus();
}

// Returns only after the window is gone. The local loop ends on the destroyed signal, which is why
// delete-on-close is set: a window merely hidden by closing would keep the loop running. The
// signal is connected before the window is shown.
void ShowPriceChecker()
{
    QPointer<TSale_FrmCustomerQuery> f = MakeForm<TSale_FrmCustomerQuery>();
    f->setAttribute(Qt::WA_DeleteOnClose, true);
    QEventLoop loop;
    QObject::connect(f, &QObject::destroyed, &loop, &QEventLoop::quit);
    f->showMaximized();
    loop.exec();
}

void RegisterPriceCheckForms()
{
    RegisterFormClass<TSale_FrmCustomerQuery>(QStringLiteral("TSale_FrmCustomerQuery"), false);
    // Sets the hook through which other code can open the price check without including this form.
    FShowPriceChecker = [] { ShowPriceChecker(); };
}
