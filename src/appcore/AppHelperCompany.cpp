// The company and the user's branch as the application keeps them after log-in: printed
// reports read their fields and logos from here.

#include "appcore/AppBaseHelper.h"

#include <QCoreApplication>

#include "appcore/admin/CompanyData.h"
#include "foundation/dates/Gregorian.h"

void TAppBaseHelper::CreateCompany()
{
    if (!FCompany) {
        FCompany = TCompanyBranchData::Make<TCompany>(DbEngine);
        FBranch = TCompanyBranchData::Make<TBranchDataEdit>(DbEngine);
    }
    // The records follow the working engine, so that one replaced (a reconnection, another
    // company database) is never read through a stale pointer.
    if (DbEngine) {
        FCompany->SetDbEngine(DbEngine);
        FBranch->SetDbEngine(DbEngine);
    }
}

void TAppBaseHelper::FreeCompany()
{
    FBranch.reset();
    FCompany.reset();
}

void TAppBaseHelper::LoadCompany()
{
    CreateCompany();
    // Nothing of a previous log-in may remain: another user may belong to another branch.
    FCompany->Clear();
    FBranch->Clear();
    FBranch->LstCustomFlds().Clear();
    FCompany->Load(0);
    if (FWorkUser.UserBranch > 0)
        FBranch->Load(FWorkUser.UserBranch);
    if (FLoadCompanyFunc)
        FLoadCompanyFunc();
}

void TAppBaseHelper::AddCompanyDataToList(TSimpleStringList &Lst)
{
    if (!FCompany)
        return;
    TCompany &c = *FCompany;
    for (const QString &line : {c.Names().A(), c.Names().L(), c.Activity().A(), c.Activity().L(), c.Address().A(),
                                c.Address().L(), c.Phone(), c.Fax(), c.Web(), c.Email(), c.CRN(), c.TaxFile(),
                                QCoreApplication::applicationVersion(), QString::number(NowDateTime(), 'g', 15)})
        Lst.Add(line);
}

QImage TAppBaseHelper::GetCompanyLogoBitmap() const
{
    return FCompany ? FCompany->Logo() : QImage();
}

bool TAppBaseHelper::GetCompanyLogo(QImage &Bitmap) const
{
    if (!FCompany || FCompany->Logo().isNull())
        return false;
    Bitmap = FCompany->Logo();
    return true;
}

bool TAppBaseHelper::GetBranchLogo(QImage &Bitmap) const
{
    if (!FBranch || FBranch->Logo().isNull())
        return false;
    Bitmap = FBranch->Logo();
    return true;
}

bool TAppBaseHelper::RepReadCompanyFieldData(int FieldCode, QString &Text)
{
    return FCompany && FCompany->ReadRepFldData(FieldCode, Lang(), Text);
}

bool TAppBaseHelper::RepReadBranchFieldData(int FieldCode, QString &Text)
{
    return FBranch && FBranch->ReadRepFldData(FieldCode, Lang(), Text);
}

bool TAppHelper::GetCompanyImages(quint32 Code, QImage &Bitmap)
{
    return TCompanyBranchImges::GetBitmapByCode(Code, Bitmap, DbEngine);
}
