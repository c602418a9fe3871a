/*
 * Supports document types 301 to 303 and fills their message templates from the document's
 * customer, basic data, type and net amount, with the customer's phone as the number.
 */
#include "admin/sms/SmsSalesComposer.h"

#include "documents/DocComponent.h"
#include "documents/DocType.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "trade/Customer.h"
#include "trade/PurchSalesData.h"
#include "trade/SalePurchDoc.h"

bool TSmsSalesDocMsgComposer::IsDocTypeSupported(int DocTypeId)
{
    return DocTypeId >= 301 && DocTypeId <= 303;
}

QString TSmsSalesDocMsgComposer::GetFormatedMsg(const QString &Template, TDoc *Doc)
{
    // A document of another class gets the template back with its fields unfilled.
    auto *doc = dynamic_cast<TSalePurchDoc *>(Doc);
    if (!doc)
        return Template;
    // Each of these may be null, and its fields then become empty text. The values passed below
    // must follow the order of the field names.
    TBaseCustomer *cust = doc->Customer();
    TDocBasic *basic = doc->Data();
    TDocType *type = doc->TypeData();
    const QString typeName = type && type->Names() ? type->Names()->GetAL(WorkLang) : QString();
    const QString net = doc->SalesData() ? doc->SalesData()->GetDocNet().toString() : QString();
    // Every field is replaced in the template itself in one pass, so a value that happens
    // to hold another field's name stays as it is.
    return SFormat(Template, QStringLiteral("*CCode*,*DocCode*,*DocName*,*DocDate*,*DocNet*"),
                   {cust ? cust->GetCode() : QString(), basic ? basic->DocCode() : QString(), typeName,
                    basic ? DateToStr(basic->DocDate()) : QString(), net});
}

QString TSmsSalesDocMsgComposer::GetMobileNo(TDoc *Doc)
{
    // No sales document or no customer gives an empty number.
    auto *doc = dynamic_cast<TSalePurchDoc *>(Doc);
    TBaseCustomer *cust = doc ? doc->Customer() : nullptr;
    return cust ? cust->Phone() : QString();
}
