/*
 * Small stateless helpers that make named widgets, fill a combo from the shared cache of expense
 * types and put failed saves and deletes into words. The widgets made here belong to the Parent
 * passed in, and the label and button pointers come back through reference parameters. The
 * functions that return bool tell the caller whether to stop or go on, the user having been told
 * of an empty field, a record in use or a failed delete.
 */
#include "safes/forms/SafesFormUtils.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "controls/MsgBox.h"
#include "documents/DocHelper.h"
#include "documents/SafeCacheLists.h"
#include "foundation/db/AbstractDbEngine.h"
#include "stores/forms/StoreFormTexts.h"

QPushButton *AddNamedButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

void ReportNotSaved(TSimpleBaseForm *Form)
{
    // The error is read at the moment of the call, so this belongs right after the failed write.
    TAbstractDbEngine *e = FDocHelper ? FDocHelper->DbEngine() : nullptr;
    const int no = e ? e->ErrorNo() : 0;
    const QString msg = e ? e->ErrorMsg() : QString();
    if (AppBaseHelper && (!e || !e->Connected() || TAppBaseHelper::IsConnectionError(no)))
        MsgError(AppBaseHelper->SaveLostText(msg));
    else
        MsgError(FormMsg(Form, QStringLiteral("ErrNotSaved"), "Not saved", "لم يتم الحفظ") +
                 (msg.isEmpty() ? QString() : QStringLiteral("\\n") + msg));
}

bool SayWhenEmpty(TSimpleBaseForm *Form, QLineEdit *Edit, const QLabel *Label)
{
    // Spaces alone count as empty, while a missing edit counts as filled and lets the save go on.
    if (!Edit || !Edit->text().trimmed().isEmpty())
        return false;
    QString name = Label ? Label->text().trimmed() : QString();
    // A label reading "Name:" is quoted in the message as "Name".
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    MsgWarn(FormMsg(Form, QStringLiteral("FieldEmpty"), "\u201c%s\u201d is empty: type it, then save again.",
                    "الحقل «%s» فارغ: أدخله ثم احفظ مرة أخرى.")
                .replace(QStringLiteral("%s"), name));
    Edit->setFocus();
    return true;
}

void WarnRecordUsed(TSimpleBaseForm *Form)
{
    MsgWarn(FormMsg(Form, QStringLiteral("MsgCantDelUsed"), "The record is used and cannot be deleted",
                    "لا يمكن حذف السجل لأنه مستخدم"));
}

// Use is checked before the question, so nobody confirms a delete that is then refused. False
// covers a record in use, a declined question and a failed delete alike. Both function pointers
// are called unchecked and must not be null.
bool DeleteUnusedSafe(TSimpleBaseForm *Form, int Id, bool (*Used)(int), bool (*Delete)(int))
{
    // A safe or account that has moved money keeps its vouchers' place: it is never deleted.
    if (Used(Id)) {
        WarnRecordUsed(Form);
        return false;
    }
    if (!AppBaseHelper || !AppBaseHelper->Ask_Delete())
        return false;
    if (!Delete(Id)) {
        AppBaseHelper->DbMsgError();
        return false;
    }
    return true;
}

void FillExpenseTypeCombo(QComboBox *Combo, TLangOption Lang, bool OwnOnly, bool Reload, bool First)
{
    const QVariant keep = Combo->currentData();
    Combo->clear();
    auto *types = CacheManager().FindList<TCacheExpenseTypeList>(ckExpenseTypes);
    if (types) {
        if (Reload) {
            // Emptied first so that the list is read anew, where EnsureLoaded would settle for
            // what is already cached.
            types->Clear();
            types->Load();
        } else {
            types->EnsureLoaded();
        }
        for (int i = 0; i < types->Count(); ++i)
            if (TBiRecord *r = types->GetItems(i); r && (!OwnOnly || r->Id() > 1))
                Combo->addItem(r->AL(Lang), r->Id());
    }
    // First counts only when nothing was selected before: if type 7 was selected and is gone,
    // findData gives -1 and the combo is left without a selection.
    Combo->setCurrentIndex(keep.isValid() ? Combo->findData(keep) : (First && Combo->count() > 0 ? 0 : -1));
}

QComboBox *AddLabeledCombo(QGridLayout *G, QWidget *Parent, int Row, int Col, const char *Name, QLabel *&Label,
                           const char *LabelName)
{
    Label = new QLabel(Parent);
    Label->setObjectName(QLatin1String(LabelName));
    auto *c = new QComboBox(Parent);
    c->setObjectName(QLatin1String(Name));
    c->setMinimumWidth(200);
    Label->setBuddy(c);
    G->addWidget(Label, Row, Col);
    G->addWidget(c, Row, Col + 1);
    return c;
}

void AddButtonRow(QBoxLayout *L, QWidget *Parent, QPushButton *&First, const char *FirstName, QPushButton *&Second,
                  const char *SecondName)
{
    // Made without a parent, as addLayout below hands it to L.
    auto *b = new QHBoxLayout;
    First = AddNamedButton(Parent, FirstName);
    Second = AddNamedButton(Parent, SecondName);
    b->addStretch(1);
    b->addWidget(First);
    b->addWidget(Second);
    L->addLayout(b);
}
