#include "appcore/forms/BaseForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "appcore/AppBaseEngine.h"
#include "appcore/DataModule.h"
#include "controls/AppMessage.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VGridRowSpans.h"
#include "controls/grid/VStringGrid.h"
#include "controls/VirtualKeys.h"
#include "foundation/resources/ResEngine.h"

QColor AppWindowColor = QColor(0xF0, 0xF0, 0xF0);
QColor GFixedColor = QColor(0xD4, 0xD0, 0xC8);
QColor GFixedFontColor = Qt::black;
QColor GActiveColor = QColor(0x0A, 0x24, 0x6A);
QColor GActiveFontColor = Qt::white;
QColor GRowSpanColor1 = Qt::white;
QColor GRowSpanFColor1 = Qt::black;
QColor GRowSpanColor2 = QColor(0xF5, 0xF5, 0xF5);
QColor GRowSpanFColor2 = Qt::black;

namespace {
QList<QPointer<TSimpleBaseForm>> &openForms()
{
    static QList<QPointer<TSimpleBaseForm>> list;
    return list;
}

// Status panels 3 and 4 are drawn by the window itself.
class TStatusPanel : public QLabel
{
public:
    TStatusPanel(TBaseForm *Form, int Index) : FForm(Form), FIndex(Index) {}

protected:
    void paintEvent(QPaintEvent *e) override
    {
        if (FIndex >= 3) {
            QPainter p(this);
            FForm->DrawStatus(&p, rect(), FIndex);
            return;
        }
        QLabel::paintEvent(e);
    }

private:
    TBaseForm *FForm;
    int FIndex;
};

QString globalText(const QString &Key)
{
    return AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(Key) : QString();
}

// Keeps the focus events of one widget from everything else that watches it: installed
// last, it is asked first.
class TFocusEventsEater : public QObject
{
protected:
    bool eventFilter(QObject *Watched, QEvent *e) override
    {
        Q_UNUSED(Watched);
        switch (e->type()) {
        case QEvent::FocusAboutToChange:
        case QEvent::FocusOut:
        case QEvent::FocusIn:
            return true;
        default:
            return false;
        }
    }
};
} // namespace

// ---------------------------------------------------------------------------------
// TSimpleBaseForm

TSimpleBaseForm::TSimpleBaseForm(QWidget *AOwner) : QDialog(AOwner)
{
    openForms().append(this);
}

TSimpleBaseForm::~TSimpleBaseForm()
{
    openForms().removeAll(QPointer<TSimpleBaseForm>(this));
    openForms().removeAll(QPointer<TSimpleBaseForm>());
    LeaveChildrenQuietly();
}

void TSimpleBaseForm::LeaveChildrenQuietly()
{
    // The window's own part is gone by now, but its children live on until Qt deletes them,
    // and a window that is still shown hides on the way: the focused edit would be left
    // then, and its exit and focus-out handlers would reach what the window freed. So the
    // children's signals no longer reach the window, and the focus leaves it now without
    // telling the edit.
    for (QObject *o : findChildren<QObject *>())
        QObject::disconnect(o, nullptr, this, nullptr);
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !(focused == this || isAncestorOf(focused)))
        return;
    TFocusEventsEater eater;
    focused->installEventFilter(&eater);
    focused->clearFocus();
    focused->removeEventFilter(&eater);
}

QList<TSimpleBaseForm *> TSimpleBaseForm::OpenForms()
{
    QList<TSimpleBaseForm *> result;
    for (const auto &f : openForms())
        if (f)
            result.append(f.data());
    return result;
}

void TSimpleBaseForm::InitBaseForm()
{
    if (FBaseInitialized)
        return;
    FBaseInitialized = true;
    FDesignLang = loLatin;
    DoMyInitialize(FModuleId, FFormId, FDesignLang);
    SetFormId(FFormId);
    if (AppBaseHelper)
        FPremissions = AppBaseHelper->WorkUser().Premission;
    SetFormFont();
    AfterSimpleInit();
    FormCreate();
}

