#pragma once

#include <QtGlobal>

#include "controls/EnumSet.h"

// What happened to a document, one of its components or one of their rows. Listeners
// register with a set of these.
enum TDocCompAction : quint8 {
    dcaNew = 0,
    dcaLoad,
    dcaModify,
    dcaSave,
    dcaDelete,
    dcaValidate,
    dcaPrint,
    dcaClear,
    dcaFree,
    dcaChildAdd,
    dcaChildRemove,
    dcaChildLoad,
    dcaChildModify,
    dcaChildSave,
    dcaChildDelete,
    dcaChildValidate,
    dcaChildSelected,
    dcaChildNotSelected,
    dcaChildNotFound,
};
// A set of actions; bit n stands for action n (dcaFree alone is 256).
using TDocCompActions = TEnumSet<TDocCompAction, quint32>;

// Why an action was refused. A refusal is a set of these held in 16 bits, member n being
// bit n (bit 10 is not used).
enum TDocCheckState : quint8 {
    dprmAdd = 0,
    dprmModify = 1,
    dprmDelete = 2,
    dprmNotChanged = 3,
    dprmPrint = 4,
    dprmSys = 5,
    dprmPrinted = 6,
    dprmPosted = 7,
    dprmLocked = 8,
    dprmClosed = 9,
    dprmModifed = 11,
    dprmCustom = 12,
    dprmDontNotify = 13,
};
using TDocCheckStates = TEnumSet<TDocCheckState, quint16>;

// The answer to a question a document asks its user.
enum TConfirmResult : quint8 { crNo = 0, crYes = 1, crCancel = 2, crNoAll = 3, crYesAll = 4, crNoAction = 5 };

// The actions written to docs_tracking.ActionId.
enum TDocUserAction : quint8 {
    duaAddNew = 1,
    duaUpdate = 2,
    duaDelete = 3,
    duaPrint = 4,
    duaUnPrint = 5,
    duaPost = 6,
    duaLock = 7,
    duaUnLock = 8,
};
