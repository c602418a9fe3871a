/*
 * Puts built-in Latin or Arabic texts into a window's controls, found by object name, and looks up
 * messages by key. Both work from the language: ApplyFormTexts is given it, while FormMsg takes
 * the window's, or the helper's when there is no window.
 */
#include "stores/forms/StoreFormTexts.h"

#include <QWidget>

#include "appcore/AppBaseHelper.h"
#include "appcore/ComponentProps.h"
#include "appcore/forms/BaseForm.h"

void ApplyFormTexts(QWidget *Form, TLangOption Lang, std::initializer_list<TFormText> Texts)
{
    if (!Form)
        return;
    for (const TFormText &t : Texts) {
        const QString text = QString::fromUtf8(Lang == loArabic ? t.Arabic : t.Latin);
        const QString name = QString::fromLatin1(t.Name);
        if (name.isEmpty()) {
            Form->setWindowTitle(text);
            continue;
        }
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        bool isIndex = false;
        // "Grid1.2" gives grid "Grid1" and column 2. A tail that is no number leaves isIndex
        // false, and the whole name is then looked up as a control.
        const int index = dot > 0 ? name.mid(dot + 1).toInt(&isIndex) : 0;
        if (isIndex) {
            if (QObject *c = Form->findChild<QObject *>(name.left(dot)); c && IsCustomVStringGrid(c))
                SetGridColCaptionAtPos(c, index, text);
            continue;
        }
        if (QObject *c = Form->findChild<QObject *>(name); c && HasCaption(c))
            SetCaption(c, text);
    }
}

QString FormMsg(TSimpleBaseForm *Form, const QString &Key, const char *Latin, const char *Arabic)
{
    if (Form) {
        // An empty window text is passed over, but a general text found below is returned even
        // when empty.
        const int i = Form->FormStrings().IndexOfName(Key);
        if (i >= 0 && !Form->FormStrings().ValueFromIndex(i).isEmpty())
            return Form->FormStrings().ValueFromIndex(i);
    }
    if (AppBaseHelper) {
        const int i = AppBaseHelper->GlobalTexts().IndexOfName(Key);
        if (i >= 0)
            return AppBaseHelper->GlobalTexts().ValueFromIndex(i);
    }
    const bool arabic = Form ? Form->Lang() == loArabic : (AppBaseHelper && AppBaseHelper->Lang() == loArabic);
    return QString::fromUtf8(arabic ? Arabic : Latin);
}
