#include "appcore/masterdata/CodeBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>

#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"

namespace masterdata {

namespace {

constexpr const char *CodeBoxProperty = "DukanorCodeBox";

// The label in front of Edit in its parent's layout (the caption a person reads beside it).
QString labelInFront(const QLineEdit *Edit)
{
    QWidget *parent = Edit ? Edit->parentWidget() : nullptr;
    QLayout *layout = parent ? parent->layout() : nullptr;
    if (!layout)
        return {};
    // The layout that holds the edit may be one nested in the parent's.
    std::function<QString(QLayout *)> find = [&](QLayout *L) -> QString {
        QString before;
        for (int i = 0; i < L->count(); ++i) {
            QLayoutItem *item = L->itemAt(i);
            if (QLayout *inner = item->layout()) {
                if (const QString s = find(inner); !s.isNull())
                    return s;
                continue;
            }
            QWidget *w = item->widget();
            if (w == Edit)
                return before.isNull() ? QString(QLatin1String("")) : before;
            if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().trimmed().isEmpty())
                before = l->text();
        }
        return QString();
    };
    return find(layout);
}

} // namespace

TCodeBox::TCodeBox(QLineEdit *Edit, std::function<bool(const QString &)> Lookup)
    : QObject(Edit), FEdit(Edit), FEditObject(Edit), FLookup(std::move(Lookup))
{
    if (Edit) {
        Edit->setProperty(CodeBoxProperty, QVariant::fromValue(static_cast<QObject *>(this)));
        Edit->installEventFilter(this);
        FProgramText = Edit->text();
        connect(Edit, &QLineEdit::textChanged, this, [this](const QString &Text) {
            if (FEdit && !FEdit->isModified())
                FProgramText = Text;
        });
    }
}

TCodeBox::~TCodeBox()
{
    // Deleted together with its box, the box is past its line edit's destructor here: only
    // its QObject part is left, so it is reached as a QObject.
    if (QObject *edit = FEditObject.data()) {
        edit->removeEventFilter(this);
        edit->setProperty(CodeBoxProperty, QVariant());
    }
}

TCodeBox *TCodeBox::Of(const QLineEdit *Edit)
{
    if (!Edit)
        return nullptr;
    return dynamic_cast<TCodeBox *>(Edit->property(CodeBoxProperty).value<QObject *>());
}

bool TCodeBox::CommitAll(QWidget *Window)
{
    if (!Window)
        return true;
    const QList<QLineEdit *> edits = Window->findChildren<QLineEdit *>();
    for (QLineEdit *e : edits)
        if (TCodeBox *box = Of(e); box && !box->Commit())
            return false;
    return true;
}

bool TCodeBox::Pending() const
{
    return FEdit && FEdit->isModified() && !FEdit->isReadOnly() && !FEdit->text().trimmed().isEmpty();
}

QString TCodeBox::FieldName() const
{
    QString name = FFieldName ? FFieldName() : labelInFront(FEdit);
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    name = name.trimmed();
    if (name.isEmpty())
        name = GText(QStringLiteral("CodeBoxField"), QStringLiteral("Code"), QStringLiteral("الرمز"));
    return name;
}

QString TCodeBox::NotFoundText(const QString &Field, const QString &Code)
{
    return GText(QStringLiteral("CodeNotFound"),
                 QStringLiteral("%1: nothing has the code \"%2\". Type a code that exists, or search for it by its name."),
                 QStringLiteral("%1: لا يوجد ما رمزه \"%2\". أدخل رمزًا موجودًا، أو ابحث عنه باسمه."))
        .arg(Field, Code);
}

bool TCodeBox::Commit(bool Always)
{
    if (FBusy || !FEdit)
        return true;
    const QString code = FEdit->text().trimmed();
    if (!Pending() && !(Always && !code.isEmpty() && code != FLastFound))
        return true;
    bool found = false;
    {
        FBusy = true;
        const auto done = qScopeGuard([this] { FBusy = false; });
        found = FLookup && FLookup(code);
    }
    if (!FEdit)
        return found;
    if (found) {
        // What the taker shows now is the program's, not a code still to be looked up.
        FEdit->setModified(false);
        FLastFound = FEdit->text().trimmed();
        return true;
    }
    Refuse(code);
    return false;
}

void TCodeBox::Refuse(const QString &Code)
{
    FBusy = true;
    if (OnRefuse)
        OnRefuse(Code);
    else
        MsgWarn(NotFoundText(FieldName(), Code));
    FBusy = false;
    if (!FEdit)
        return;
    // What was typed stays, to be put right, with the focus.
    if (FEdit->text().trimmed() != Code) {
        FEdit->setText(Code);
        FEdit->setModified(true);
    }
    if (FEdit->isEnabled())
        FEdit->setFocus(Qt::OtherFocusReason);
    FEdit->selectAll();
}

bool TCodeBox::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched != FEdit)
        return QObject::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::FocusOut: {
        // Left for another box of the window: looked up once the focus has moved (a message
        // must not open in the middle of the move). A window given up for another, or a
        // drop-down opened, is no leaving.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(Event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && !FBusy && Pending())
            QTimer::singleShot(0, this, [this] {
                // A box whose window went meanwhile (closed) is left alone.
                if (FEdit && FEdit->isVisible())
                    Commit();
            });
        break;
    }
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(Event);
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && Pending()) {
            // A code typed and not wanted: the box shows again what the program showed.
            FEdit->setText(FProgramText);
            FEdit->selectAll();
            return true;
        }
        if (FLookUpOnEnter && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            // A code not yet found is looked up, and Enter goes no further (to a window's
            // default button); Enter on the code found goes on.
            const QString code = FEdit->text().trimmed();
            if (!FBusy && !code.isEmpty() && (Pending() || code != FLastFound)) {
                Commit(true);
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(Watched, Event);
}

} // namespace masterdata
