#pragma once

// The flags (selection codes) that documents and items are tagged with, edited one at a
// time. The administration and the sales menus both open this window under their own class
// names; there is one save and one announcement: every change is told to the open windows
// as message 1236 (1 deleted, 2 added, 3 changed) with the flag's id, and only after the
// change was stored.

#include "appcore/masterdata/SingleTable.h"

class QGroupBox;
class TAbstractTable;
class TBounder;
class TMyEdit;

class TFrmFlagsBase : public TFrmSingleTable
{
public:
    // StartAtLast: with flags stored, the window shows the last one (else the first).
    explicit TFrmFlagsBase(bool StartAtLast, QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;

    QGroupBox *GroupBox1 = nullptr;
    TMyEdit *EdtCode = nullptr;
    TMyEdit *EdtNameA = nullptr;
    TMyEdit *EdtNameL = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;

private:
    void ApplyTexts();
    bool FStartAtLast;
};