void TSimpleBaseForm::SetFormId(quint32 Value)
{
    FFormId = Value;
    FHelpContext = int(Value) + 10000;
}

bool TSimpleBaseForm::IsPremAdd() { return AppBaseHelper && AppBaseHelper->IsPremAdd(FPremissions); }
bool TSimpleBaseForm::IsPremModify() { return AppBaseHelper && AppBaseHelper->IsPremModify(FPremissions); }
bool TSimpleBaseForm::IsPremDelete() { return AppBaseHelper && AppBaseHelper->IsPremDelete(FPremissions); }
bool TSimpleBaseForm::IsPremPrint() { return AppBaseHelper && AppBaseHelper->IsPremPrint(FPremissions); }

void TSimpleBaseForm::SetLang(TLangOption Value)
{
    if ((Value != loArabic && Value != loLatin) || Value == FLang)
        return;
    FLang = Value;
    // The lists filled again in the new language keep what was chosen in them, and say
    // nothing while refilled: the window would take a refill for the user's choice (and
    // mark itself changed, or reload what depends on it).
    struct TKept
    {
        QPointer<QComboBox> Combo;
        QVariant Data;
        int Index;
        QString EditText;
        bool WasBlocked;
    };
    std::vector<TKept> kept;
    for (QComboBox *c : findChildren<QComboBox *>())
        kept.push_back({c, c->currentData(), c->currentIndex(), c->isEditable() ? c->currentText() : QString(),
                        c->blockSignals(true)});
    // The layouts mirror the children (positions and alignment, nested ones too) when the
    // direction changes.
    setLayoutDirection(Qt::LeftToRight);
    LangChanged();
    setLayoutDirection(LangDirection(Value));
    LoadLangTexts();
    auto reselect = [](const TKept &k) {
        QComboBox *c = k.Combo;
        if (!c)
            return;
        // An entry is found again by its id; entries without one by their place.
        if (k.Index >= 0 && k.Data.isValid()) {
            if (c->currentIndex() < 0 || c->currentData() != k.Data)
                c->setCurrentIndex(c->findData(k.Data));
        } else if (k.Index >= 0) {
            if (c->currentIndex() != k.Index)
                c->setCurrentIndex(k.Index < c->count() ? k.Index : -1);
        } else if (c->currentIndex() >= 0) {
            c->setCurrentIndex(-1);
        }
        // What was typed in an editable list without choosing an entry stays, unless the
        // window wrote it again itself (a chosen customer or item named in the new language).
        if (c->isEditable() && k.Index < 0 && c->currentText().isEmpty() && !k.EditText.isEmpty())
            c->setEditText(k.EditText);
    };
    std::erase_if(FLangRefills, [](const TLangRefill &r) { return r.Gone(); });
    // In the order registered, each list chosen again at once: a later list may be filled
    // by what an earlier one has chosen (the salesmen of the chosen branch).
    for (const TLangRefill &r : std::vector<TLangRefill>(FLangRefills)) {
        if (r.Gone() || !r.Fill)
            continue;
        const bool blocked = r.Combo->blockSignals(true);
        r.Fill();
        if (!r.Combo)
            continue;
        const auto k = std::find_if(kept.begin(), kept.end(), [&r](const TKept &K) { return K.Combo == r.Combo; });
        if (k != kept.end())
            reselect(*k);
        else
            r.Combo->blockSignals(blocked);
    }
    for (const TKept &k : kept)
        if (k.Combo) {
            reselect(k);
            k.Combo->blockSignals(k.WasBlocked);
        }
}

bool TSimpleBaseForm::TLangRefill::Gone() const
{
    return !Combo || (Owned && !Owner);
}

