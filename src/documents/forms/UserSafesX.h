#pragma once

// The picker of a safe or bank account of one kind, through which the voucher counter-party
// registry searches the safe kinds (installed as its FSelectSafeByType at start).

#include "appcore/masterdata/UserPickers.h"
#include "documents/SafeOtherSide.h"

// The picker window listing the safes or bank accounts of one safe type.
class TGnrl_FrmUserSafesX : public TGnrl_FrmUserSafes
{
public:
    explicit TGnrl_FrmUserSafesX(QWidget *AOwner = nullptr);
    TSafeType SafeType() const { return FSafeType; }
    // Takes the type and lists its safes (of every branch) in the window's language.
    void SetSafeType(TSafeType Value);

private:
    TSafeType FSafeType = stSafe;
};

class TDlgSelectSafeByTypeX : public TDlgSelectSafeByType
{
public:
    // Shows the picker of the dialog's safe type; on OK Result is the chosen safe (a record
    // of the cached list of every safe and bank account), else none.
    bool Execute() override;
};

// Installs one picker as the registry's FSelectSafeByType for the program's life.
void RegisterSafeByTypePicker();
