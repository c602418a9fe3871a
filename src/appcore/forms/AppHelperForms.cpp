// Opening windows by class name: the replacement table of the trade variants, the rights
// test, bringing an open window to the front, child windows of the main window's MDI area
// versus normal and modal windows, and the registration of new windows.

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "foundation/db/TransactionGuard.h"

namespace {
// Ends a local event loop when the watched window closes or hides.
class TCloseWatcher : public QObject
{
public:
    TCloseWatcher(QEventLoop *Loop, QObject *Parent) : QObject(Parent), FLoop(Loop) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Close || e->type() == QEvent::Hide)
            FLoop->quit();
        return QObject::eventFilter(o, e);
    }

private:
    QEventLoop *FLoop;
};

// The message of a window that could not be made (class name, then the reason).
QString openFailedText(TLangOption Lang, const QString &ClassName, const QString &Why)
{
    return (Lang == loLatin ? QStringLiteral("The window %1 could not be opened:\\n%2")
                            : QStringLiteral("تعذر فتح النافذة %1:\\n%2"))
        .arg(ClassName, Why);
}
} // namespace

void TAppBaseHelper::AddFormMapping(const QString &OrgForm, const QString &ReplacedBy)
{
    FFormsMapping.SetValues(OrgForm, ReplacedBy);
}