void TSimpleBaseForm::RefillOnLangChange(QComboBox *Combo, std::function<void()> Fill, QObject *Owner)
{
    if (!Combo || !Fill)
        return;
    for (TLangRefill &r : FLangRefills)
        if (r.Combo == Combo) {
            r.Fill = std::move(Fill);
            r.Owner = Owner;
            r.Owned = Owner != nullptr;
            return;
        }
    FLangRefills.push_back({Combo, std::move(Fill), Owner, Owner != nullptr});
}

void TSimpleBaseForm::SetFormFont()
{
    TLocalConfig *cfg = AppBaseHelper ? AppBaseHelper->LocalConfig() : nullptr;
    if (!cfg)
        return;
    QFont f = font();
    f.setFamily(cfg->ScreenFont());
    if (cfg->ScreenFontSize() > 0)
        f.setPointSize(cfg->ScreenFontSize());
    f.setBold(cfg->ScreenFontBold());
    setFont(f);
}

void TSimpleBaseForm::DoEvents()
{
    QCoreApplication::processEvents();
}

void TSimpleBaseForm::BroadcastMessage(QWidget *W, int Msg, qint64 WParam, qint64 LParam)
{
    if (!W)
        return;
    if (W != this) {
        AppMessageEvent e(Msg, WParam, LParam);
        QCoreApplication::sendEvent(W, &e);
    }
    for (QObject *o : W->children())
        if (auto *c = qobject_cast<QWidget *>(o))
            BroadcastMessage(c, Msg, WParam, LParam);
}

QMdiSubWindow *TSimpleBaseForm::MdiFrame() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void TSimpleBaseForm::reject()
{
    // In the work area Escape closes the window the way its Close does, frame and all.
    if (MdiFrame() && !FInClose) {
        close();
        return;
    }
    QDialog::reject();
}

bool TSimpleBaseForm::eventFilter(QObject *Watched, QEvent *e)
{
    if (e->type() == QEvent::Close && Watched && Watched == MdiFrame())
        FFrameClosing = true;
    return QDialog::eventFilter(Watched, e);
}

