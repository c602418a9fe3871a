/*
 * Ties a branch control to the post data, which keeps both the signal connection and the function
 * that reads the current branch. The old connection is cut first; a control of another type, or
 * null, ends with an empty source.
 */
#include "documents/forms/PostBranchControl.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>

#include "controls/ComboValues.h"
#include "documents/posting/ModulePostData.h"

void BindPostBranchControl(TModulePostData &Data, QWidget *Control)
{
    if (Data.BranchConnection)
        QObject::disconnect(Data.BranchConnection);
    Data.BranchConnection = {};
    // The handlers keep this bare pointer, so the post data must outlive the connection.
    TModulePostData *data = &Data;
    if (auto *cb = qobject_cast<QComboBox *>(Control)) {
        if (cb->count() > 0)
            cb->setCurrentIndex(0);
        // This signal comes from user choices alone, so preselecting the first row does not call
        // BranchChanged.
        Data.BranchConnection = QObject::connect(cb, &QComboBox::activated, cb, [data](int) { data->BranchChanged(); });
        // Once the control is destroyed, the guarded pointer makes the source return an empty
        // branch.
        const QPointer<QComboBox> box(cb);
        Data.SetBranchSource([box] {
            return box ? TModulePostData::TBranch{GetComboValue(box), box->currentText()} : TModulePostData::TBranch{};
        });
        return;
    }
    if (auto *lb = qobject_cast<QListWidget *>(Control)) {
        if (lb->count() > 0)
            lb->setCurrentRow(0);
        Data.BranchConnection =
            QObject::connect(lb, &QListWidget::itemClicked, lb, [data](QListWidgetItem *) { data->BranchChanged(); });
        const QPointer<QListWidget> list(lb);
        Data.SetBranchSource([list] {
            const QListWidgetItem *it = list ? list->currentItem() : nullptr;
            return it ? TModulePostData::TBranch{it->data(Qt::UserRole).toLongLong(), it->text()}
                      : TModulePostData::TBranch{};
        });
        return;
    }
    Data.SetBranchSource({});
}
