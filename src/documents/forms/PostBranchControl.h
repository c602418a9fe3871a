#pragma once

class QWidget;
class TModulePostData;

// Binds the branch control of a posting window to its post data: a QComboBox (the branch
// ids as item data) or a QListWidget (ids in Qt::UserRole). The first entry is chosen, the
// post data reads the branch from the control and hears of each choice; a control bound
// before is let go. Control nullptr unbinds.
void BindPostBranchControl(TModulePostData &Data, QWidget *Control);