bool TSimpleBaseForm::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
        if (QMdiSubWindow *frame = MdiFrame())
            frame->installEventFilter(this);
        break;
    case QEvent::Show:
        FClosedInFrame = false;
        break;
    case QEvent::Close: {
        QMdiSubWindow *frame = MdiFrame();
        if (!frame)
            break;
        // The frame closing after its window: the window has said yes already.
        if (FClosedInFrame) {
            e->accept();
            return true;
        }
        const bool fromFrame = FFrameClosing;
        FFrameClosing = false;
        FInClose = true;
        const bool r = QDialog::event(e);
        FInClose = false;
        if (e->isAccepted()) {
            FClosedInFrame = true;
            // A window closed by itself (its Close button, Escape) takes its frame along.
            if (!fromFrame)
                QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
        }
        return r;
    }
    default:
        break;
    }
    if (e->type() != AppMessageEvent::eventType())
        return QDialog::event(e);
    const auto *m = static_cast<AppMessageEvent *>(e);
    const bool released = (quint64(m->lParam()) >> 31) & 1u;
    switch (m->msg()) {
    case AppMsg::FunctionKey:
        KeyIsDown = !released;
        DoFunctionKey(int(m->wParam()));
        break;
    case AppMsg::CtrlKey:
        DoCtrlKey(int(m->wParam()));
        break;
    case AppMsg::AltKey:
        DoAltKey(int(m->wParam()));
        break;
    case AppMsg::NormalKey:
        if (released)
            NormalKeyUp(int(m->wParam()));
        else
            NormalKeyDown(int(m->wParam()));
        break;
    case AppMsg::TimeTick:
        // A tick posted before a message came up waits for the next one; what the window's
        // one-second work raises is shown once (and a lost server asked about) without
        // leaving this handler.
        if (MsgBoxesShowing() == 0)
            CallGuarded([this] {
                DoTimeUpdate();
                return true;
            });
        break;
    case AppMsg::DbReconnected:
        CallGuarded([this] {
            DbReconnected();
            return true;
        });
        break;
    case AppMsg::LangChanged:
        SetLang(TLangOption(m->wParam()));
        BroadcastMessage(this, m->msg(), m->wParam(), m->lParam());
        break;
    case AppMsg::ListsChanged:
        // The windows inside this one (sheets, panels) show lists of their own.
        BroadcastMessage(this, m->msg(), m->wParam(), m->lParam());
        break;
    default:
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------------
// TBaseForm

TBaseForm::TBaseForm(QWidget *AOwner) : TSimpleBaseForm(AOwner)
{
    FOuter = new QVBoxLayout(this);
    FOuter->setContentsMargins(0, 0, 0, 0);
    FOuter->setSpacing(0);
    FClient = new QWidget(this);
    FClient->setObjectName(QStringLiteral("ClientArea"));
    FOuter->addWidget(FClient, 1);
    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName(QStringLiteral("GlobalStatusBar1"));
    FStatusBar->setSizeGripEnabled(false);
    FStatusBar->setFixedHeight(31);
    FOuter->addWidget(FStatusBar);
    CreateStatusPanel(100, Qt::AlignCenter);
    CreateStatusPanel(80);
    CreateStatusPanel(100);
    resize(578, 414);
}

TBaseForm::~TBaseForm() = default;

void TBaseForm::AfterSimpleInit()
{
    AfterTFormInherited();
    CreateTheme();
    // The window's number is for whoever edits the window texts (Window Names lists the
    // windows by it): it shows when the pointer rests on its panel, not as a word on screen.
    if (FPanels.size() > 1)
        FPanels[1]->setToolTip(QStringLiteral("WND%1").arg(FFormId, 4, 10, QLatin1Char('0')));
    resize(width(), height() + FStatusBar->height());
    FLang = FDesignLang;
    setLayoutDirection(LangDirection(FLang));
    SetLang(AppBaseHelper ? AppBaseHelper->Lang() : FLang);
    InitializeComponents();
    DoScaleForm();
}

void TBaseForm::SetLang(TLangOption Value)
{
    // A change of language loads the window's texts on the way (before its lists are
    // filled again); the first call loads them in any case.
    const bool change = (Value == loArabic || Value == loLatin) && Value != FLang;
    TSimpleBaseForm::SetLang(Value);
    if (!change)
        LoadFormStrings();
}

void TBaseForm::LoadFormStrings()
{
    if (CanLoadFormStrings() && AppBaseHelper)
        AppBaseHelper->LoadFormStrings(this);
    static const char *const keys[] = {"BtnOk", "BtnCancel", "BtnPrint", "BtnPreview", "BtnFind", "BtnDisplayReport"};
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        QString key;
        for (const char *k : keys)
            if (b->objectName().contains(QLatin1String(k)))
                key = QLatin1String(k);
        if (key.isEmpty())
            continue;
        const QString t = globalText(key);
        if (!t.isEmpty())
            b->setText(t);
    }
}

void TBaseForm::DoSaveFormStrings()
{
    if (AppBaseHelper)
        AppBaseHelper->SaveFormStrings(this, int(FFormId));
}

void TBaseForm::DoFunctionKey(int Key)
{
    if (Key == VK::F1 + 1) // F2
        DoFindBasic();
    else if (Key == VK::F1 + 9 && CanSaveFormStrings()) // F10
        DoSaveFormStrings();
}

bool TBaseForm::CanScaleForm()
{
    return AppBaseHelper && AppBaseHelper->GetFormsScale();
}

