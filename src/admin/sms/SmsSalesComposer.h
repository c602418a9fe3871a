#pragma once

// The message of a sales document (invoice, return, quotation types 301-303): the
// template's fields "*CCode*", "*DocCode*", "*DocName*", "*DocDate*" and "*DocNet*" take the
// document's values, and the message goes to the customer's phone.

#include <QString>

#include "admin/sms/SmsManager.h"

class TSmsSalesDocMsgComposer : public TSmsDocMsgComposer
{
public:
    static QString StaticClassName() { return QStringLiteral("TSmsSalesDocMsgComposer"); }
    bool IsDocTypeSupported(int DocTypeId) override;
    QString GetFormatedMsg(const QString &Template, TDoc *Doc) override;
    QString GetMobileNo(TDoc *Doc) override;
};
