#pragma once

// The account links window: the items of any registered link kind (customers, sales
// documents, safes, taxes, ...) linked to ledger accounts branch by branch, the kind's
// default account, and the check of items still unlinked. A typed account code is saved at
// once when the editor is left.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "accounts/AccLinks.h"
#include "appcore/forms/BaseForm.h"
#include "foundation/SimpleStringList.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class TCustomVStringGrid;

class TAdmin_FrmAccLink : public TBaseForm
{
public:
    enum { gcItem, gcCode, gcName };

    explicit TAdmin_FrmAccLink(QWidget *AOwner = nullptr);
    ~TAdmin_FrmAccLink() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    // F2 while the code editor is open: the account tree dialog.
    void DoFindBasic() override;

    // Choosing a kind (and a branch while a kind is chosen): its default-account settings,
    // its items and their links.
    void KindChosen();
    // The item of a grid row (row 1 is the first), or nullptr.
    TAccLink *RowItem(int GridRow);
    // A typed code (empty, or an account code of the list) is saved for the row at once;
    // false when the code is refused or the save failed (the database error is shown).
    bool SetRowCode(int GridRow, const QString &Code);
    // Links every other item to the current row's account, stopping at the first failure.
    bool ApplyToAll();
    // The default account chosen in the account tree.
    void SetDefaultAccount(quint32 Id, const QString &Code, const QString &Name);
    // The kind's five default-account settings.
    bool SaveDefault();
    // The items not linked, or linked to a main or non-normal account; shown in an error
    // box. Answers their names.
    QStringList CheckLinks();

    TAccLinkType *Kind() const { return FKind; }
    int BranchId() const { return FBranchId; }
    QString SettingPrefix() const { return FPrefix; }
    quint32 DefAccId() const { return FDefAccId; }
    const TAccLinks &Links() const { return FLinks; }

    QLabel *LblBranch = nullptr, *LblLinkType = nullptr, *LblDefCode = nullptr, *LblDefName = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbLinkTypes = nullptr;
    QCheckBox *ChkDefault = nullptr;
    QGroupBox *GrpDefault = nullptr;
    QLineEdit *EdtDefCode = nullptr, *EdtDefName = nullptr;
    QPushButton *BtnDefAcc = nullptr, *BtnSaveDef = nullptr, *BtnCheck = nullptr, *BtnCancel = nullptr;
    QRadioButton *RbUseAcc = nullptr, *RbAddSub = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    QLineEdit *EdtAccCode = nullptr; // the code column's editor
    QMenu *PopupMenu1 = nullptr;
    QAction *MnuApplyAll = nullptr;

protected:
    void FormCreate() override;

private:
    void BranchChosen();
    QString AccCode(int AccId) const;
    QString AccName(int AccId) const;
    int AccIdOfCode(const QString &Code) const;
    bool CodeAccepted(const QString &Code) const;
    bool SaveItem(TAccLink &Item);

    int FBranchId = 0;
    TAccLinkType *FKind = nullptr;
    QString FPrefix;
    quint32 FDefAccId = 0;
    TSimpleStringList FAccNames, FAccCodes; // leaf accounts, with their ids
    TSimpleStringList FItemNames;           // items of the kind, with their 64-bit ids
    TAccLinks FLinks;
    QList<TAccLinkEntry> FKinds;
};

void RegisterAccLinkForm();