void TBaseForm::DoScaleForm()
{
    ScaleFactor_M = 1;
    ScaleFactor_D = 1;
    if (!CanScaleForm())
        return;
    int w = 800, h = 600;
    GetNewScale(w, h);
    const QScreen *scr = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!scr || w <= 0 || h <= 0)
        return;
    const QSize s = scr->size();
    const int m = int(std::lround(1000.0 * std::min(double(s.height()) / h, double(s.width()) / w)));
    ScaleFactor_M = m;
    ScaleFactor_D = 1000;
    auto sc = [m](int v) { return int((qint64(v) * m) / 1000); };
    if (maximumWidth() < QWIDGETSIZE_MAX)
        setMaximumWidth(sc(maximumWidth()));
    if (maximumHeight() < QWIDGETSIZE_MAX)
        setMaximumHeight(sc(maximumHeight()));
    setMinimumSize(sc(minimumWidth()), sc(minimumHeight()));
    QFont f = font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * m / 1000.0);
    setFont(f);
    resize(sc(width()), sc(height()));
    for (QLabel *p : FPanels)
        p->setFixedWidth(sc(p->width()));
}

int TBaseForm::GetFormClientWidth()
{
    return width();
}

int TBaseForm::GetFormClientHeight()
{
    return height() - (FStatusBar->isVisible() ? FStatusBar->height() : 0);
}

bool TBaseForm::CanSaveStrings(QObject *Component) const
{
    return !IsChildOrSameComponent(FStatusBar, Component);
}

void TBaseForm::ChkCanUserPrint(bool &Cancel)
{
    if (AppBaseHelper)
        AppBaseHelper->ChkCanUserPrint(Cancel, FPremissions, int(FModuleId));
}

// --- status bar ---

void TBaseForm::CreateStatusPanel(int Width, Qt::Alignment Alignment)
{
    auto *p = new TStatusPanel(this, int(FPanels.size()));
    p->setObjectName(QStringLiteral("StatusPanel%1").arg(FPanels.size()));
    p->setFixedWidth(Width);
    p->setAlignment(Alignment);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    FStatusBar->addWidget(p);
    FPanels.push_back(p);
}

void TBaseForm::DeleteLastStatusPanel()
{
    if (FPanels.empty())
        return;
    QLabel *p = FPanels.back();
    FPanels.pop_back();
    FStatusBar->removeWidget(p);
    delete p;
}

void TBaseForm::SetStatusPanelWidth(int Panel, int Width)
{
    if (Panel >= 0 && Panel < int(FPanels.size()))
        FPanels[size_t(Panel)]->setFixedWidth(Width);
}

void TBaseForm::DisplayStatusMsg(int Panel, const QString &Text)
{
    if (Panel < 0 || Panel >= int(FPanels.size()))
        return;
    FPanels[size_t(Panel)]->setText(Text);
    FPanels[size_t(Panel)]->repaint();
}

QString TBaseForm::StatusPanelText(int Panel) const
{
    return Panel >= 0 && Panel < int(FPanels.size()) ? FPanels[size_t(Panel)]->text() : QString();
}

void TBaseForm::CenterControl(QWidget *C)
{
    if (C && C->parentWidget())
        C->move((C->parentWidget()->width() - C->width()) / 2, C->y());
}

// --- styling ---

