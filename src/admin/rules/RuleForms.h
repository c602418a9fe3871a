#pragma once

// The roles window: a role's names and, module by module, its rights on every window
// (the role's character in the window's admn_forms.Rules: its code minus 64 is a set of
// use 1, add 2, modify 4, delete 8 and print 16).

#include <QChar>
#include <QString>

#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/BaseForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The rights a role has on a window whose rights text holds no character for it: all ("_")
// for the administrator, none ("@") for any other role.
QChar UnstoredRightsChar(int RuleId);
// The rights character of a role in a window's rights text: UnstoredRightsChar for a role
// beyond the end of the text.
QChar RoleRightsChar(const QString &Rules, int RuleId);
// Rules with the role's character set to C; the roles before it that had no character get
// the one they had unstored (UnstoredRightsChar). Rules unchanged for a role outside 1..20.
QString WithRoleRightsChar(const QString &Rules, int RuleId, QChar C);
// The character after flipping one right: "@" plus the set while it holds "use", else "@".
QChar ToggledRight(QChar C, int Bit);

class TAdmin_FrmRules : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_FrmRules(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    static constexpr int MaxRoles = 20;
    // The grid's right columns, from the first: use, add, modify, delete, print.
    static constexpr int FirstRightCol = 1;

    QComboBox *cmbRuls = nullptr;
    QLineEdit *EdtRuleNameA = nullptr;
    QLineEdit *EdtRuleNameL = nullptr;
    QComboBox *cmbModuls = nullptr;
    QTableWidget *GridForms = nullptr;
    QPushButton *BtnSelNone = nullptr;
    QPushButton *BtnSelAll = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

    int RuleId() const { return FRuleId; }
    const TFormPremList &Forms() const { return FList; }
    // Flips one right (Col: a right column) of the window in Row for the current role.
    void ClickRight(int Row, int Col);
    void SelectAll(bool All);
    bool BtnSaveClick();
    // Ticks or names changed since the role was shown or saved.
    bool IsModified() const;

protected:
    void FormCreate() override;
    void LangChanged() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void ApplyTexts();
    void FillRoles();
    void FillModules();
    void RoleChanged();
    void LoadForms();
    void ShowForms();
    // With unsaved edits, asks whether to save them: true when saved or dropped.
    bool AskToKeepEdits();
    bool EditsKeptOrDropped(QComboBox *Combo, int Previous);

    TFormPremList FList;
    int FRuleId = 0;
    int FRoleIndex = -1;
    int FModuleIndex = -1;
    QString FNameA, FNameL; // the role's names as shown or saved last
};

class TDbObject;
// Runs the roles' seed on a company: the shop's roles, the document windows' rows and, once,
// the administrator's rights given back where an edit of another role had taken them.
bool UpgradeRights(TDbObject *Db);

void registerRuleForms();