const TFormClass *TAppBaseHelper::GetRegFormClass(const QString &ClassName) const
{
    for (const TFormClass &c : FRegFormClasses)
        if (c.ClassName.compare(ClassName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void TAppBaseHelper::RegisterFormClassX(const TFormClass &Class)
{
    FRegFormClasses.push_back(Class);
}

const TFormClass *TAppBaseHelper::GetMappedClass(const TFormClass *AFormClass) const
{
    if (!AFormClass)
        return nullptr;
    const QString mapped = FFormsMapping.Values(AFormClass->ClassName);
    if (!mapped.isEmpty())
        if (const TFormClass *c = FormClasses::Find(mapped))
            return c;
    return AFormClass;
}

QString TAppBaseHelper::FindFormDfmClassName(const TFormClass &FormClass) const
{
    // The class itself or the nearest registered ancestor (at most 10 up) that says how it
    // was designed.
    const TFormClass *c = &FormClass;
    for (int i = 0; c && i <= 10; ++i) {
        if (c->Create)
            return c->ClassName;
        c = c->ParentClassName.isEmpty() ? nullptr : FormClasses::Find(c->ParentClassName);
    }
    return QString();
}

bool TAppBaseHelper::IsMDIChiledForm(const TFormClass &FormClass, QString &ClassName) const
{
    ClassName = FindFormDfmClassName(FormClass);
    if (ClassName.isEmpty())
        return false;
    const TFormClass *c = FormClasses::Find(ClassName);
    return c ? c->MdiChild : FormClass.MdiChild;
}

QWidget *TAppBaseHelper::CreateAsNormalForm2(const TFormClass &FormClass, QWidget *AOwner)
{
    // Without an MDI area the window becomes a normal window of its own.
    QWidget *w = FormClass.Create(AOwner);
    if (w) {
        w->setParent(AOwner, Qt::Window);
        w->hide();
    }
    return w;
}

namespace {

// Whether the row of a window id belongs to another window class of this program (two
// windows sharing one id, as a document type's own window shares its kind's): a window opened
// for the first time then leaves that row, with its rights and messages, as it is.
bool formIdOfAnotherClass(const TAppBaseHelper &H, TAbstractDbEngine *Db, const QString &ClassName, int FormId)
{
    const QVariant v =
        Db ? Db->GetValue(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(FormId), 0) : QVariant();
    QString owner = v.isValid() ? v.toString() : QString();
    auto isClass = [&H](const QString &N) { return FormClasses::Find(N) || H.GetRegFormClass(N); };
    if (owner.isEmpty() || owner == ClassName)
        return false;
    // The row's class may carry the instance number the window was opened with.
    if (!isClass(owner))
        while (!owner.isEmpty() && owner.back().isDigit())
            owner.chop(1);
    return !owner.isEmpty() && owner != ClassName && isClass(owner);
}

} // namespace

QWidget *TAppBaseHelper::CreateForm(const TFormClass &FS, QWidget *AOwner, int FormId, bool NoPrem)
{
    bool newForm = false;
    QString newName;
    if (NoPrem) {
        FWorkUser.Premissions->Add(FS.ClassName + QLatin1Char('=') + AllRightsChar);
        FWorkUser.Premission = quint8(AllRightsChar.unicode() - 64);
    } else if (!CanUseFormX(FS.ClassName, newForm, newName, FormId)) {
        return nullptr;
    }

    for (QWidget *w : TAppBaseEngine::AppWindows()) {
        if (FormClassNameOf(w) != FS.ClassName || w->objectName() != newName)
            continue;
        QWidget *frame = w;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            frame = sub;
        if (frame->isMinimized())
            frame->showNormal();
        frame->show();
        frame->raise();
        frame->activateWindow();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(frame))
            if (QMdiArea *a = sub->mdiArea())
                a->setActiveSubWindow(sub);
        if (auto *base = qobject_cast<TSimpleBaseForm *>(w))
            base->OpenedAgain();
        return w;
    }

    QWidget *w = nullptr;
    QString failure;
    try {
        QString dfm;
        QWidget *mainForm = ApplicationMainForm();
        if (mainForm && !MdiAreaOf(mainForm) && IsMDIChiledForm(FS, dfm))
            w = CreateAsNormalForm2(FS, AOwner);
        else
            w = FS.Create ? FS.Create(AOwner) : nullptr;
    } catch (const std::exception &e) {
        w = nullptr;
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        w = nullptr;
        failure = QStringLiteral("Unknown error");
    }
    if (!w) {
        // A window that cannot be made is said so; the caller gets no window.
        if (failure.isEmpty())
            failure = QStringLiteral("no window was made");
        LogMsg(QStringLiteral("CreateForm"), FS.ClassName + QStringLiteral(": ") + failure);
        MsgError(openFailedText(FLang, FS.ClassName, failure));
        return nullptr;
    }
    SetFormClassName(w, FS.ClassName);
    w->setObjectName(newName);
    if (auto *base = qobject_cast<TSimpleBaseForm *>(w)) {
        if (newForm) {
            if (base->FormId() != 0 && DbEngine && !formIdOfAnotherClass(*this, DbEngine, FS.ClassName, base->FormId())) {
                // The window's rows are learnt together or not at all; a failure only
                // means they are learnt at the next opening.
                TTransactionGuard trans(DbEngine);
                if (CheckFormClass(FS.ClassName, base->FormId())
                    && AppendFormPrem(base->ModuleId(), base->FormId(), newName, base->windowTitle()))
                    trans.Commit();
            }
            if (base->ModuleId() == 0) {
                base->SetFormId(quint32(FormId));
                base->SetModuleId(quint32(FormId / 100));
            }
        }
        base->SetPremissions(FWorkUser.Premission);
    }
    return w;
}

QWidget *TAppBaseHelper::ShowForm(const TFormClass &FS, QWidget *AOwner, int FormId, bool NoPrem)
{
    QWidget *w = CreateForm(FS, AOwner, FormId, NoPrem);
    if (!w)
        return nullptr;
    QString dfm;
    QMdiArea *area = MdiAreaOf(ApplicationMainForm());
    if (area && IsMDIChiledForm(FS, dfm) && !qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        // The frame opens at the size the window's own code gave it, or at the size its layout
        // prefers where that is larger (the area alone would take the layout's size, and the
        // window's grids would squeeze their columns into it), and never larger than the area.
        // It is sized before it joins the area, so the area places it by that size: whole in
        // view and, right to left, against the right edge.
        const QSize designed = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
        // Its frame has a title bar and borders only once it sits in the area.
        auto *sub = new QMdiSubWindow(area->viewport());
        sub->setWidget(w);
        if (designed.isValid()) {
            const QSize hint = w->sizeHint();
            const QSize frame = hint.isValid() ? sub->sizeHint() - hint : sub->sizeHint();
            sub->resize((designed.expandedTo(hint) + frame)
                            .boundedTo(area->viewport()->size())
                            .expandedTo(sub->minimumSizeHint()));
        }
        area->addSubWindow(sub);
        // One wider than the area even at its least begins in view where its reading begins:
        // on the right in Arabic (the area scrolls to the rest of it).
        if (area->isRightToLeft() && sub->width() > area->viewport()->width())
            sub->move(area->viewport()->width() - sub->width(), sub->y());
        sub->setAttribute(Qt::WA_DeleteOnClose);
        w->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        area->setActiveSubWindow(sub);
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    w->setFocus();
    return w;
}

QWidget *TAppBaseHelper::ShowFormX(const QString &FormClassName, QWidget *AOwner, int FormId)
{
    // A replacement whose class this workstation does not have opens the window replaced.
    QString name = FFormsMapping.Values(FormClassName);
    if (name.isEmpty() || !(FormClasses::Find(name) || GetRegFormClass(name)))
        name = FormClassName;
    const TFormClass *c = FormClasses::Find(name);
    if (!c)
        c = GetRegFormClass(name);
    if (!c)
        return nullptr;
    return ShowForm(*c, AOwner, FormId, false);
}

QWidget *TAppBaseHelper::ShowModalForm(const TFormClass &FS, QWidget *AOwner, int Dummey)
{
    QWidget *w = CreateForm(FS, AOwner, Dummey, false);
    if (!w)
        return nullptr;
    return ExecModal(w, AOwner);
}

QWidget *TAppBaseHelper::ExecModal(QWidget *w, QWidget *AOwner)
{
    if (!w->isModal()) {
        w->setParent(AOwner, Qt::Dialog);
        w->hide();
        w->raise();
        if (auto *d = qobject_cast<QDialog *>(w)) {
            d->exec();
        } else {
            QPointer<QWidget> guard(w);
            QEventLoop loop;
            w->setWindowModality(Qt::ApplicationModal);
            w->installEventFilter(new TCloseWatcher(&loop, w));
            w->show();
            loop.exec();
            if (!guard)
                return nullptr;
        }
    }
    return w;
}

QWidget *TAppBaseHelper::ShowModalFormX(const QString &FormClassName, QWidget *AOwner, int Dummey)
{
    return ShowModalForm(FormClasses::Get(FormClassName), AOwner, Dummey);
}

bool TAppBaseHelper::ShowToolWindow(const QString &FormClassName, bool LongQuery)
{
    // The database tools belong to the administration windows; the helper only opens them.
    if (LongQuery)
        SetInExecLongQuery(true);
    // A window that is refused or cannot be made (its message already shown) is a failure.
    bool ok = false;
    if (const TFormClass *c = FormClasses::Find(FormClassName)) {
        if (QWidget *w = CreateForm(*c, nullptr, 0, false)) {
            ok = true;
            ExecModal(w, nullptr);
        }
    } else {
        LogMsg(QStringLiteral("ShowToolWindow"), FormClassName + QStringLiteral(": class not registered"));
        MsgError(openFailedText(FLang, FormClassName, QStringLiteral("class not registered")));
    }
    if (LongQuery)
        SetInExecLongQuery(false);
    return ok;
}

bool TAppBaseHelper::DoCreateDb() { return ShowToolWindow(QStringLiteral("TAdmin_FrmDbCreate"), true); }
bool TAppBaseHelper::MakeDbBackup() { return ShowToolWindow(QStringLiteral("TAdmin_FrmDbBackup"), true); }
bool TAppBaseHelper::MakeDbBackupStream() { return ShowToolWindow(QStringLiteral("TAdmin_FrmDbBackupStream"), true); }
bool TAppBaseHelper::MakeDbRestore() { return ShowToolWindow(QStringLiteral("TAdmin_FrmDbRestore"), true); }
bool TAppBaseHelper::MakeDbRestoreStream() { return ShowToolWindow(QStringLiteral("TAdmin_FrmDbRestoreStram"), true); }
bool TAppBaseHelper::ShowDbPatches() { return ShowToolWindow(QStringLiteral("TAdmin_FrmPatches"), false); }