void TBaseForm::InitializeContainer(QWidget *Container)
{
    if (!Container)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppWindowColor);
    setPalette(pal);
    if (!FDateTypeRead && AppBaseHelper) {
        FHijriDates = AppBaseHelper->SettingValue(QStringLiteral("DateType")) == QStringLiteral("1");
        FDateTypeRead = true;
    }
    const QColor textColor = QApplication::palette().color(QPalette::WindowText);
    for (QObject *o : Container->findChildren<QObject *>()) {
        if (!DoInitializeComponent(o))
            continue;
        if (auto *e = qobject_cast<TMyCustomEdit *>(o)) {
            e->SetFocusColor(AppWindowColor);
            e->SetFocusFontColor(textColor);
            if (auto *fe = qobject_cast<TMyCustomFloatEdit *>(o); fe && AppBaseHelper)
                fe->SetDecimals(AppBaseHelper->GetDecimals());
            continue;
        }
        if (auto *d = qobject_cast<TCustomDateEdit *>(o)) {
            d->SetCalendarType(FHijriDates ? ctHijri : ctGreg);
            d->SetFocusColor(AppWindowColor);
            d->UseToday();
            continue;
        }
        if (auto *g = qobject_cast<TCustomVStringGrid *>(o)) {
            AdjustRowSpans(g);
            continue;
        }
        if (auto *b = qobject_cast<QAbstractButton *>(o)) {
            const QString n = b->objectName();
            QString glyph;
            if (n.startsWith(QLatin1String("BtnPreview"))) {
                glyph = QStringLiteral("BMP_PREVIEW");
                if (const QString t = globalText(QStringLiteral("BtnPreview")); !t.isEmpty())
                    b->setText(t);
            } else if (n == QLatin1String("BtnDisplayReport")) {
                glyph = QStringLiteral("BMP_OK");
                if (const QString t = globalText(QStringLiteral("BtnDisplayReport")); !t.isEmpty())
                    b->setText(t);
            } else if (n.startsWith(QLatin1String("BtnSave")) || n == QLatin1String("BtnOk")) {
                glyph = QStringLiteral("BMP_OK");
            } else if (n.startsWith(QLatin1String("BtnCancel"))) {
                glyph = QStringLiteral("BMP_CANCEL");
            } else if (n == QLatin1String("BtnPost")) {
                glyph = QStringLiteral("BMP_POST");
            } else if (n == QLatin1String("BtnSelectAll")) {
                glyph = QStringLiteral("BMP_SEL_ALL");
            } else if (n == QLatin1String("BtnSelectNone")) {
                glyph = QStringLiteral("BMP_SEL_NONE");
            } else if (n.startsWith(QLatin1String("BtnTree"))) {
                glyph = QStringLiteral("BMP_TREE");
            } else if (n.contains(QLatin1String("BtnPrint"))) {
                glyph = QStringLiteral("BMP_Print");
            }
            b->setProperty("glyph", glyph);
            if (!glyph.isEmpty() && AppBaseHelper && AppBaseHelper->MyAppEngine()
                && AppBaseHelper->MyAppEngine()->ResEngine()) {
                const QImage img = AppBaseHelper->MyAppEngine()->ResEngine()->GetResourceBmp(glyph);
                if (!img.isNull())
                    b->setIcon(QIcon(QPixmap::fromImage(img)));
            }
            continue;
        }
        if (auto *l = qobject_cast<QLabel *>(o); l && !dynamic_cast<TStatusPanel *>(o)) {
            l->setAutoFillBackground(false);
            continue;
        }
        if (auto *g = qobject_cast<QGroupBox *>(o)) {
            g->setAutoFillBackground(false);
            continue;
        }
    }
}

void TBaseForm::AdjustRowSpans(TCustomVStringGrid *Grid)
{
    if (!Grid)
        return;
    const QFont f = font();
    auto setFonts = [&f](TVGCellAttributes &a) {
        a.Normal().SetFont(f);
        a.Fixed().SetFont(f);
        a.Active().SetFont(f);
        a.Selected().SetFont(f);
    };
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        setFonts(Grid->Columns()->Items(i)->Attributes());
    TVGridRowSpans *spans = Grid->RowSpans();
    if (!spans)
        return;
    for (int i = 0; i < spans->Count(); ++i) {
        TVGCellAttributes &a = spans->Items(i)->Attributes();
        setFonts(a);
        if (i <= 2) {
            a.Active().SetColor(GActiveColor);
            a.Active().SetFontColor(GActiveFontColor);
            a.Normal().SetColor(i == 0 ? GRowSpanColor1 : i == 1 ? GRowSpanColor2 : QColor(Qt::white));
            a.Normal().SetFontColor(i == 0 ? GRowSpanFColor1 : i == 1 ? GRowSpanFColor2 : QColor(Qt::darkBlue));
            a.Fixed().SetColor(GFixedColor);
            a.Fixed().SetFontColor(GFixedFontColor);
        }
        a.Selected().Assign(a.Active());
    }
}

