#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

#include "foundation/SimpleStringList.h"

// The rights a role has on a window, summed into one character: code 64 + the granted
// rights, so "@" grants nothing and "_" everything.
enum TPremRight : quint8 {
    prOpen = 1,
    prAdd = 2,
    prModify = 4,
    prDelete = 8,
    prPrint = 16,
};

// Kinds of rights tests of CheckPrem.
using TPremOption = quint8;
constexpr TPremOption poOpenOnly = 0;   // granted only for the value 0
constexpr TPremOption poAdd = 2;
constexpr TPremOption poModify = 4;
constexpr TPremOption poWrite = 7;      // open, add and modify
constexpr TPremOption poDelete = 8;
constexpr TPremOption poPrint = 16;
constexpr TPremOption poClosedDb = 32;  // the financial year is not closed

// The general-text key of the refusal message of a rights kind; empty for kinds that are
// always granted.
QString PremOptionMsgKey(TPremOption PremId);
// Whether the kind's test passes for a window's rights value.
bool PremOptionGranted(TPremOption PremId, int FormPremissions, bool Closed);

constexpr QChar AllRightsChar = QLatin1Char('_');
constexpr QChar NoRightsChar = QLatin1Char('@');
// The administrator role, which keeps all rights on windows not yet in its rights list.
constexpr int AdminRuleId = 1;

// The logged-in user.
struct TUser
{
    quint16 UserId = 0;
    QString UserName;                 // at most 50 characters
    int UserBranch = 0;               // 0: all branches
    int RuleId = 0;                   // the user's role; role 1 is the administrator role
    std::unique_ptr<TSimpleStringList> Premissions = std::make_unique<TSimpleStringList>();
    quint8 Premission = 0;            // rights value of the window checked last
    bool LogedIn = false;

    void SetUserName(const QString &n) { UserName = n.left(50); }
};
