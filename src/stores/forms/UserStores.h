#pragma once

// The small window that asks the user for the store to work in, and the two procedures
// behind the hooks that ask for a store: the helper's choice of the user's work store
// (before a stock, sales or purchase document window opens) and the choice of a store
// other than a given one (for example the receiving store of a transfer).

#include <QString>

#include "appcore/forms/BaseForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The stores the current user may use in a combo; OK takes the selected store, Cancel
// none. Each combo entry carries its store id (never the cached record itself, which a
// reload of the list would free).
class TGnrl_FrmUserStores : public TBaseForm
{
public:
    explicit TGnrl_FrmUserStores(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // Fills the combo: the stores the user may use, the application's selected store
    // selected.
    virtual void LoadStoreList();

    // 1 after OK, 2 after Cancel, 0 while open.
    int MyResult = 0;
    // The chosen store (0 for none).
    int StoreId = 0;
    int TmpKey = 0;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *CmStores = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    // The store of an entry of the combo (0 for none or out of range).
    int EntryStore(int Index) const;

protected:
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
    // Takes the selected entry's store; the window closes only for a store.
    void DoOk();
    void DoCancel();
    void AddEntry(const QString &Text, int Id);
};

// Every store of the company (not only the user's), one of which may be left out.
class TGnrl_FrmSelectStore : public TGnrl_FrmUserStores
{
public:
    explicit TGnrl_FrmSelectStore(QWidget *AOwner = nullptr);

    void LoadStoreList() override;
    // Removes the entry of a store above 0; when exactly one entry remains, StoreId
    // becomes its store. The number of entries left.
    int ExecludStoreId(int AStoreId);
};

// The store the current user works in: none allowed gives 0, one is taken without a
// window, several are asked (0 when cancelled). The answer becomes the application's
// selected store in every case.
int SelectUserStore();

// A store other than ExcludeStoreId, asked with Caption: none left gives 0, one left is
// taken without a window, several are asked (0 when cancelled).
int DoSelectStore(const QString &Caption, int ExcludeStoreId);

// Registers both windows by name and installs both procedures into their hooks.
void RegisterUserStoreForms();