void FitGridCols(TCustomVStringGrid *Grid)
{
    if (Grid)
        FitGridCols(Grid, Grid->viewport()->width());
}

void FitGridCols(TCustomVStringGrid *Grid, int ClientWidth)
{
    if (!Grid)
        return;
    TVGridColumns *cols = Grid->Columns();
    int sum = 0;
    for (int i = 0; i < cols->Count(); ++i)
        if (cols->Items(i)->Visible())
            sum += cols->Items(i)->Width() + 1;
    if (sum <= 0)
        return;
    for (int i = 0; i < cols->Count(); ++i)
        if (cols->Items(i)->Visible())
            cols->Items(i)->SetWidth(int(qint64(cols->Items(i)->Width()) * ClientWidth / sum));
    GiveCaptionsRoom(Grid);
}

void GiveCaptionsRoom(TCustomVStringGrid *Grid)
{
    if (!Grid || Grid->FixedRows() < 1)
        return;
    TVGridColumns *cols = Grid->Columns();
    // What each visible column's heading needs in its font, and what a column can give
    // while its own heading stays whole and it keeps two thirds of its width (its values,
    // or a heading named later, need room too).
    std::vector<int> need(size_t(cols->Count()), 0);
    qint64 short_ = 0, spare = 0;
    for (int i = 0; i < cols->Count(); ++i) {
        TVGridColumn *c = cols->Items(i);
        if (!c->Visible())
            continue;
        const TVGCellAttribute &a = c->Attributes().Fixed();
        if (!c->Caption().isEmpty() && !c->Options().contains(coTextWrapHeader))
            need[size_t(i)] = QFontMetrics(a.Font().resolve(Grid->font())).horizontalAdvance(c->Caption()) + a.PaddingLeft()
                              + a.PaddingRight() + 2;
        const int d = need[size_t(i)] - c->Width();
        if (d > 0)
            short_ += d;
        else if (need[size_t(i)] > 0)
            spare += std::min(-d, c->Width() / 3);
    }
    // Nothing is cut, or the headings cannot all be whole in this width: as fitted.
    if (short_ == 0 || spare < short_)
        return;
    // The cut headings take their room from the others in proportion to what each can give.
    qint64 taken = 0;
    int last = -1;
    for (int i = 0; i < cols->Count(); ++i) {
        TVGridColumn *c = cols->Items(i);
        const int free = std::min(c->Width() - need[size_t(i)], c->Width() / 3);
        // A column without a heading yet (one named later) gives nothing.
        if (c->Visible() && need[size_t(i)] > 0 && free > 0) {
            const int give = int(free * short_ / spare);
            c->SetWidth(c->Width() - give);
            taken += give;
            last = i;
        }
    }
    // What the rounding left goes to the last column that gave.
    if (last >= 0)
        cols->Items(last)->SetWidth(cols->Items(last)->Width() - int(short_ - taken));
    for (int i = 0; i < cols->Count(); ++i)
        if (cols->Items(i)->Visible() && need[size_t(i)] > cols->Items(i)->Width())
            cols->Items(i)->SetWidth(need[size_t(i)]);
}

// --- Enter as Tab ---

void TBaseForm::AddTabControl(QWidget *C)
{
    if (!C)
        return;
    FTabList.push_back(TTabItem{C, {}});
    C->installEventFilter(this);
}

void TBaseForm::AddTabControls(const QList<QWidget *> &Controls)
{
    for (QWidget *c : Controls)
        AddTabControl(c);
    // The focus chain follows the list, whatever order the other controls had.
    for (int i = 1; i < Controls.size(); ++i)
        if (Controls[i - 1] && Controls[i])
            QWidget::setTabOrder(Controls[i - 1], Controls[i]);
}

void TBaseForm::AddLangControl(QWidget *C, TLangOption Lang)
{
    if (!C)
        return;
    FLangList.push_back(TLangItem{C, Lang, {}});
    C->installEventFilter(this);
    C->setLayoutDirection(LangDirection(Lang));
}

void TBaseForm::AddLangControls(TLangOption Lang, const QList<QWidget *> &Controls)
{
    for (QWidget *c : Controls)
        AddLangControl(c, Lang);
}

void TBaseForm::TabControlsKeyDown(QWidget *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    if (FTabList.empty())
        return;
    switch (Key) {
    case VK::Shift:
    case VK::Control:
    case VK::Menu:
    case VK::Insert:
    case VK::Delete:
    case VK::Home:
    case VK::End:
    case VK::Back:
    case VK::Left:
    case VK::Right:
        return;
    default:
        break;
    }
    if ((Shift & Qt::ControlModifier) && (Key == 'C' || Key == 'X' || Key == 'V' || Key == 'Z'))
        return;
    int k = -1;
    for (size_t i = 0; i < FTabList.size(); ++i)
        if (FTabList[i].Control == Sender) {
            k = int(i);
            break;
        }
    if (k < 0)
        return;
    const int keyBefore = Key;
    if (FTabList[size_t(k)].OldKeyDown) {
        FTabList[size_t(k)].OldKeyDown(Sender, Key, Shift);
    } else if (auto *cb = qobject_cast<QComboBox *>(Sender); cb && Key == VK::Space) {
        cb->showPopup();
    }
    if (keyBefore != VK::Return)
        return;
    bool cancel = false;
    BeforeLeaveControl(Sender, cancel);
    if (cancel)
        return;
    const size_t next = (size_t(k) + 1) % FTabList.size();
    QWidget *nextControl = FTabList[next].Control;
    cancel = false;
    BeforeGotoControl(nextControl, cancel);
    if (cancel)
        return;
    auto canFocus = [](QWidget *w) {
        return w && w->isEnabled() && w->isVisibleTo(w->window()) && w->focusPolicy() != Qt::NoFocus;
    };
    if (canFocus(nextControl)) {
        nextControl->setFocus(Qt::TabFocusReason);
        return;
    }
    QWidget *other = nextControl;
    if (ChangeNextControl(other) && canFocus(other)) {
        other->setFocus(Qt::TabFocusReason);
        return;
    }
    focusNextChild();
}

void TBaseForm::TabLangEnter(QWidget *Sender)
{
    for (const TLangItem &item : FLangList) {
        if (item.Control != Sender)
            continue;
        SetKeyboardLang(LangCode[item.Lang == loArabic ? 0 : 1]);
        Sender->setLayoutDirection(LangDirection(item.Lang));
        if (item.OldEnter)
            item.OldEnter(Sender);
        return;
    }
}

bool TBaseForm::eventFilter(QObject *Watched, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(Watched);
    if (w && e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        int key = QtKeyToVK(ke->key(), ke->modifiers());
        if (ke->key() == Qt::Key_Enter)
            key = VK::Return;
        // A key without a virtual-key code (a letter of an Arabic or other non-Latin layout,
        // text of an input method sent as a key) is nothing the tab list acts on: it goes
        // to the control as it is.
        const bool isTab = key != 0
                           && std::any_of(FTabList.begin(), FTabList.end(), [w](const TTabItem &i) { return i.Control == w; });
        if (isTab) {
            const int before = key;
            TabControlsKeyDown(w, key, ke->modifiers());
            // Enter moved on; a key an old handler cleared is taken away.
            if (before == VK::Return || key == 0)
                return true;
        }
    } else if (w && e->type() == QEvent::FocusIn) {
        TabLangEnter(w);
    }
    return TSimpleBaseForm::eventFilter(Watched, e);
}

bool IsChildOrSameComponent(QObject *P, QObject *c)
{
    if (P == c)
        return true;
    if (!P || !c || !P->isWidgetType())
        return false;
    for (QObject *o = c->parent(); o; o = o->parent())
        if (o == P)
            return true;
    return false;
}
